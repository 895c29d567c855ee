import QtQuick
import Velmora.Theme
import Velmora.Core

// The progress of a subtitle fetch under its row: 3 px, rounded, gliding to each new value.
Item {
    id: bar

    property real progress: 0
    property real _shown: 0

    implicitHeight: 3
    Component.onCompleted: _shown = progress
    onProgressChanged: _shown = progress
    Behavior on _shown { NumberAnimation { duration: Motion.duration(260) } }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppTheme.alpha(AppTheme.textSecondary, 0.2)
    }
    Rectangle {
        objectName: "subtitleProgressFill"
        width: parent.width * Math.max(0, Math.min(1, bar._shown))
        height: parent.height
        radius: height / 2
        color: AppTheme.primary
    }
}
