import QtQuick
import Velmora.PlayerOverlay
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The up-next card: the countdown ring with its seconds, the episode it announces, "Play now"
// (without an action when there is no next episode) and a dismiss button. Either button takes
// the card away at once; it comes back only as a new card (`reset()`).
OverlayGlass {
    id: card

    property int episodeNumber: 1
    property int countdown: 10
    property bool canPlay: true
    property bool dismissed: false

    signal play()
    signal cancel()

    function reset() { dismissed = false }

    objectName: "nextEpisodeCard"
    visible: !dismissed
    radius: 20
    padding: 14
    tint: 0.62

    Row {
        spacing: 16

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: ring.width
            height: ring.height
            CountdownRing {
                id: ring
                value: OverlayRules.countdownRing(card.countdown)
            }
            Text {
                anchors.centerIn: parent
                text: card.countdown
                color: "white"
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: L10n.upNextUpper
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 1.4
            }
            Text {
                text: L10n.msg.episodeLabel(card.episodeNumber)
                color: "white"
                font.pixelSize: 18
                font.weight: Font.Bold
            }
        }

        ActionButton {
            objectName: "playNextButton"
            anchors.verticalCenter: parent.verticalCenter
            kind: ActionButton.Filled
            text: L10n.playNow
            pressedScale: 0.95
            dimmed: !card.canPlay
            onClicked: {
                if (!card.canPlay)
                    return
                card.dismissed = true
                Haptics.lightImpact()
                card.play()
            }
        }

        OverlayIconButton {
            objectName: "dismissNextButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            label: L10n.dismissLabel
            size: 40
            iconSize: 22
            color: Qt.rgba(1, 1, 1, 0.7)
            haptic: true
            onTapped: {
                card.dismissed = true
                card.cancel()
            }
        }
    }
}
