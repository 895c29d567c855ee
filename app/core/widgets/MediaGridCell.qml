import QtQuick
import Velmora.Core

// One cell of a MediaGrid, the delegate's root: it takes the cell's place and holds its content
// at the tile's place and size (`tileWidth` by `tileHeight`). When the content takes focus (TV)
// it tells the grid, which asks for more near its end.
FocusScope {
    id: cell

    required property int index
    required property MediaGrid grid
    readonly property real tileWidth: grid.tileWidth
    readonly property real tileHeight: grid.tileHeight
    default property alias content: tile.data

    width: grid.view.cellWidth
    height: grid.view.cellHeight

    FocusScope {
        id: tile
        x: cell.grid.tileX(cell.index)
        width: cell.grid.tileWidth
        height: cell.grid.tileHeight
        focus: true
        onActiveFocusChanged: {
            if (activeFocus)
                cell.grid.tileFocused(cell.index)
        }
    }
}
