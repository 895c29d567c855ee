pragma Singleton
import QtQuick
import Velmora.Core

// Opens the two saving sheets over the window of the item that asks, and returns the sheet
// (its `closed` signal tells when it is gone). The opener hands over the app-wide LibraryBloc
// it reads from its root.
//
//   FolderSheets.showWatchlistAndFolders(page, libraryBloc, item, inWatchlist, () => watchlistBloc.toggleItem(item))
//   FolderSheets.showCreatePlaylist(page, libraryBloc, true)
QtObject {
    id: sheets

    // Made on first use: the sheets import this module, so naming them here would be a cycle.
    property Component _folders: null
    property Component _create: null

    function _open(component, context, properties) {
        if (!context)
            return null
        if (component.status === Component.Error)
            console.warn(component.errorString())
        const sheet = component.createObject(context, properties)
        if (!sheet)
            return null
        sheet.closed.connect(() => {
            // A sheet also closes while its opener is being destroyed, which takes it along.
            try { sheet.destroy() } catch (gone) { }
        })
        Haptics.mediumImpact()
        sheet.open()
        return sheet
    }

    function showWatchlistAndFolders(context, libraryBloc, item, isInWatchlist, watchlistToggle) {
        if (!_folders)
            _folders = Qt.createComponent("WatchlistAndFoldersBottomSheet.qml")
        const sheet = _open(_folders, context, {
            libraryBloc: libraryBloc,
            item: item,
            isInWatchlist: isInWatchlist === true
        })
        if (sheet && typeof watchlistToggle === "function")
            sheet.watchlistToggleRequested.connect(watchlistToggle)
        // "New Folder": this sheet goes, the create sheet comes, from the same opener.
        sheet?.newFolderRequested.connect(() => {
            sheet.close()
            sheets.showCreatePlaylist(context, libraryBloc, false)
        })
        return sheet
    }

    function showCreatePlaylist(context, libraryBloc, bottomPadding) {
        if (!_create)
            _create = Qt.createComponent("CreatePlaylistBottomSheet.qml")
        return _open(_create, context, { libraryBloc: libraryBloc, extraBottomPadding: bottomPadding === true })
    }
}
