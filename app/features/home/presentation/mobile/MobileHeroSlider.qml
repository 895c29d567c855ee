pragma ComponentBehavior: Bound

import QtQuick
import Velmora.WatchlistStore
import Velmora.Home

// The mobile hero: up to five featured titles, a page every 9 seconds (800 ms to the next),
// paused from the start of a swipe until 9 seconds after it.
HeroPager {
    id: slider

    property var items: null
    property real sideInset: 18
    property WatchlistBloc watchlistBloc: null

    signal watchlistFailed(string message)

    objectName: "mobileHeroSlider"
    interval: 9000
    moveDuration: 800
    pausesWhileDragging: true
    dotDuration: 350
    model: items

    delegate: MobileHeroPage {
        width: slider.width
        height: slider.height
        pageOffset: slider.position - index
        sideInset: slider.sideInset
        watchlistBloc: slider.watchlistBloc
        onWatchlistFailed: message => slider.watchlistFailed(message)
    }
}
