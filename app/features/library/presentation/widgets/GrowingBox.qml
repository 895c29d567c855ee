import QtQuick
import Velmora.Core

// A box whose height follows `wanted` over 380 ms, anchored at the top, so rows that come and
// go slide the sections below instead of jumping.
Item {
    id: box

    property real wanted: childrenRect.height

    height: wanted
    clip: true
    Behavior on height { NumberAnimation { duration: Motion.duration(380); easing.type: Easing.OutCubic } }
}
