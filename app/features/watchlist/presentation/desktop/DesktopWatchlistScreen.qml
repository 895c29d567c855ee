pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Watchlist
import Velmora.WatchlistStore

// The wide watchlist: the title and subtitle with the number of saved titles; the four type
// chips; a grid of posters that grow under the pointer, each with its bookmark to remove it.
// Loading shows a spinner, an empty list its empty page, a filter that leaves nothing its line,
// a failed load its sentence.
Item {
    id: layout

    property WatchlistBloc watchlistBloc: null
    readonly property bool listed: watchlistBloc !== null && watchlistBloc.hasList
    readonly property int total: filter.totalCount

    objectName: "desktopWatchlistScreen"

    SavedMediaFilter {
        id: filter
        source: layout.watchlistBloc ? layout.watchlistBloc.items : null
    }

    Item {
        id: header
        x: 32
        y: 32
        width: parent.width - 64
        height: 64

        Column {
            anchors.left: parent.left
            anchors.right: badge.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                width: parent.width
                text: L10n.myWatchlist
                color: AppTheme.textPrimary
                font.pixelSize: 32
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                text: L10n.watchlistSubtitle
                color: AppTheme.textSecondary
                font.pixelSize: 15
                elide: Text.ElideRight
            }
        }

        CountBadge {
            id: badge
            objectName: "savedTitlesBadge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: layout.listed && layout.total > 0
            text: L10n.msg.savedTitlesCount(layout.total)
        }
    }

    SavedMediaChips {
        id: chips
        anchors.top: header.bottom
        anchors.topMargin: 20
        x: 32
        width: parent.width - 64
        visible: layout.listed && layout.total > 0
        current: filter.filter
        onChosen: key => {
            Haptics.lightImpact()
            filter.filter = key
        }
    }

    Item {
        id: content
        anchors.top: chips.visible ? chips.bottom : header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: running
            running: layout.watchlistBloc !== null && layout.watchlistBloc.loading
        }

        Text {
            objectName: "watchlistErrorText"
            anchors.centerIn: parent
            width: Math.min(parent.width, 520)
            visible: layout.watchlistBloc !== null && layout.watchlistBloc.hasError && !layout.watchlistBloc.changeFailed
            text: layout.watchlistBloc ? CatalogueText.byKey(layout.watchlistBloc.errorKey, layout.watchlistBloc.errorMessage) : ""
            color: AppTheme.textSecondary
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        EmptyState {
            disc: true
            objectName: "watchlistEmptyState"
            anchors.centerIn: parent
            width: Math.min(parent.width, 420)
            visible: layout.listed && layout.total === 0
            icon: "bookmark"
            title: L10n.yourWatchlistIsEmpty
            message: L10n.watchlistEmptyHintDesktop
        }

        Text {
            objectName: "watchlistEmptyFilterText"
            anchors.centerIn: parent
            visible: layout.listed && layout.total > 0 && filter.shownCount === 0
            text: WatchlistTexts.emptyFilter(filter.filter)
            color: AppTheme.textSecondary
            font.pixelSize: 16
        }

        PosterGrid {
            id: grid
            objectName: "watchlistGrid"
            anchors.fill: parent
            visible: layout.listed && filter.shownCount > 0
            model: filter.items
            maxCellWidth: 180
            aspectRatio: 0.52
            rowSpacing: 14
            columnSpacing: 14
            topSpace: 8
            bottomSpace: 120
            delegate: WatchlistPosterCard {
                required property var record
                required property int mediaId
                required property string mediaType
                objectName: "watchlist_" + mediaType + "_" + mediaId
                width: grid.tileWidth
                item: record
                onRemoveRequested: layout.watchlistBloc.toggleItem(record)
            }
        }
    }
}
