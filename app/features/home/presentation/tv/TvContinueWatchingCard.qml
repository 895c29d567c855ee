import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Home

// A title in progress on the TV home: 240 wide, its face with the caption and progress,
// outlined in white and grown to 105.5 % while focused. Select plays it; select held for half
// a second (or a long press) asks for its menu.
Item {
    id: card

    required property var item
    readonly property bool focused: activeFocus

    signal playRequested()
    signal menuRequested()

    objectName: "tvContinueWatchingCard"
    width: 240
    height: 165
    scale: focused ? 1.055 : 1
    z: focused ? 1 : 0
    Behavior on scale { NumberAnimation { duration: Motion.duration(140) } }
    Accessible.role: Accessible.Button
    Accessible.name: MediaTiles.title(item)
    Accessible.onPressAction: card.playRequested()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.longSelect: true
    // The row moves a title to its front when it plays: the focus follows the title.
    RemoteFocus.key: "continueWatching:" + (item.id ?? "")
    RemoteFocus.onActivated: card.playRequested()
    RemoteFocus.onLongActivated: card.menuRequested()

    ContinueWatchingCardFace {
        anchors.fill: parent
        item: card.item
        radius: 14
        titlePixelSize: 14
        captionPixelSize: 12
        badgeSize: 40
        imageDecodeWidth: 480
        imageFades: false
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: card.focused ? 3 : 1
        border.color: card.focused ? "white" : AppTheme.alpha(AppTheme.outline, 0.6)
    }

    MouseArea {
        anchors.fill: parent
        pressAndHoldInterval: 500
        onClicked: card.playRequested()
        onPressAndHold: card.menuRequested()
    }
}
