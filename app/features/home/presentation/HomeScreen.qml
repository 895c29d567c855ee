import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.CouchMode
import Velmora.Router
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.Home

// The home tab: asks once whether the session is TV-like (a black page with a spinner until
// it knows), then shows the TV layout, else the desktop layout for windows wider than 1000
// logical pixels (the window's width, as the shell reads it: the tab beside the rail is
// narrower), else the mobile one. The width is read again as the window changes, so a
// resize across 1000 pixels builds the other layout anew. Each layout shows the app-wide home
// state machine and says whether library changes are to reach it now.
FocusScope {
    id: screen
    objectName: "homeScreen"

    property RoutePage page
    required property HomeBloc homeBloc
    required property LibraryBloc libraryBloc
    required property WatchlistBloc watchlistBloc

    property int _tv: -1 // unknown until asked
    readonly property real windowWidth: Window.window ? Window.window.width : 0
    readonly property string layout: _tv < 0 ? "" : HomeViews.layoutFor(_tv === 1, windowWidth)
    readonly property var _layouts: ({
        tv: "tv/TvHomeScreen.qml",
        desktop: "desktop/DesktopHomeScreen.qml",
        mobile: "mobile/MobileHomeScreen.qml"
    })
    readonly property var current: layoutLoader.item

    Component.onCompleted: _tv = CouchMode.isTv() ? 1 : 0

    onLayoutChanged: {
        if (layout === "")
            return
        layoutLoader.setSource(Qt.resolvedUrl(_layouts[layout]), {
            homeBloc: screen.homeBloc,
            libraryBloc: screen.libraryBloc,
            watchlistBloc: screen.watchlistBloc
        })
    }

    Rectangle {
        anchors.fill: parent
        visible: screen.layout === ""
        color: "black"

        LoadingRing {
            anchors.centerIn: parent
        }
    }

    Loader {
        id: layoutLoader
        objectName: "homeLayout"
        anchors.fill: parent
        focus: true
    }

    HistoryFollower {
        libraryBloc: screen.libraryBloc
        homeBloc: screen.homeBloc
        active: screen.current !== null && screen.current.forwardsLibraryChanges === true
    }
}
