import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.WatchlistStore
import Velmora.Home

// One page of the TV hero: the backdrop (else poster) decoded at most 1280 wide and shown
// without fades, a gradient into the page, and at the bottom left the rating and facts, the
// title, Watch Now (opens the details, never the player) and the round watchlist button.
// Only the page on screen takes focus; Left past Watch Now and Right past the watchlist
// button ask for the neighbouring page.
Item {
    id: page

    required property var record
    required property int index
    property bool current: false
    property WatchlistBloc watchlistBloc: null
    readonly property Item watchNowButton: watchNow
    readonly property Item watchlistButton: watchlist
    readonly property bool buttonsFocused: watchNow.activeFocus || watchlist.activeFocus
    readonly property var _picture: HomeViews.picture(record)
    readonly property string _title: MediaTiles.title(record)

    signal neighbourRequested(int step)

    objectName: "tvHeroPage"
    clip: true

    HeroWatchlistFlag {
        id: flag
        item: page.record
        watchlistBloc: page.watchlistBloc
    }

    CachedImage {
        objectName: "heroImage"
        anchors.fill: parent
        source: page._picture.path
        tmdbSize: page._picture.size
        decodeWidth: 1280
        fade: false
        placeholderIcon: ""
        fallbackIcon: ""
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.3; color: "transparent" }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.7) }
            GradientStop { position: 0.6; color: "transparent" }
        }
    }

    Column {
        x: 36
        width: Math.min(page.width * 0.55, 720)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 36
        spacing: 12

        HeroFacts {
            item: page.record
            pixelSize: 15
        }

        Text {
            objectName: "heroTitle"
            width: parent.width
            text: page._title.length > 0 ? page._title : L10n.untitled
            color: AppTheme.textPrimary
            font.pixelSize: 40
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Row {
            spacing: 14

            ActionButton {
                id: watchNow
                objectName: "heroWatchNow"
                kind: ActionButton.Filled
                icon: "play_arrow"
                text: L10n.watchNow
                RemoteFocus.focusable: page.current
                RemoteFocus.autofocus: page.current && page.index === 0
                onClicked: Router.push(MediaTiles.detailsLocation(page.record), page.record)
                Keys.onLeftPressed: event => {
                    event.accepted = true
                    page.neighbourRequested(-1)
                }
            }

            Rectangle {
                id: watchlist
                objectName: "heroWatchlist"
                anchors.verticalCenter: parent.verticalCenter
                width: watchNow.height
                height: width
                radius: width / 2
                color: activeFocus ? "white" : AppTheme.alpha("white", 0.12)
                border.width: 1
                border.color: AppTheme.alpha("white", 0.3)
                scale: activeFocus ? 1.08 : 1
                Behavior on scale { NumberAnimation { duration: Motion.duration(140) } }
                Accessible.role: Accessible.Button
                Accessible.name: flag.inWatchlist ? L10n.removeFromWatchlist : L10n.addToWatchlist
                Accessible.onPressAction: page._toggle()
                RemoteFocus.focusable: page.current
                RemoteFocus.highlight: false
                RemoteFocus.onActivated: page._toggle()
                Keys.onRightPressed: event => {
                    event.accepted = true
                    page.neighbourRequested(1)
                }

                SymbolIcon {
                    anchors.centerIn: parent
                    width: parent.width * 0.5
                    height: width
                    name: "bookmark"
                    fill: flag.inWatchlist ? 1 : 0
                    color: watchlist.activeFocus ? AppTheme.background : "white"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: page._toggle()
                }
            }
        }
    }

    function _toggle() {
        Haptics.mediumImpact()
        flag.toggle()
    }
}
