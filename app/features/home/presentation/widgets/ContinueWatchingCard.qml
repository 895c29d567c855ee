import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Home

// A title in progress in the mobile continue-watching row: its face, entering after
// `revealDelay` ms (fading in while rising from 8 % of its height; at once with reduced
// motion). A tap plays it; a long press lifts it under its menu (Start Over, Details, Remove),
// which the back key closes. The row decides what each choice does.
Item {
    id: card

    property var item: ({})
    property int revealDelay: 0
    readonly property bool menuOpen: _popup !== null

    signal playRequested(var item)
    signal startOverRequested(var item)
    signal detailsRequested(var item)
    signal removeRequested(var item)

    property ContinueWatchingPopup _popup: null
    readonly property string _title: MediaTiles.title(item)

    objectName: "continueWatchingCard"
    implicitWidth: 230
    implicitHeight: 165
    Accessible.role: Accessible.Button
    Accessible.name: _title.length > 0 ? _title : L10n.untitled
    Accessible.onPressAction: card._play()

    function _play() {
        Haptics.lightImpact()
        card.playRequested(card.item)
    }

    // After this frame, so the card has settled back to its size; nothing when it is gone.
    function _openMenu() {
        Haptics.mediumImpact()
        afterFrame.start()
    }

    function _showMenu() {
        if (!card.visible || card.width <= 0 || card.height <= 0 || card._popup || !Overlay.overlay)
            return
        const at = card.mapToItem(Overlay.overlay, 0, 0)
        const popup = popupComponent.createObject(Overlay.overlay, {
            item: card.item,
            anchorRect: Qt.rect(at.x, at.y, card.width, card.height)
        }) as ContinueWatchingPopup
        if (!popup)
            return
        popup.dismissed.connect(() => card._popup = null)
        popup.startOverChosen.connect(record => card.startOverRequested(record))
        popup.detailsChosen.connect(record => card.detailsRequested(record))
        popup.removeChosen.connect(record => card.removeRequested(record))
        card._popup = popup
        popup.open()
    }

    Timer {
        id: afterFrame
        interval: 0
        onTriggered: card._showMenu()
    }

    Component.onDestruction: {
        // The card's own menu goes with it (and with it only its own back override).
        if (_popup)
            _popup.dismiss()
    }

    Component {
        id: popupComponent
        ContinueWatchingPopup {}
    }

    Reveal {
        anchors.fill: parent
        delay: card.revealDelay
        duration: 650
        curve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]
        distance: 0.08
        honoursReduceEffects: true

        Pressable {
            width: card.width
            height: card.height
            pressedScale: 0.96
            haptics: false

            ContinueWatchingCardFace {
                anchors.fill: parent
                item: card.item

                TapHandler {
                    // A release after a long press is no tap (this version reports one).
                    property bool held: false
                    longPressThreshold: 0.5
                    onPressedChanged: {
                        if (pressed) {
                            held = false
                            Haptics.lightImpact()
                        }
                    }
                    onTapped: {
                        if (!held)
                            card._play()
                    }
                    onLongPressed: {
                        held = true
                        Haptics.heavyImpact()
                        echo.start()
                        card._openMenu()
                    }
                }
            }

            Timer {
                id: echo
                interval: 110
                onTriggered: Haptics.lightImpact()
            }
        }
    }
}
