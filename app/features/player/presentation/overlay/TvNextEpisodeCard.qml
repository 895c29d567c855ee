import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The next-episode card of the TV controls: what comes next, "Play now (n)" when there is a
// next episode to play, and "Not now".
RemoteFocusRegion {
    id: card

    property int episodeNumber: 0
    property int countdown: 0
    property bool canPlay: true

    signal play()
    signal cancel()

    regionId: "tv_next_episode"
    horizontalEdge: RemoteFocusRegion.Leave
    verticalEdge: RemoteFocusRegion.Leave
    implicitWidth: row.implicitWidth + 48
    implicitHeight: row.implicitHeight + 36

    // Asks for focus for its play pill when it comes.
    function takeFocus() {
        if (playPill.visible)
            playPill.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0.08, 0.08, 0.1, 0.92)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 18
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: L10n.upNext
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
            }
            Text {
                text: L10n.msg.episodeLabel(card.episodeNumber)
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
            }
        }
        TvPill {
            id: playPill
            objectName: "tvPlayNow"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.canPlay
            label: L10n.msg.playNowWithCount(card.countdown)
            primary: true
            onPressed: card.play()
        }
        TvPill {
            objectName: "tvNotNow"
            anchors.verticalCenter: parent.verticalCenter
            label: L10n.notNow
            onPressed: card.cancel()
        }
    }
}
