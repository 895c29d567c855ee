import QtQuick
import Velmora.Theme
import Velmora.Core

// The one repeating phase a page's loading placeholders share: `t` runs from 0 to 1 every
// `period` milliseconds. It stands still (and the boxes draw their plain fill) while effects
// are reduced, animations are switched off, or `active` is false.
Item {
    id: clock

    property int period: 1500
    property bool active: true
    readonly property bool running: active && !DevicePerf.reduceEffects && !Motion.disableAnimations
    property real t

    visible: false

    NumberAnimation on t {
        from: 0
        to: 1
        duration: clock.period
        loops: Animation.Infinite
        running: clock.running
    }
}
