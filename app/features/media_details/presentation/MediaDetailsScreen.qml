import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore
import Velmora.Downloads
import Velmora.DownloadsScreens
import Velmora.Player
import Velmora.MediaDetails

// The film and series details page of "/media/:type/:id": it picks the TV layout in a TV
// session, else the desktop layout when the window is wider than 1000 pixels and the mobile
// layout otherwise (re-read on every resize; the state machine and what the page knows stay).
// What the layouts show comes from one MediaDetailsView; the actions they share live here:
// playing through the player chooser, Watch Now, the episodes picker, saving, downloading.
FocusScope {
    id: screen
    objectName: "mediaDetailsScreen"

    property RoutePage page: null
    // The route's record (JSON form), or the placeholder titled with the loading text.
    property var item: ({})
    property MediaDetailsBloc bloc: null
    // The app-wide watchlist, library and feature-flag state machines, handed on.
    property QtObject watchlistBloc: null
    property LibraryBloc libraryBloc: null
    property QtObject featureFlagBloc: null
    // None on TV.
    property DownloadsBloc downloadsBloc: null

    readonly property bool tv: CouchMode.isTv()
    // "tv", "desktop" (a window wider than 1000) or "mobile".
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)
    readonly property MediaDetailsView view: view
    readonly property DetailsLayout layoutItem: layoutLoader.item as DetailsLayout
    // The picker open now, if any.
    property EpisodesPicker picker: null

    focus: true

    MediaDetailsView {
        id: view
        bloc: screen.bloc
        item: screen.item
        watchlistBloc: screen.watchlistBloc
        featureFlags: screen.featureFlagBloc
        activeDownloads: screen.downloadsBloc ? screen.downloadsBloc.activeDownloads : []
        onWatchlistToggleFailed: snackBar.show(L10n.failedToUpdateWatchlist, 3000)
        onPlayRequested: (seasonNumber, episodeNumber) => screen.play(seasonNumber, episodeNumber)
        onEpisodesRequested: seasonNumber => screen.showEpisodes(seasonNumber)
        onDownloadSheetRequested: request => DownloadSheets.open(screen, screen.downloadsBloc, request)
        onEpisodesStillLoading: snackBar.show(L10n.episodesStillLoading, 4000)
    }

    // The one way to playback: the player chooser, with season and episode or neither.
    function play(seasonNumber, episodeNumber) {
        Haptics.mediumImpact()
        ServerSelector.show(screen, view.playItem, seasonNumber, episodeNumber, false)
    }

    // The episodes picker on `initialSeason`, else on the first listed season (nothing when none).
    function showEpisodes(initialSeason) {
        if (!view.isSeries || !bloc)
            return
        const season = view.pickerSeason(initialSeason)
        if (season === undefined)
            return
        bloc.selectSeason(view.mediaId, season)
        const title = view.playTitle
        picker = pickerComponent.createObject(screen, {
            bloc: screen.bloc,
            view: view,
            seriesId: view.mediaId,
            heading: title && title.length > 0 ? title : L10n.episodesTitle,
            dialog: view.episodesPickerIsDialog(screen.Window.width > 0 ? screen.Window.width : screen.width),
            // Episode rows offer downloads outside TV where the switch allows them, also when
            // the switch comes while the picker is open.
            offersDownloads: Qt.binding(() => screen.layout !== "tv" && view.episodeDownloadsEnabled),
            descending: view.episodesOrderDescending()
        })
        picker.episodePicked.connect((s, e) => screen.play(s, e))
        picker.downloadPicked.connect((s, e) => view.downloadEpisode(s, e))
        const opened = picker
        opened.closed.connect(() => {
            // The page may be going away with the picker still open.
            if (screen && screen.picker === opened)
                screen.picker = null
            opened.destroy()
        })
        picker.open()
    }

    function toggleWatchlist() {
        Haptics.mediumImpact()
        view.toggleWatchlist()
    }

    // The watchlist and folders sheet, after a fresh read of the folders.
    function openSaveSheet() {
        Haptics.lightImpact()
        if (libraryBloc)
            libraryBloc.loadRequested()
        FolderSheets.showWatchlistAndFolders(screen, libraryBloc, view.playItem, view.inWatchlist, () => view.toggleWatchlist())
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: screen.layout === "tv" ? tvLayout : screen.layout === "desktop" ? desktopLayout : mobileLayout
        onLoaded: (item as DetailsLayout).view = view
    }

    Connections {
        target: screen.layoutItem
        function onWatchNowRequested() { view.watchNow() }
        function onSeasonRequested(seasonNumber) { screen.showEpisodes(seasonNumber) }
        function onWatchlistToggleRequested() { screen.toggleWatchlist() }
        function onSaveRequested() { screen.openSaveSheet() }
        function onDownloadRequested() {
            Haptics.lightImpact()
            view.download()
        }
    }

    // The layouts get the view once loaded.
    Component {
        id: tvLayout
        TvMediaDetailsScreen {}
    }
    Component {
        id: desktopLayout
        DesktopMediaDetailsScreen {}
    }
    Component {
        id: mobileLayout
        MobileMediaDetailsScreen {}
    }
    Component {
        id: pickerComponent
        EpisodesPicker {}
    }

    DetailsSnackBar {
        id: snackBar
    }
}
