import QtQuick
import QtQuick.Window
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.LibraryStore
import Velmora.WatchlistStore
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

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    LoadingRing {
        anchors.centerIn: parent
        visible: !screen.homeBloc.loaded && !screen.homeBloc.hasError
    }

    // The loader's component uses this file's ids, which the linter of Qt 6.4 does not follow
    // into a component (binding the component instead breaks its loading in Qt 6.4).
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
    // qmllint enable unqualified

    // The feed's file, and the controls its scroll bar comes from, are read in the background
    // once the window has drawn, so the feed is built at once when its rows come in.
    property Component _feedPreload: null
    Connections {
        target: screen._feedPreload ? null : screen.Window.window
        function onFrameSwapped() {
            screen._feedPreload = Qt.createComponent(Qt.resolvedUrl("DesktopHomeFeed.qml"), Component.Asynchronous, screen)
        }
    }

    // The arrows scroll the feed on to the rows it has not made yet, as on TV.
    RemoteFocusRegion {
        anchors.fill: parent
        regionId: "desktop_home_feed"
        horizontalEdge: RemoteFocusRegion.Leave
        flickable: feedLoader.item as Item

        // Made anew each time the feed is in, gone while it loads or failed.
        Loader {
            id: feedLoader
            anchors.fill: parent
            focus: true
            readonly property bool wanted: screen.homeBloc.loaded
            onWantedChanged: _follow()
            Component.onCompleted: _follow()
            function _follow() {
                if (wanted)
                    setSource(Qt.resolvedUrl("DesktopHomeFeed.qml"),
                              { homeBloc: screen.homeBloc, playContext: screen, sideInset: screen.sideInset })
                else
                    source = ""
            }
        }
    }
}
