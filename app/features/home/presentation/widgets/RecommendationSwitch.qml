import QtQuick
import Velmora.Core

// A recommendation row's place: its placeholder card while the titles are on their way, then
// the row. The change takes 500 ms: a cross-fade, and with `folds` the place also grows or
// shrinks from its top edge, so the placeholder folds away as the row unfolds.
Item {
    id: place

    property bool loading: false
    property bool folds: true
    property Component placeholder: null
    property Component row: null

    property bool _animate: false

    objectName: "recommendationSwitch"
    implicitHeight: loading ? placeholderView.implicitHeight : rowView.implicitHeight
    clip: _animate && folds
    // The first look shows at once; later changes animate.
    Timer {
        interval: 0
        running: true
        onTriggered: place._animate = true
    }

    Behavior on implicitHeight {
        enabled: place._animate && place.folds
        NumberAnimation {
            duration: Motion.duration(500)
            easing.type: Easing.Bezier
            easing.bezierCurve: Motion.panel
        }
    }

    component Side: Loader {
        id: side
        required property bool shown
        property bool animate: false
        active: shown || opacity > 0
        visible: opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: side.animate
            NumberAnimation {
                duration: Motion.duration(500)
                easing.type: Easing.Bezier
                easing.bezierCurve: side.shown ? Motion.panel : Motion.easeIn
            }
        }
    }

    Side {
        id: placeholderView
        width: place.width
        animate: place._animate
        shown: place.loading
        sourceComponent: place.placeholder
    }

    Side {
        id: rowView
        width: place.width
        animate: place._animate
        shown: !place.loading
        sourceComponent: place.row
    }
}
