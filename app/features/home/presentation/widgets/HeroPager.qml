pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The hero's pages of featured titles, one per width, advancing by itself every `interval`
// ms (never with 0) to the next page (the first after the last) while it is on screen; with
// `pausesWhileDragging` a swipe stops the timer until `interval` after it ended. Pages stay
// made while paged away. Below them one dot per page, the current one wider in the accent.
// `position` is where the pages stand, in pages: a page's delegate follows its own offset
// (position − index) while the pages move.
Item {
    id: pager

    property alias model: pages.model
    property alias delegate: pages.delegate
    property int interval: 9000
    property int moveDuration: 800
    property var moveCurve: [0.65, 0.0, 0.35, 1.0, 1.0, 1.0]
    property bool pausesWhileDragging: true
    property bool interactive: true
    property int dotDuration: 350
    property real dotsBottomMargin: 8
    readonly property int currentIndex: _current
    readonly property int count: pages.count
    // The pager's position in pages.
    readonly property real position: pages.width > 0 ? (pages.contentX - pages.originX) / pages.width : 0
    readonly property ListView list: pages

    property int _current: 0
    property bool _dragging: false
    // A page chosen by goTo is current from the start of its slide.
    property bool _going: false

    objectName: "heroPager"

    function advance() {
        if (!pager.visible || pages.count === 0 || pages.width <= 0)
            return
        pages.flickTo((_current + 1) % pages.count)
    }
    // Slides to a page (TV: the remote's Left and Right past the hero's buttons).
    function goTo(page) {
        if (page < 0 || page >= pages.count || pages.width <= 0)
            return
        _current = page
        _going = true
        pages.flickTo(page)
    }

    ListView {
        id: pages
        objectName: "heroPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: pager.interactive
        highlightRangeMode: ListView.NoHighlightRange
        keyNavigationEnabled: false
        // Pages slide in whole: a focused button on the next page never scrolls the list
        // part of the way (it stood still between two pages).
        RemoteFocus.scrollsToFocus: false
        clip: true
        // Every page stays made: its watchlist question is asked once.
        cacheBuffer: Math.max(0, width * 5)

        function flickTo(page) {
            mover.stop()
            mover.to = originX + page * width
            mover.start()
        }

        onMovementStarted: {
            if (pager.pausesWhileDragging && draggingHorizontally) {
                pager._dragging = true
                ticker.stop()
            }
        }
        onContentXChanged: pager._settle()
        onMovementEnded: {
            if (pager._dragging) {
                pager._dragging = false
                ticker.restart()
            }
        }
        onWidthChanged: {
            mover.stop()
            contentX = originX + pager._current * width
        }

        NumberAnimation {
            id: mover
            target: pages
            property: "contentX"
            duration: Motion.duration(pager.moveDuration)
            easing.type: Easing.Bezier
            easing.bezierCurve: pager.moveCurve
            onStopped: pager._going = false
        }
    }

    function _settle() {
        if (pages.width <= 0 || pages.count === 0 || _going)
            return
        // Read afresh: `position` may not have followed this change yet, and on a busy machine
        // the move's last step jumps most of a page (the page left behind would keep the focus).
        const at = (pages.contentX - pages.originX) / pages.width
        const page = Math.max(0, Math.min(pages.count - 1, Math.round(at)))
        if (page !== _current) {
            if (_dragging)
                Haptics.selectionClick()
            _current = page
        }
    }

    Timer {
        id: ticker
        interval: pager.interval
        repeat: true
        running: pager.interval > 0
        onTriggered: pager.advance()
    }

    Row {
        objectName: "heroDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: pager.dotsBottomMargin
        spacing: 3
        visible: pages.count > 0

        Repeater {
            model: pages.count

            Rectangle {
                required property int index
                readonly property bool current: index === pager._current
                width: current ? 22 : 6
                height: 5
                radius: 2.5
                color: current ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.8)
                Behavior on width { NumberAnimation { duration: Motion.duration(pager.dotDuration) } }
                Behavior on color { ColorAnimation { duration: Motion.duration(pager.dotDuration) } }
            }
        }
    }
}
