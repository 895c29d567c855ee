import QtQuick
import Velmora.Core

// One page of the drawer as pages change: it comes in fading and sliding 6 % of the panel's
// width (the main page from the left, the others from the right; 260 ms on the panel curve),
// on top of the page it replaces, and leaves the way it came, linearly.
Item {
    id: page

    property bool shown: false
    property bool fromLeft: false
    default property alias content: holder.data
    readonly property real travel: (fromLeft ? -0.06 : 0.06) * width

    visible: opacity > 0
    enabled: shown
    z: shown ? 1 : 0
    opacity: 0

    function run() {
        motion.stop()
        fade.to = shown ? 1 : 0
        slide.from = shown ? travel : 0
        slide.to = shown ? 0 : travel
        for (const animation of [fade, slide]) {
            animation.easing.type = shown ? Easing.BezierSpline : Easing.Linear
            animation.easing.bezierCurve = Motion.panel
        }
        motion.start()
    }
    onShownChanged: run()
    Component.onCompleted: if (shown) run()

    ParallelAnimation {
        id: motion
        NumberAnimation { id: fade; target: page; property: "opacity"; duration: Motion.duration(260) }
        NumberAnimation { id: slide; target: holder; property: "x"; duration: Motion.duration(260) }
    }

    Item {
        id: holder
        width: page.width
        height: page.height
    }
}
