pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.MediaGrid

// The mobile grid page: a 340-pixel hero header collapsing to a 56-pixel bar (its title shows
// once the grid has scrolled past 230 pixels), the frosted films / series bar pinned under it,
// and three columns of posters that rise in, 35 ms apart in runs of twelve, the first time
// they are built. Loading shows 12 skeletons; pulling past the top starts the grid again.
FocusScope {
    id: page

    required property MediaGridController grid
    required property var gridKey
    required property string title
    required property GridLook look
    readonly property real heroHeight: 340
    readonly property real barHeight: 56
    readonly property real filterHeight: 60
    readonly property real headerExtent: Math.max(barHeight, heroHeight - tiles.scrolled)
    readonly property bool collapsed: tiles.scrolled > 230

    // Tiles seen once enter without animation when built again (scrolled back, a page appended):
    // a tile built for the first time is pending until the grid has been quiet for a second.
    property var _revealed: ({})
    property var _pending: ({})

    function start() {
        _revealed = {}
        _pending = {}
        grid.fetchInitial(gridKey, title)
    }
    function _key(record) { return page.grid.mediaType + "_" + record.id }
    function _firstShow(record) {
        const key = _key(record)
        if (_revealed[key])
            return false
        _pending[key] = true
        revealTimer.restart()
        return true
    }

    objectName: "mobileMediaGridScreen"
    Component.onCompleted: start()

    Timer {
        id: revealTimer
        interval: 1000
        onTriggered: {
            for (const key in page._pending)
                page._revealed[key] = true
            page._pending = {}
        }
    }

    ShimmerClock {
        id: shimmer
        period: 1500
        active: page.grid.loading
    }

    PosterGrid {
        id: tiles
        objectName: "gridTiles"
        anchors.fill: parent
        model: page.grid.loaded ? page.grid.items : null
        fixedColumns: 3
        aspectRatio: 0.5
        sideInset: 16
        columnSpacing: 12
        rowSpacing: 14
        topSpace: page.heroHeight + page.filterHeight + 8
        bottomSpace: 0
        loadingMore: page.grid.isLoadingMore
        onLoadMoreRequested: page.grid.loadMore()

        delegate: Reveal {
            id: cell
            required property var record
            required property int index
            width: tiles.tileWidth
            height: tiles.tileHeight
            delay: (index % 12) * 35
            honoursReduceEffects: true
            allowMotion: page._firstShow(record)

            Pressable {
                width: tiles.tileWidth
                height: tile.height
                pressedScale: 0.95

                MediaPosterTile {
                    id: tile
                    width: tiles.tileWidth
                    item: cell.record
                    highlightColor: "white"
                }
            }
        }

        footerItem: GridStateBody {
            grid: page.grid
            tiles: tiles
            look: page.look
            title: page.title
            desktop: false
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
        desktop: false
        fullHeight: page.heroHeight
        minExtent: page.barHeight
    }

    Item {
        objectName: "gridToolbar"
        width: parent.width
        height: page.barHeight

        GlassCircle {
            objectName: "gridBackButton"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            accessibleName: L10n.backLabel
            backdrop: hero
            onTapped: {
                if (Router.canPop())
                    Router.pop()
                else
                    Router.go("/")
            }
        }

        Text {
            id: collapsedTitle
            objectName: "gridCollapsedTitle"
            x: 12 + 38 + 14
            width: parent.width - x - 16
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: page.collapsed ? 0 : height * 0.35
            opacity: page.collapsed ? 1 : 0
            text: page.title
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.Bold
            elide: Text.ElideRight
            Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: Motion.duration(320); easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: Motion.duration(260) } }
        }
    }

    GridFilterBar {
        objectName: "gridFilterBar"
        y: page.headerExtent
        width: parent.width
        desktop: false
        backdrop: tiles
        types: page.look.types
        selectedType: page.grid.mediaType
        count: page.grid.shownCount
        onTypeChosen: type => {
            page._revealed = {}
            page.grid.typeChanged(type)
        }
    }
}
