import QtQuick
import Velmora.Theme
import Velmora.Core

// A short message floating above the bottom edge for four seconds.
Rectangle {
    id: toast

    property string message: ""
    readonly property bool showing: hideTimer.running

    function show(text) {
        message = text
        hideTimer.restart()
    }

    objectName: "homeToast"
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    width: Math.min(label.implicitWidth + 40, parent ? parent.width - 32 : 480)
    height: 44
    radius: 22
    color: AppTheme.surfaceElevated
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.6)
    opacity: showing ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Timer { id: hideTimer; interval: 4000 }

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.width - 40)
        text: toast.message
        color: AppTheme.textPrimary
        font.pixelSize: 14
        elide: Text.ElideRight
    }
}
