import QtQuick
import Velmora.Theme
import Velmora.Core

// A delayed entrance: after `delay` ms the content fades in while rising from `distance` (a
// fraction of its own height) below its place, once. With animations switched off (and, where
// `honoursReduceEffects`, with reduced effects, or when the caller's `allowMotion` is false)
// the content is shown in place at once. The content fills the reveal; the reveal takes the
// first child's implicit size.
Item {
    id: reveal

    property int delay: 0
    property int duration: 650
    // Ease-out-quint unless a use asks for another curve (Easing.bezierCurve form).
    property var curve: [0.23, 1.0, 0.32, 1.0, 1.0, 1.0]
    property real distance: 0.06
    property bool honoursReduceEffects: false
    property bool allowMotion: true
    default property alias content: holder.data

    readonly property bool still: Motion.disableAnimations || (honoursReduceEffects && DevicePerf.reduceEffects) || !allowMotion
    readonly property real shown: still ? 1 : progress
    property real progress: 0

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: holder
        width: reveal.width
        height: reveal.height
        opacity: reveal.shown
        transform: Translate { y: (1 - reveal.shown) * reveal.distance * reveal.height }
    }

    Timer {
        id: wait
        interval: reveal.delay
        onTriggered: entrance.start()
    }

    NumberAnimation {
        id: entrance
        target: reveal
        property: "progress"
        to: 1
        duration: reveal.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: reveal.curve
    }

    Component.onCompleted: {
        if (still)
            progress = 1
        else if (delay <= 0)
            entrance.start()
        else
            wait.start()
    }
}
