import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.Router
import Velmora.Watchlist
import Velmora.WatchlistStore

// The watchlist tab ("/library/watchlist"): the TV layout in a TV session (asked once),
// otherwise desktop above 1000 pixels and mobile below, swapped afresh (filter back to All)
// when the width crosses. The list is loaded when the page opens; a remove that could not be
// saved is told for a few seconds while the list stays as the store holds it.
Item {
    id: screen

    property RoutePage page
    property WatchlistBloc watchlistBloc: null

    readonly property bool tv: CouchMode.isTv()
    // The window's width decides, not the page's (the desktop rail takes part of it).
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)

    objectName: "watchlistScreen"

    // The list is read once, as soon as the page has its state machine.
    property bool _requested: false
    function _load() {
        if (_requested || !watchlistBloc)
            return
        _requested = true
        watchlistBloc.loadRequested()
    }
    onWatchlistBlocChanged: _load()
    Component.onCompleted: _load()

    Rectangle {
        anchors.fill: parent
        color: screen.tv ? "#0B0D0E" : AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: screen.layout === "tv" ? tvLayout : screen.layout === "desktop" ? desktopLayout : mobileLayout
    }

    Binding {
        target: layoutLoader.item
        property: "watchlistBloc"
        value: screen.watchlistBloc
        when: layoutLoader.item !== null
    }

    Component {
        id: tvLayout
        TvWatchlistScreen {}
    }
    Component {
        id: desktopLayout
        DesktopWatchlistScreen {}
    }
    Component {
        id: mobileLayout
        MobileWatchlistScreen {}
    }

    StatusToast {
        id: notice
        objectName: "watchlistChangeNotice"
        readonly property int failures: screen.watchlistBloc ? screen.watchlistBloc.failedChanges : 0
        onFailuresChanged: {
            if (screen.watchlistBloc && screen.watchlistBloc.changeFailed)
                show(CatalogueText.byKey(screen.watchlistBloc.errorKey, screen.watchlistBloc.errorMessage))
        }
    }
}
