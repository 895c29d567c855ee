pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.LibraryStore
import Velmora.PlaylistStore
import Velmora.MovieCollection

// Saving a collection on TV: the watchlist tile, one tile per playlist (select adds the
// collection to it or takes it out; the check follows the library), and the close tile. The
// marks follow the stores, so a write that fails leaves them as they were. Closed by the
// close tile, the back key or a tap outside.
ModalSheet {
    id: dialog
    objectName: "collectionSaveDialog"

    property LibraryBloc libraryBloc: null
    property CollectionSaveState saveState: null
    readonly property var item: saveState ? saveState.item : ({})

    maxWidth: 720
    panelSidePadding: 28

    // Bumped when the folders change, so each tile asks again whether it holds the collection.
    property int _revision: 0
    Connections {
        target: dialog.libraryBloc ? dialog.libraryBloc.playlists : null
        function onDataChanged() { dialog._revision++ }
        function onRowsInserted() { dialog._revision++ }
        function onRowsRemoved() { dialog._revision++ }
        function onModelReset() { dialog._revision++ }
    }

    RemoteFocusRegion {
        regionId: "collection_save_tv"
        enterRule: RemoteFocusRegion.Restore
        horizontalEdge: RemoteFocusRegion.Leave
        verticalEdge: RemoteFocusRegion.Leave
        width: parent.width
        implicitHeight: content.implicitHeight
        height: implicitHeight

        Column {
            id: content
            width: parent.width
            spacing: 22

            Row {
                spacing: 12
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    name: "auto_stories"
                    color: AppTheme.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.saveCollection
                    color: AppTheme.textPrimary
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }
            }

            SaveDialogTile {
                objectName: "saveDialogWatchlistTile"
                width: parent.width
                readonly property bool saved: dialog.saveState !== null && dialog.saveState.inWatchlist
                icon: "bookmark"
                title: L10n.watchlist
                subtitle: saved ? L10n.savedToWatchlist : L10n.addToMainWatchlist
                selected: saved
                onActivated: {
                    Haptics.mediumImpact()
                    dialog.saveState.toggle()
                }
            }

            Column {
                width: parent.width
                spacing: 10

                Text {
                    text: L10n.addToCustomFolders
                    color: AppTheme.textPrimary
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }

                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: running
                    running: dialog.libraryBloc !== null && dialog.libraryBloc.loading
                }

                Text {
                    objectName: "noCustomFoldersText"
                    width: parent.width
                    visible: dialog.libraryBloc === null || (!dialog.libraryBloc.loading
                             && (!dialog.libraryBloc.loaded || (dialog._revision >= 0 && dialog.libraryBloc.playlists.rowCount() === 0)))
                    text: L10n.noCustomFoldersYet
                    color: AppTheme.textSecondary
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter
                }

                Column {
                    width: parent.width
                    spacing: 8
                    visible: dialog.libraryBloc !== null && dialog.libraryBloc.loaded

                    Repeater {
                        model: dialog.libraryBloc ? dialog.libraryBloc.playlists : null

                        SaveDialogTile {
                            required property var model
                            readonly property string playlistId: model.playlistId
                            objectName: "saveDialogPlaylist_" + playlistId
                            width: parent ? parent.width : 0
                            icon: PlaylistIcons.symbol(model.iconName)
                            title: model.title
                            subtitle: L10n.msg.itemsCount(model.itemCount)
                            selected: dialog._revision >= 0 && dialog.libraryBloc !== null
                                      && dialog.libraryBloc.isInPlaylist(playlistId, dialog.item)
                            onActivated: {
                                Haptics.lightImpact()
                                dialog.libraryBloc.togglePlaylistMedia(playlistId, dialog.item)
                            }
                        }
                    }
                }
            }

            SaveDialogTile {
                objectName: "saveDialogCloseTile"
                width: parent.width
                icon: "close"
                title: L10n.closeLabel
                onActivated: dialog.close()
            }
        }
    }
}
