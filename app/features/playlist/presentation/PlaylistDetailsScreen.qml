import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore
import Velmora.Playlist

// The playlist page ("/playlist-details", the PlaylistModel as its argument): the desktop
// layout in a TV session or above 1000 pixels, the mobile one below. It follows the library's
// playlists, so a title taken out shows at once; a change that could not be saved is told for
// a few seconds.
Item {
    id: screen

    property RoutePage page
    property var playlist
    property LibraryBloc libraryBloc: null

    readonly property bool tv: CouchMode.isTv()
    // The window's width decides, not the page's (the desktop rail takes part of it).
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.chooseWithoutTv(tv, windowWidth)

    objectName: "playlistDetailsScreen"

    PlaylistDetailsView {
        id: details
        playlists: screen.libraryBloc ? screen.libraryBloc.playlists : null
        playlist: screen.playlist
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: screen.layout === "desktop" ? desktopLayout : mobileLayout
    }

    Binding {
        target: layoutLoader.item
        property: "details"
        value: details
        when: layoutLoader.item !== null
    }
    Binding {
        target: layoutLoader.item
        property: "libraryBloc"
        value: screen.libraryBloc
        when: layoutLoader.item !== null
    }

    Component {
        id: desktopLayout
        DesktopPlaylistDetailsScreen {}
    }
    Component {
        id: mobileLayout
        MobilePlaylistDetailsScreen {}
    }

    LibraryChangeNotice { libraryBloc: screen.libraryBloc }
}
