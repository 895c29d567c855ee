import QtQuick
import Velmora.Theme
import Velmora.Core

// A short message floating over the bottom of the details page ("Episodes are still
// loading…", a watchlist change the store refused).
Rectangle {
    id: bar
    objectName: "detailsSnackBar"

    property string message: ""
    readonly property bool shown: hideTimer.running

    function show(text, durationMs) {
        bar.message = text
        hideTimer.interval = durationMs > 0 ? durationMs : 3000
        hideTimer.restart()
    }

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 32
    width: Math.min(label.implicitWidth + 48, parent.width - 32)
    height: Math.max(48, label.implicitHeight + 24)
    radius: 12
    color: AppTheme.surfaceElevated
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.5)
    opacity: shown ? 1 : 0
    visible: opacity > 0
    z: 100
    Behavior on opacity { NumberAnimation { duration: Motion.duration(150) } }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.parent.width - 80)
        text: bar.message
        color: AppTheme.textPrimary
        font.pixelSize: 15
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }

    Timer { id: hideTimer; interval: 3000 }
}
