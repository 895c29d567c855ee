import QtQuick
import Velmora.Core

// A skeleton that gives way to its content (or back): the two cross-fade over 350 ms while the
// height follows over 380 ms, so the page grows or shrinks smoothly. Only what is shown, or
// still fading, is made.
Item {
    id: swap

    property bool showSkeleton: false
    property Component skeleton: null
    property Component content: null
    readonly property Item contentItem: contentLoader.item as Item
    readonly property Item _skeletonItem: skeletonLoader.item as Item

    readonly property real _target: showSkeleton ? (_skeletonItem ? _skeletonItem.implicitHeight : 0)
                                                 : (contentItem ? contentItem.implicitHeight : 0)

    implicitHeight: _target
    height: implicitHeight
    clip: heightAnimation.running
    Behavior on implicitHeight {
        NumberAnimation {
            id: heightAnimation
            duration: Motion.duration(380)
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]
        }
    }

    Loader {
        id: skeletonLoader
        width: swap.width
        active: swap.showSkeleton || opacity > 0
        sourceComponent: swap.skeleton
        opacity: swap.showSkeleton ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(350); easing.type: swap.showSkeleton ? Easing.OutQuad : Easing.InQuad } }
    }

    Loader {
        id: contentLoader
        width: swap.width
        active: !swap.showSkeleton || opacity > 0
        sourceComponent: swap.content
        opacity: swap.showSkeleton ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: Motion.duration(350); easing.type: swap.showSkeleton ? Easing.InQuad : Easing.OutQuad } }
    }
}
