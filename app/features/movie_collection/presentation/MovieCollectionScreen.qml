import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.Router
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.MovieCollection

// The collection page ("/collection/:id"): its body in the TV form in a TV session (inside
// the focus region "movie_collection_tv"), otherwise the desktop form above 1000 pixels of
// window width and the mobile one below. Swapping forms keeps the state machine and its
// collection.
Item {
    id: screen

    property RoutePage page
    property MovieCollectionBloc collectionBloc: null
    property WatchlistBloc watchlistBloc: null
    property LibraryBloc libraryBloc: null
    property int collectionId: 0
    property int currentMovieId: 0
    property var name

    readonly property bool tv: CouchMode.isTv()
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)

    objectName: "movieCollectionScreen"

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    RemoteFocusRegion {
        anchors.fill: parent
        regionId: "movie_collection_tv"
        enterRule: RemoteFocusRegion.Restore
        horizontalEdge: RemoteFocusRegion.Leave
        verticalEdge: RemoteFocusRegion.Leave

        CollectionContent {
            anchors.fill: parent
            bloc: screen.collectionBloc
            watchlistBloc: screen.watchlistBloc
            libraryBloc: screen.libraryBloc
            form: screen.layout
            title: typeof screen.name === "string" ? screen.name : ""
            collectionId: screen.collectionId
            currentMovieId: screen.currentMovieId
        }
    }
}
