import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.WatchlistStore
import Velmora.Home

// One page of the mobile hero: the title's backdrop (else poster) under a gradient into the
// page, and at the bottom its rating and facts, its title, Watch Now (which opens the details)
// and the watchlist button. The text block slides against a swipe and fades as it goes.
Item {
    id: page

    required property int index
    required property var record
    property real pageOffset: 0
    property real sideInset: 18
    property WatchlistBloc watchlistBloc: null

    signal watchlistFailed(string message)

    readonly property var _picture: HomeViews.picture(record)
    readonly property string _title: MediaTiles.title(record)

    objectName: "mobileHeroPage"
    clip: true

    HeroWatchlistFlag {
        id: flag
        item: page.record
        watchlistBloc: page.watchlistBloc
        onFailed: message => page.watchlistFailed(message)
    }

    CachedImage {
        objectName: "heroImage"
        anchors.fill: parent
        source: page._picture.path
        tmdbSize: page._picture.size
        fadeDuration: 350
        placeholderIcon: ""
        fallbackIcon: "movie"
        iconSize: 48
        iconColor: AppTheme.textSecondary
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.25) }
            GradientStop { position: 0.25; color: "transparent" }
            GradientStop { position: 0.75; color: AppTheme.alpha(AppTheme.background, 0.8) }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }

    Column {
        id: info
        objectName: "heroInfo"
        x: page.sideInset
        width: page.width - 2 * page.sideInset
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        spacing: 10
        opacity: Math.max(0, Math.min(1, 1 - 1.4 * Math.abs(page.pageOffset)))
        transform: Translate { x: -48 * page.pageOffset }

        HeroFacts {
            item: page.record
        }

        Text {
            objectName: "heroTitle"
            width: parent.width
            text: page._title.length > 0 ? page._title : L10n.untitled
            color: AppTheme.textPrimary
            font.pixelSize: 28
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Row {
            width: parent.width
            spacing: 10

            ActionButton {
                objectName: "heroWatchNow"
                width: parent.width - saveButton.width - parent.spacing
                height: 50
                kind: ActionButton.Filled
                icon: "play_arrow"
                text: L10n.watchNow
                pressedScale: 0.97
                onClicked: {
                    Haptics.mediumImpact()
                    Router.push(MediaTiles.detailsLocation(page.record), page.record)
                }
            }

            Pressable {
                id: saveButton
                objectName: "heroWatchlistButton"
                width: 50
                height: 50
                pressedScale: 0.92
                haptics: false
                Accessible.role: Accessible.Button
                Accessible.name: flag.inWatchlist ? L10n.removeFromWatchlist : L10n.addToWatchlist
                Accessible.checkable: true
                Accessible.checked: flag.inWatchlist
                Accessible.onPressAction: page._toggle()

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: AppTheme.alpha(AppTheme.surfaceContainer, 0.75)
                    border.width: 1
                    border.color: AppTheme.alpha(AppTheme.outline, 0.5)

                    // The mark switches with a short scale-and-fade.
                    SymbolIcon {
                        id: mark
                        objectName: "heroWatchlistMark"
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        name: "bookmark"
                        fill: flag.inWatchlist ? 1 : 0
                        color: flag.inWatchlist ? AppTheme.primary : AppTheme.textPrimary
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page._toggle()
                }
            }
        }
    }

    SequentialAnimation {
        id: markSwitch
        ParallelAnimation {
            NumberAnimation { target: mark; property: "scale"; from: 0.5; to: 1; duration: Motion.duration(280); easing.type: Easing.OutCubic }
            NumberAnimation { target: mark; property: "opacity"; from: 0; to: 1; duration: Motion.duration(280); easing.type: Easing.OutCubic }
        }
    }

    Connections {
        target: flag
        function onInWatchlistChanged() { markSwitch.restart() }
    }

    function _toggle() {
        Haptics.mediumImpact()
        flag.toggle()
    }
}
