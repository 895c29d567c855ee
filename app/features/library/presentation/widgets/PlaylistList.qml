pragma ComponentBehavior: Bound

import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Library
import Velmora.LibraryStore

// The library's playlists: one tile per playlist (mobile rows, or desktop cards in a grid of
// columns at most `maxCardWidth` wide), or the empty card. A tile opens its playlist; its
// delete button removes it at once.
GrowingBox {
    id: list

    property LibraryBloc libraryBloc: null
    property bool cards: false
    property real maxCardWidth: 350
    property real spacing: cards ? 14 : 10
    readonly property int count: libraryBloc ? libraryBloc.playlistCount : 0
    readonly property int columns: cards ? ScreenLayout.columns(width, maxCardWidth, spacing) : 1
    readonly property real tileWidth: ScreenLayout.cellWidth(width, columns, spacing)

    objectName: "playlistList"
    wanted: count === 0 ? empty.height : grid.height

    EmptyCard {
        id: empty
        objectName: "playlists_empty"
        width: list.width
        height: 100
        visible: list.count === 0
        icon: "folder_open"
        text: L10n.noCustomFoldersYet
    }

    Flow {
        id: grid
        width: list.width
        spacing: list.spacing
        visible: list.count > 0

        Repeater {
            model: list.libraryBloc ? list.libraryBloc.playlists : null

            PlaylistTile {
                required property string playlistId
                required property var playlist
                required title
                required iconSymbol
                required itemCount
                objectName: "pl_" + playlistId
                width: list.tileWidth
                height: list.cards ? list.tileWidth / 3.4 : 72
                hoverable: list.cards
                onTapped: {
                    Haptics.lightImpact()
                    LibraryActions.openPlaylist(playlist)
                }
                onDeleteRequested: {
                    Haptics.mediumImpact()
                    list.libraryBloc.deletePlaylist(playlistId)
                }
            }
        }
    }
}
