import QtQuick
import QtQuick.Window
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
    // The tabs not shown at start are built just after the window's first frame instead of
    // before it (or a moment later when no frame comes), asynchronously in the frames' idle
    // time so the home keeps drawing; a tab chosen before it is ready finishes at once. From
    // then on they stay built.
    property bool _hiddenTabsBuilt: false
    function _buildHiddenTabs() { _hiddenTabsBuilt = true }

    Connections {
        target: container._hiddenTabsBuilt ? null : container.Window.window
        function onFrameSwapped() { afterFrame.start() }
    }

    // Once the event loop is back from the frame.
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: container._buildHiddenTabs()
    }

    Timer {
        interval: 500
        running: !container._hiddenTabsBuilt
        onTriggered: container._buildHiddenTabs()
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
            objectName: "branch" + index
            anchors.fill: parent
            visible: current || fading
            opacity: current ? container._in : fading ? container._out : 0
            enabled: current
            z: current ? 1 : 0

            Loader {
                anchors.fill: parent
                active: slot.current || container._hiddenTabsBuilt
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
