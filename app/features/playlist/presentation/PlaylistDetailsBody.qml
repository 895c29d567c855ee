pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.LibraryStore
import Velmora.Playlist

// What both playlist layouts show, in their own sizes: a back button, the playlist's title and
// its item count; with items, the four type chips and a grid of posters, each with a cross that
// takes it out of the playlist at once; the empty view, or the line for a filter that leaves
// nothing. The filter starts at All with each layout.
Item {
    id: body

    property PlaylistDetailsView details: null
    property LibraryBloc libraryBloc: null
    property real sideInset: 32
    property real topInset: 32
    property real titleSize: 34
    property int fixedColumns: 0
    property real maxCellWidth: 180
    property real aspectRatio: 0.52
    property real rowSpacing: 24
    property real columnSpacing: 24
    property real hoverScale: 1.05
    readonly property int total: filter.totalCount

    SavedMediaFilter {
        id: filter
        source: body.details ? body.details.items : null
    }

    Item {
        id: header
        x: body.sideInset
        y: body.topInset
        width: parent.width - 2 * body.sideInset
        height: 48

        GlassCircle {
            id: back
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            diameter: 42
            focusable: true
            accessibleName: L10n.backLabel
            onTapped: Router.pop()
        }

        Text {
            objectName: "playlistTitle"
            anchors.left: back.right
            anchors.leftMargin: 16
            anchors.right: badge.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: body.details ? body.details.title : ""
            color: AppTheme.textPrimary
            font.pixelSize: body.titleSize
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }

        CountBadge {
            id: badge
            objectName: "playlistCountBadge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: body.total > 0
            text: L10n.msg.itemsCount(body.total)
        }
    }

    SavedMediaChips {
        id: chips
        objectName: "playlistChips"
        regionId: "playlist_filters"
        anchors.top: header.bottom
        anchors.topMargin: 18
        x: body.sideInset
        width: parent.width - 2 * body.sideInset
        visible: body.total > 0
        current: filter.filter
        onChosen: key => {
            Haptics.lightImpact()
            filter.filter = key
        }
    }

    Item {
        id: content
        anchors.top: chips.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        EmptyState {
            disc: true
            objectName: "playlistEmptyState"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -40
            width: Math.min(parent.width - 48, 420)
            visible: body.total === 0
            icon: "movie"
            iconSize: 64
            title: L10n.noMoviesInPlaylist
            message: L10n.addToPlaylistHint
        }

        Text {
            objectName: "playlistEmptyFilterText"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: body.total > 0 && filter.shownCount === 0
            text: filter.filter === "movie" ? L10n.noSavedMoviesInPlaylist
                  : filter.filter === "collection" ? L10n.noSavedCollectionsInPlaylist : L10n.noSavedSeriesInPlaylist
            color: AppTheme.textSecondary
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        PosterGrid {
            id: grid
            objectName: "playlistGrid"
            regionId: "playlist_grid"
            anchors.fill: parent
            visible: filter.shownCount > 0
            model: filter.items
            sideInset: body.sideInset
            fixedColumns: body.fixedColumns
            maxCellWidth: body.maxCellWidth
            aspectRatio: body.aspectRatio
            rowSpacing: body.rowSpacing
            columnSpacing: body.columnSpacing
            topSpace: 8
            bottomSpace: 120
            delegate: MediaPosterTile {
                id: card
                required property var record
                required property int mediaId
                required property string mediaType
                objectName: "playlistItem_" + mediaType + "_" + mediaId
                width: grid.tileWidth
                item: record
                opensDetails: false
                highlightColor: tv ? "white" : AppTheme.primary
                hoverScale: body.hoverScale
                displayTitle: MediaTiles.title(record) || L10n.untitled
                onActivated: {
                    Haptics.lightImpact()
                    SavedMedia.open(record)
                }

                PosterCornerButton {
                    objectName: "playlistRemoveButton"
                    icon: "close"
                    accessibleName: L10n.remove
                    onClicked: {
                        Haptics.mediumImpact()
                        body.libraryBloc.togglePlaylistMedia(body.details.playlistId, card.record)
                    }
                }
            }
        }
    }
}
