import QtQuick
import Velmora.Core
import Velmora.Router

// The four branch navigators stacked in branch order: a tab switch fades the old tab out over
// the first 130 ms while the new one fades in, eased out, over 260 ms. Hidden tabs stay built.
Item {
    id: container

    readonly property int currentIndex: Router.currentIndex
    property int _prev: currentIndex
    property int _shown: currentIndex
    property real _c: 1.0
    property real _in: 1.0
    property real _out: 0.0
    readonly property bool running: _c < 1.0
    // The tabs not shown at start are built once the first tab has drawn what it shows,
    // asynchronously in the frames' idle time; a tab chosen before then is built at once, and
    // one chosen while it is being built finishes at once. Once built, a tab stays built.
    WindowSettled {
        id: firstTabDrawn
    }

    onCurrentIndexChanged: {
        _prev = _shown
        _shown = currentIndex
        switchAnimation.stop()
        if (Motion.disableAnimations) {
            _c = 1.0; _in = 1.0; _out = 0.0
            return
        }
        switchAnimation.start()
    }

    ParallelAnimation {
        id: switchAnimation
        NumberAnimation { target: container; property: "_c"; from: 0; to: 1; duration: 260 }
        NumberAnimation {
            target: container; property: "_in"; from: 0; to: 1; duration: 260
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOut
        }
        NumberAnimation { target: container; property: "_out"; from: 1; to: 0; duration: 130 }
    }

    // The slots use this file's ids, which the linter of Qt 6.4 does not follow into a delegate
    // (binding the delegate instead breaks the navigators' loader in Qt 6.4).
    // qmllint disable unqualified
    Repeater {
        model: 4
        delegate: Item {
            id: slot
            required property int index
            readonly property bool current: index === container.currentIndex
            readonly property bool fading: container.running && index === container._prev && !current
            // Once built, a tab stays built.
            property bool built: false
            onCurrentChanged: if (current) built = true
            objectName: "branch" + index
            anchors.fill: parent
            visible: current || fading
            opacity: current ? container._in : fading ? container._out : 0
            enabled: current
            z: current ? 1 : 0

            Loader {
                anchors.fill: parent
                active: slot.current || slot.built || firstTabDrawn.settled
                asynchronous: !slot.current
                sourceComponent: Navigator {
                    stack: slot.index
                    background: !slot.current
                }
            }
        }
    }
    // qmllint enable unqualified
}
