import QtQuick
import Velmora.Theme
import Velmora.Core

// Shows and hides its content: a fade in over 320 ms on the panel curve and out over 200 ms
// on the ease-in curve, turning round from wherever it stands. The content slides in from
// (offsetX, offsetY), fractions of its own size, and grows from `fromScale`, unless effects
// are reduced. While hiding it takes no input; once hidden it is not drawn, and `hidden()`
// tells the content it may start afresh next time.
Item {
    id: presence

    property bool shown: false
    property real offsetX: 0
    property real offsetY: 0
    property real fromScale: 1
    default property alias content: holder.data
    // 0 hidden .. 1 shown, along the current direction's curve.
    property real progress: 0
    readonly property bool still: DevicePerf.reduceEffects

    signal hidden()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    visible: progress > 0
    enabled: shown

    function run() {
        motion.stop()
        motion.to = shown ? 1 : 0
        motion.duration = Motion.duration(shown ? 320 * (1 - progress) : 200 * progress)
        motion.easing.bezierCurve = shown ? Motion.panel : Motion.easeIn
        motion.start()
    }

    onShownChanged: run()
    Component.onCompleted: if (shown) run()

    NumberAnimation {
        id: motion
        target: presence
        property: "progress"
        easing.type: Easing.BezierSpline
        onFinished: if (!presence.shown) presence.hidden()
    }

    Item {
        id: holder
        width: presence.width
        height: presence.height
        opacity: presence.progress
        x: presence.still ? 0 : presence.offsetX * width * (1 - presence.progress)
        y: presence.still ? 0 : presence.offsetY * height * (1 - presence.progress)
        scale: presence.still ? 1 : presence.fromScale + (1 - presence.fromScale) * presence.progress
    }
}
