import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Library
import Velmora.Watchlist
import Velmora.Home

// The desktop layout of the home tab, for the mouse and keyboard: a spinner while the feed
// loads, the error view when it failed, else one page with the 500-pixel hero, the genre
// chips and a row per visible home row, each paged by its arrows. Library changes reach the
// home state machine only while the feed is shown.
FocusScope {
    id: screen
    objectName: "desktopHomeScreen"

    required property HomeBloc homeBloc
    required property LibraryBloc libraryBloc
    required property WatchlistBloc watchlistBloc
    readonly property bool forwardsLibraryChanges: homeBloc.loaded
    readonly property real sideInset: 48
    // Rows and tiles outside the window are built only once the first screen has had its time
    // to load and fade in: built with it, they would hold its pictures back.
    property bool buffered: false

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: visible
        visible: !screen.homeBloc.loaded && !screen.homeBloc.hasError
    }

    // The loaders' components use this file's ids, which the linter of Qt 6.4 does not follow
    // into a component (binding the components instead breaks their loading in Qt 6.4).
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: screen.homeBloc.hasError
        sourceComponent: HomeErrorView {
            message: CatalogueText.byKey(screen.homeBloc.errorKey, L10n.somethingWentWrong)
            isAuthError: screen.homeBloc.isAuthError
            offersDownloads: false
            onRetryRequested: screen.homeBloc.loadRequested()
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.homeBloc.loaded
        focus: true
        sourceComponent: feedComponent
    }

    Component {
        id: feedComponent

        ListView {
            id: feed
            objectName: "homeFeed"
            model: screen.homeBloc.rows
            clip: true
            cacheBuffer: screen.buffered ? 1000 : 0
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false
            ScrollBar.vertical: ScrollBar {}

            Timer {
                running: !screen.buffered
                interval: 1000
                onTriggered: screen.buffered = true
            }

            header: Column {
                width: feed.width
                bottomPadding: 24

                DesktopHeroSlider {
                    visible: screen.homeBloc.featuredItems.count > 0
                    width: parent.width
                    height: visible ? 500 : 0
                    items: screen.homeBloc.featuredItems
                }

                Item {
                    visible: screen.homeBloc.showGenreChips
                    width: parent.width
                    height: visible ? 72 : 0

                    GenreChipBar {
                        anchors.fill: parent
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        selectedGenreId: screen.homeBloc.selectedGenreId
                        sideInset: screen.sideInset
                        centresChosen: false
                        highlightDuration: 200
                        onGenreSelected: genreId => screen.homeBloc.genreSelected(genreId)
                    }
                }
            }

            delegate: DesktopHomeSection {
                width: feed.width
                sideInset: screen.sideInset
                playContext: screen
                buffered: screen.buffered
            }

            footer: Item {
                width: feed.width
                height: 48
            }
        }
    }
    // qmllint enable unqualified
}
