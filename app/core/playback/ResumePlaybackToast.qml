import QtQuick
import Velmora.L10n
import Velmora.Playback
import Velmora.CouchMode
import Velmora.Theme
import Velmora.Core

// The "Resuming from" notice: shown when a player resumes mid-title, with a start-over
// button outside TV sessions; hides itself after 4.5 seconds.
Item {
    id: toast

    property int position: 0            // ms
    property bool controlsVisible: false
    signal startOver()

    readonly property bool tv: CouchMode.isTv()
    property bool shown: true

    function formatClock(ms) { return PlaybackFormat.formatClock(ms) }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: controlsVisible ? 120 : 36
    width: row.implicitWidth + 32
    height: 48
    visible: opacity > 0
    opacity: shown ? 1 : 0

    Behavior on anchors.bottomMargin { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 250 } }

    Timer {
        interval: 4500
        running: toast.shown
        onTriggered: toast.shown = false
    }

    AdaptiveGlass {
        anchors.fill: parent
        radius: height / 2
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "resumeText"
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.msg.resumingFrom(toast.formatClock(toast.position))
            color: AppTheme.textPrimary
            font.pixelSize: 14
        }

        ActionButton {
            objectName: "startOverButton"
            visible: !toast.tv
            anchors.verticalCenter: parent.verticalCenter
            kind: ActionButton.Plain
            pixelSize: 14
            text: L10n.startOver
            onClicked: {
                toast.shown = false
                toast.startOver()
            }
        }
    }
}
