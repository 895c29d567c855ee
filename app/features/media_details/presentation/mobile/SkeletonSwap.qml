import QtQuick
import Velmora.Core

// A skeleton that gives way to its content (or back): the two cross-fade over 350 ms while the
// height follows over 380 ms, so the page grows or shrinks smoothly. Both are given as items;
// the one not shown is hidden once it has faded out.
Item {
    id: swap

    property bool showSkeleton: false
    property Item skeleton: null
    property Item content: null

    readonly property real _target: showSkeleton ? (skeleton ? skeleton.implicitHeight : 0)
                                                 : (content ? content.implicitHeight : 0)

    function _adopt(child, holder) {
        if (!child)
            return
        child.parent = holder
        child.width = Qt.binding(() => swap.width)
    }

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

    onSkeletonChanged: _adopt(skeleton, skeletonHolder)
    onContentChanged: _adopt(content, contentHolder)
    Component.onCompleted: {
        _adopt(skeleton, skeletonHolder)
        _adopt(content, contentHolder)
    }

    Item {
        id: skeletonHolder
        width: swap.width
        opacity: swap.showSkeleton ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(350); easing.type: Easing.OutQuad } }
    }

    Item {
        id: contentHolder
        width: swap.width
        opacity: swap.showSkeleton ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(350); easing.type: Easing.OutQuad } }
    }
}
