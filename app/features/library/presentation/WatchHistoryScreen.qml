import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore

// The watch history page ("/library/history", named "History"): the TV layout in a TV
// session (asked once), otherwise desktop above 1000 pixels and mobile below; each layout
// keeps its own filter and selection and starts afresh when the width swaps it.
Item {
    id: screen

    property RoutePage page
    property LibraryBloc libraryBloc: null

    readonly property bool tv: CouchMode.isTv()
    // The window's width decides, not the page's (the desktop rail takes part of it).
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)

    objectName: "watchHistoryScreen"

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
        property: "libraryBloc"
        value: screen.libraryBloc
        when: layoutLoader.item !== null
    }

    Component {
        id: tvLayout
        TvWatchHistoryScreen {}
    }
    Component {
        id: desktopLayout
        DesktopWatchHistoryScreen {}
    }
    Component {
        id: mobileLayout
        MobileWatchHistoryScreen {}
    }

    LibraryChangeNotice { libraryBloc: screen.libraryBloc }
}
