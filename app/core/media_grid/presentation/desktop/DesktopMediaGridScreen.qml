pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.MediaGrid

// The desktop grid page: a 400-pixel hero header collapsing to a 56-pixel bar with the back
// button and the page's title, the films / series bar pinned under it, and the poster grid
// (tiles at most 180 wide, 24 apart, 42 from the sides) asking for the next page 400 pixels
// before its end. Loading shows 12 skeletons; pulling past the top starts the grid again.
FocusScope {
    id: page

    required property MediaGridController grid
    required property var gridKey
    required property string title
    required property GridLook look
    readonly property real heroHeight: 400
    readonly property real barHeight: 56
    readonly property real filterHeight: 72
    // The header's current height: collapsing as the grid scrolls, stretching past the top.
    readonly property real headerExtent: Math.max(barHeight, heroHeight - tiles.scrolled)

    function start() { grid.fetchInitial(gridKey, title) }

    objectName: "desktopMediaGridScreen"
    Component.onCompleted: start()

    ShimmerClock {
        id: shimmer
        period: 1400
        active: page.grid.loading
    }

    PosterGrid {
        id: tiles
        objectName: "gridTiles"
        anchors.fill: parent
        model: page.grid.loaded ? page.grid.items : null
        maxCellWidth: 180
        aspectRatio: 0.52
        sideInset: 42
        columnSpacing: 24
        rowSpacing: 24
        topSpace: page.heroHeight + page.filterHeight + 24
        bottomSpace: 0
        loadingMore: page.grid.isLoadingMore
        onLoadMoreRequested: page.grid.loadMore()

        delegate: MediaPosterTile {
            required property var record
            width: tiles.tileWidth
            item: record
            highlightColor: "white"
        }

        footerItem: GridStateBody {
            grid: page.grid
            tiles: tiles
            look: page.look
            title: page.title
            desktop: true
            clock: shimmer
            fillHeight: Math.max(240, tiles.height - page.heroHeight - page.filterHeight)
            onRetryRequested: page.start()
        }
    }

    PullToRefresh {
        anchors.left: parent.left
        anchors.right: parent.right
        y: page.headerExtent + page.filterHeight
        target: tiles.view
        onRefreshRequested: page.start()
    }

    GridHero {
        id: hero
        width: parent.width
        height: page.headerExtent
        pageTitle: page.title
        featured: page.grid.featured
        image: page.grid.featuredImage
        desktop: true
        fullHeight: page.heroHeight
        minExtent: page.barHeight
    }

    Item {
        objectName: "gridToolbar"
        width: parent.width
        height: page.barHeight

        GlassCircle {
            objectName: "gridBackButton"
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            accessibleName: L10n.backLabel
            fillOpacity: 0.8
            reducedFillOpacity: 0.8
            backdrop: null
            onTapped: Router.pop()
        }

        Text {
            x: 70 + 16
            width: parent.width - x - 24
            anchors.verticalCenter: parent.verticalCenter
            text: page.title
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
    }

    GridFilterBar {
        objectName: "gridFilterBar"
        y: page.headerExtent
        width: parent.width
        desktop: true
        types: page.look.types
        selectedType: page.grid.mediaType
        count: page.grid.shownCount
        onTypeChosen: type => page.grid.typeChanged(type)
    }
}
