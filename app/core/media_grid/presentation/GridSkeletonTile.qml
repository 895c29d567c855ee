import QtQuick
import Velmora.Theme
import Velmora.Core

// A loading placeholder in a grid cell: a poster block taking the height left over and two text
// bars under it, on the page's shimmer clock (desktop: the band sweeps; mobile: it slides).
Item {
    id: tile

    property ShimmerClock clock: null
    property bool desktop: true

    objectName: "gridSkeletonTile"

    ShimmerBox {
        id: poster
        width: parent.width
        height: Math.max(0, parent.height - 10 - 6 - 13 - 10)
        radius: 16
        clock: tile.clock
        style: tile.desktop ? ShimmerBox.Sweep : ShimmerBox.Slide
    }

    Rectangle {
        id: firstBar
        anchors.top: poster.bottom
        anchors.topMargin: 10
        width: tile.desktop ? 90 : 75
        height: tile.desktop ? 13 : 12
        radius: 4
        color: AppTheme.surfaceContainer
    }

    Rectangle {
        anchors.top: firstBar.bottom
        anchors.topMargin: 6
        width: tile.desktop ? 50 : 45
        height: 10
        radius: 4
        color: AppTheme.surfaceContainer
    }
}
