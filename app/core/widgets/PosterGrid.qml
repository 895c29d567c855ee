import QtQuick
import Velmora.CouchMode
import Velmora.Core

// A vertical grid of poster cards: as many columns as keep a cell at most `maxCellWidth`
// wide (or exactly `fixedColumns`), cells `aspectRatio` times as wide as high, `rowSpacing`
// and `columnSpacing` between them and `bottomSpace` after the last row. Delegates size
// themselves to `tileWidth` by `tileHeight`. In a TV session it is a focus region named
// `regionId` that restores the last focused tile and lets focus leave at its edges; the remote
// scrolls it, the pointer does not.
RemoteFocusRegion {
    id: grid

    property alias model: view.model
    property alias delegate: view.delegate
    // Scrolls with the cells: a page's own header above them, and what follows them.
    property alias header: view.header
    property alias footer: view.footer
    property real maxCellWidth: 180
    property int fixedColumns: 0
    property real aspectRatio: 0.52
    property real rowSpacing: 14
    property real columnSpacing: 14
    property real sideInset: 0
    property real topSpace: 0
    property real bottomSpace: 120
    property bool bounce: true
    readonly property bool tv: CouchMode.isTv()
    readonly property GridView view: view
    readonly property real _usable: Math.max(0, width - 2 * sideInset)
    readonly property int columns: fixedColumns > 0 ? fixedColumns : ScreenLayout.columns(_usable, maxCellWidth, columnSpacing)
    readonly property real tileWidth: ScreenLayout.cellWidth(_usable, columns, columnSpacing)
    readonly property real tileHeight: tileWidth / aspectRatio

    objectName: "posterGrid"
    regionId: "poster_grid"
    enterRule: RemoteFocusRegion.Restore
    horizontalEdge: RemoteFocusRegion.Leave
    verticalEdge: RemoteFocusRegion.Leave
    flickable: view

    GridView {
        id: view
        objectName: "posterGridView"
        height: parent.height
        leftMargin: grid.sideInset
        rightMargin: grid.sideInset
        topMargin: grid.topSpace
        bottomMargin: grid.bottomSpace
        cellWidth: grid.tileWidth + grid.columnSpacing
        cellHeight: grid.tileHeight + grid.rowSpacing
        // Room for the last column's spacing, so the cells line up with both edges (and half a
        // pixel so rounding never drops a column).
        width: parent.width + grid.columnSpacing + 0.5
        boundsBehavior: grid.bounce && !grid.tv ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        interactive: !grid.tv
        keyNavigationEnabled: false
        clip: true
        cacheBuffer: 600

        // A header that grows (its pictures and rows arriving) keeps a view at its start there.
        property bool _atStart: true
        onContentYChanged: _atStart = contentY <= originY + 0.5
        onOriginYChanged: if (_atStart) Qt.callLater(_toStart)
        function _toStart() {
            if (_atStart)
                contentY = originY
        }
    }
}
