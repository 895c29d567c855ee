pragma ComponentBehavior: Bound

import QtQuick
import Velmora.CouchMode
import Velmora.Core

// A vertical grid of title tiles over a list model, which asks for the model's next page near
// its end: outside TV when scrolled within 400 pixels of it, on TV when focus reaches one of
// the last 8 cells of a grid of at least 10 (never while `loadingMore`). Cells are
// MediaGridCell; the columns are `columns`, or as many as fit tiles at most `maxTileWidth`
// wide; tiles keep `sideInset` at both sides, `columnSpacing` and `rowSpacing` between them,
// and `tileAspect` (width to height). `headerHeight` keeps space free above the tiles (a page's
// header lies over it) and `footerItem` follows the last row, scrolling with it. On TV the
// grid is a focus region: Left and Right stop at its sides, Up and Down leave it at its ends,
// and coming back restores the cell that had focus.
//
//   MediaGrid {
//       id: posters
//       model: bloc.items
//       loadingMore: bloc.isLoadingMore
//       onLoadMoreRequested: bloc.loadMore()
//       delegate: MediaGridCell {
//           id: cell
//           required property var record
//           grid: posters
//           MediaPosterTile { width: cell.tileWidth; item: cell.record }
//       }
//   }
RemoteFocusRegion {
    id: grid

    property alias model: view.model
    property alias delegate: view.delegate
    property real headerHeight: 0
    property Item footerItem: null
    property int columns: 0
    property real maxTileWidth: 180
    property real tileAspect: 0.52
    property real sideInset: 0
    property real columnSpacing: 24
    property real rowSpacing: 24
    property bool loadingMore: false
    // Scrolling stops at the ends instead of going past them.
    property bool stopAtEnds: false
    // Pointer scrolling (never on TV, where focus scrolls the grid).
    property bool scrollable: true
    readonly property bool tv: CouchMode.isTv()
    readonly property GridView view: view
    readonly property int count: view.count
    readonly property int columnCount: columns > 0 ? columns
                                                   : MediaGridRules.fittingColumns(width, sideInset, columnSpacing, maxTileWidth)
    readonly property real tileWidth: MediaGridRules.tileWidth(width, sideInset, columnSpacing, columnCount)
    readonly property real tileHeight: tileAspect > 0 ? tileWidth / tileAspect : tileWidth
    // The scroll position from the top of the header space, and how far it can go.
    readonly property real scrolled: view.contentY - view.originY + view.topMargin
    readonly property real maxScrolled: Math.max(0, view.topMargin + view.contentHeight + view.bottomMargin - view.height)

    signal loadMoreRequested()

    // A tile's left edge within its cell, and a cell's left edge in the grid.
    function tileX(index) { return MediaGridRules.tileOffset(index, columnCount, width, sideInset, columnSpacing) }
    function cellX(index) { return (index % columnCount) * view.cellWidth + tileX(index) }
    // Called by the cells when their tile takes focus.
    function tileFocused(index) {
        if (tv && MediaGridRules.focusLoadsMore(index, view.count, loadingMore))
            loadMoreRequested()
    }
    function positionAtBeginning() { view.contentY = view.originY - view.topMargin }

    objectName: "mediaGrid"
    regionId: "media_grid"
    horizontalEdge: RemoteFocusRegion.Stop
    verticalEdge: RemoteFocusRegion.Leave
    enterRule: RemoteFocusRegion.Restore
    flickable: view

    GridView {
        id: view
        objectName: "mediaGridView"
        anchors.fill: parent
        cellWidth: grid.columnCount > 0 ? grid.width / grid.columnCount : grid.width
        cellHeight: grid.tileHeight + grid.rowSpacing
        // The remote's keys go to the focus root, never to the view's own current item.
        keyNavigationEnabled: false
        interactive: !grid.tv && grid.scrollable
        boundsBehavior: grid.stopAtEnds ? Flickable.StopAtBounds : Flickable.DragAndOvershootBounds
        cacheBuffer: Math.max(0, grid.tileHeight * 2)
        pixelAligned: true
        topMargin: grid.headerHeight
        bottomMargin: grid.footerItem ? grid.footerItem.height : 0

        // Read from the view itself: the grid's own bindings may not have caught up yet.
        onContentYChanged: {
            if (grid.tv || count === 0)
                return
            const position = contentY - originY + topMargin
            if (MediaGridRules.nearEnd(position, Math.max(0, topMargin + contentHeight + bottomMargin - height)))
                grid.loadMoreRequested()
        }
    }

    // The footer lies in the view's content, right after the last row.
    Binding {
        target: grid.footerItem
        property: "parent"
        value: view.contentItem
        when: grid.footerItem !== null
    }
    Binding {
        target: grid.footerItem
        property: "y"
        value: view.originY + view.contentHeight
        when: grid.footerItem !== null
    }
    Binding {
        target: grid.footerItem
        property: "width"
        value: grid.width
        when: grid.footerItem !== null
    }
}
