pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.L10n
import Velmora.Core
import Velmora.Watchlist
import Velmora.WatchlistStore

// The watchlist on TV, driven by the remote: the TV header with the watchlist marked; "My
// Watchlist" with the number of saved titles; the four chips in the region
// "watchlist_tv_filters" and the posters in "watchlist_tv_grid" (both give focus back to the
// item focused last and let it leave at their edges; the first chip takes focus on arrival). Select
// opens a title or collection; titles are not removed here.
Item {
    id: layout

    property WatchlistBloc watchlistBloc: null
    readonly property bool listed: watchlistBloc !== null && watchlistBloc.hasList
    readonly property int total: filter.totalCount

    objectName: "tvWatchlistScreen"

    SavedMediaFilter {
        id: filter
        source: layout.watchlistBloc ? layout.watchlistBloc.items : null
    }

    Item {
        id: titleRow
        x: 36
        y: 112
        width: parent.width - 72
        height: 48

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.myWatchlist
            color: "white"
            font.pixelSize: 34
            font.weight: Font.ExtraBold
        }

        CountBadge {
            objectName: "savedTitlesBadge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: layout.listed && layout.total > 0
            pixelSize: 15
            text: L10n.msg.savedTitlesCount(layout.total)
        }
    }

    SavedMediaChips {
        id: chips
        objectName: "watchlistTvFilters"
        regionId: "watchlist_tv_filters"
        anchors.top: titleRow.bottom
        anchors.topMargin: 16
        x: 36
        width: parent.width - 72
        height: 44
        chipHeight: 44
        visible: layout.listed && layout.total > 0
        current: filter.filter
        focusedColor: Qt.rgba(1, 1, 1, 0.14)
        firstTakesFocus: true
        onChosen: key => {
            Haptics.lightImpact()
            filter.filter = key
        }
    }

    Item {
        id: content
        anchors.top: chips.visible ? chips.bottom : titleRow.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: 36
        anchors.right: parent.right
        anchors.rightMargin: 36
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: running
            running: layout.watchlistBloc !== null && layout.watchlistBloc.loading
        }

        Text {
            objectName: "watchlistErrorText"
            anchors.centerIn: parent
            width: Math.min(parent.width, 640)
            visible: layout.watchlistBloc !== null && layout.watchlistBloc.hasError && !layout.watchlistBloc.changeFailed
            text: layout.watchlistBloc ? CatalogueText.byKey(layout.watchlistBloc.errorKey, layout.watchlistBloc.errorMessage) : ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        EmptyState {
            disc: true
            objectName: "watchlistEmptyState"
            anchors.centerIn: parent
            width: Math.min(parent.width, 560)
            visible: layout.listed && layout.total === 0
            icon: "bookmark"
            title: L10n.yourWatchlistIsEmpty
            message: L10n.watchlistEmptyHintTv
        }

        Text {
            objectName: "watchlistEmptyFilterText"
            anchors.centerIn: parent
            visible: layout.listed && layout.total > 0 && filter.shownCount === 0
            text: WatchlistTexts.emptyFilter(filter.filter)
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 20
        }

        PosterGrid {
            id: grid
            objectName: "watchlistTvGrid"
            regionId: "watchlist_tv_grid"
            anchors.fill: parent
            visible: layout.listed && filter.shownCount > 0
            model: filter.items
            maxCellWidth: 130
            aspectRatio: 0.48
            rowSpacing: 20
            columnSpacing: 16
            topSpace: 8
            bottomSpace: 50
            bounce: false
            delegate: MediaPosterTile {
                required property var record
                required property int mediaId
                required property string mediaType
                objectName: "watchlist_" + mediaType + "_" + mediaId
                width: grid.tileWidth
                item: record
                opensDetails: false
                onActivated: {
                    Haptics.lightImpact()
                    SavedMedia.open(record)
                }
            }
        }
    }

    TvHeaderWidget {
        selectedIndex: 2
        focusMarked: layout.listed && layout.total === 0
    }
}
