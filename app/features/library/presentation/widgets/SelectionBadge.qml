import QtQuick
import Velmora.Theme
import Velmora.Core

// The round mark of a record in selection mode: filled with a check mark when picked, a
// translucent dark disc with a light ring otherwise.
Rectangle {
    id: badge

    property bool selected: false
    property color selectedColor: AppTheme.primary
    property color checkColor: AppTheme.onPrimary
    property real diameter: 22

    objectName: "selectionBadge"
    width: diameter
    height: diameter
    radius: diameter / 2
    color: selected ? selectedColor : Qt.rgba(0, 0, 0, 0.45)
    border.width: selected ? 0 : 1.5
    border.color: Qt.rgba(1, 1, 1, 0.8)
    Behavior on color { ColorAnimation { duration: Motion.duration(200); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }

    SymbolIcon {
        anchors.centerIn: parent
        width: badge.diameter * 0.7
        height: width
        name: "check"
        color: badge.checkColor
        opacity: badge.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
    }
}
