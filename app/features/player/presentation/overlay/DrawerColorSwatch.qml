import QtQuick
import Velmora.Core

// A colour to pick: a filled circle, with a thick white ring and a glow of its own colour
// while it is the one in use.
Item {
    id: swatch

    property color color: "white"
    property bool selected: false
    property string label

    signal tapped()

    width: 32
    height: 32
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: swatch.tapped()

    Rectangle {
        anchors.centerIn: parent
        width: parent.width + 12
        height: width
        radius: width / 2
        color: swatch.color
        opacity: swatch.selected ? 0.35 : 0
        Behavior on opacity {
            NumberAnimation { duration: Motion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: swatch.color
        border.width: swatch.selected ? 3 : 1
        border.color: swatch.selected ? "white" : Qt.rgba(1, 1, 1, 0.25)
        Behavior on border.width {
            NumberAnimation { duration: Motion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: swatch.tapped()
    }
}
