import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.WatchlistStore
import Velmora.Home

// The head of the mobile feed, laid out against the feed's scroll: the hero stays at the top
// of the screen while it shrinks from its open height to the collapsed bar (moving at half the
// scroll, fading into the page colour over the last 70 %) and grows when the feed is pulled
// past its top; the genre chips follow it and then stay pinned under the collapsed bar.
Item {
    id: header

    property real scroll: 0
    property real expandedHeight: 390
    property real collapsedHeight: 56
    property real chipBandHeight: 58
    property var heroItems: null
    property int selectedGenreId: 0
    property real sideInset: 18
    property WatchlistBloc watchlistBloc: null
    readonly property real extent: geometry.extent
    readonly property bool chipsPinned: scroll + collapsedHeight > expandedHeight

    signal genreSelected(int genreId)
    signal watchlistFailed(string message)

    objectName: "mobileHomeHeader"

    CollapsingHeader {
        id: geometry
        expandedHeight: header.expandedHeight
        collapsedHeight: header.collapsedHeight
        scroll: header.scroll
    }

    Item {
        id: heroRegion
        objectName: "heroRegion"
        y: header.scroll
        width: header.width
        height: header.extent
        clip: true

        Rectangle {
            anchors.fill: parent
            color: AppTheme.background
        }

        CollapseFade {
            anchors.fill: parent
            minExtent: header.collapsedHeight
            maxExtent: header.expandedHeight
            currentExtent: Math.min(header.extent, header.expandedHeight)

            MobileHeroSlider {
                id: slider
                width: header.width
                height: header.expandedHeight
                // Half the scroll while collapsing; zoomed from the top while pulled.
                y: geometry.pictureOffset
                scale: geometry.pictureScale
                transformOrigin: Item.Top
                items: header.heroItems
                sideInset: header.sideInset
                watchlistBloc: header.watchlistBloc
                onWatchlistFailed: message => header.watchlistFailed(message)
            }
        }
    }

    Rectangle {
        id: chipBand
        objectName: "chipBand"
        visible: header.chipBandHeight > 0
        y: Math.max(header.expandedHeight, header.scroll + header.collapsedHeight)
        width: header.width
        height: header.chipBandHeight
        color: AppTheme.background
        clip: true

        GenreChipBar {
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            selectedGenreId: header.selectedGenreId
            sideInset: header.sideInset
            centresChosen: true
            highlightDuration: 260
            onGenreSelected: genreId => header.genreSelected(genreId)
        }

        // A hairline once the feed runs under the chips.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: AppTheme.alpha(AppTheme.outline, 0.5)
            opacity: header.chipsPinned ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
        }
    }
}
