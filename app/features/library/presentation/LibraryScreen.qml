import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore

// The library tab ("/library"): the TV layout in a TV session (asked once), otherwise the
// desktop layout for a window wider than 1000 pixels and the mobile one below; resizing across
// 1000 swaps those two, each made afresh. The layouts follow the app-wide LibraryBloc; this
// entry says when a change could not be saved.
Item {
    id: screen

    property RoutePage page
    property LibraryBloc libraryBloc: null

    readonly property bool tv: CouchMode.isTv()
    // The window's width decides, not the page's (the desktop rail takes part of it).
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)

    objectName: "libraryScreen"

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: screen.layout === "tv" ? tvLayout : screen.layout === "desktop" ? desktopLayout : mobileLayout
    }

    Binding {
        target: layoutLoader.item
        property: "libraryBloc"
        value: screen.libraryBloc
        when: layoutLoader.item !== null
    }

    Component {
        id: tvLayout
        TvLibraryScreen {}
    }
    Component {
        id: desktopLayout
        DesktopLibraryScreen {}
    }
    Component {
        id: mobileLayout
        MobileLibraryScreen {}
    }

    LibraryChangeNotice { libraryBloc: screen.libraryBloc }
}
