pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.WatchlistStore
import Velmora.Home

// The TV hero: up to five featured titles with no timer; the remote's Left and Right past the
// page's buttons slide to the previous or next title (nothing at either end), landing on the
// button nearest to where focus came from. `buttonsFocused` tells whether a hero button holds
// focus.
RemoteFocusRegion {
    id: slider

    property var items: null
    property WatchlistBloc watchlistBloc: null
    readonly property bool buttonsFocused: containsFocus

    objectName: "tvHeroSlider"
    regionId: "tv_hero"
    enterRule: RemoteFocusRegion.Restore
    horizontalEdge: RemoteFocusRegion.Stop
    verticalEdge: RemoteFocusRegion.Leave

    HeroPager {
        id: pager
        anchors.fill: parent
        interval: 0
        moveDuration: 450
        interactive: false
        dotsBottomMargin: 12
        model: slider.items

        delegate: TvHeroPage {
            width: pager.width
            height: pager.height
            current: index === pager.currentIndex
            watchlistBloc: slider.watchlistBloc
            onNeighbourRequested: step => slider._move(step)
        }
    }

    function _move(step) {
        const target = pager.currentIndex + step
        if (target < 0 || target >= pager.count)
            return
        pager.goTo(target)
        const page = pager.list.itemAtIndex(target)
        if (page)
            (step > 0 ? page.watchNowButton : page.watchlistButton).forceActiveFocus() // qmllint disable
    }
}
