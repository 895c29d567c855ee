import QtQuick
import Velmora.Theme
import Velmora.Core

// A title's watch progress as a thin bar (clamped to 0..1). With `grows` it rises from 0 to
// the value when first shown and glides to every new value (900 ms).
Rectangle {
    id: line

    property real value: 0
    property bool grows: false
    readonly property real _target: Math.max(0, Math.min(1, value))
    property real _shown: grows ? 0 : _target

    objectName: "progressLine"
    implicitHeight: 4
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.22)

    Rectangle {
        width: parent.width * line._shown
        height: parent.height
        radius: parent.radius
        color: AppTheme.primary
    }

    Behavior on _shown {
        enabled: line.grows
        NumberAnimation { duration: Motion.duration(900); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
    }
    Component.onCompleted: if (grows) _shown = Qt.binding(() => line._target)
}
