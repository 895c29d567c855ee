import QtQuick
import Velmora.Theme
import Velmora.Core

// A choice: the label and, when it is the one in use, a check mark, the label bold in the
// accent colour on a faint accent fill.
Item {
    id: tile

    property string label
    property bool selected: false

    signal tapped()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(48, text.implicitHeight + 24)
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: tile.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.98
        haptics: false

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: tile.selected ? AppTheme.alpha(AppTheme.primary, 0.14) : Qt.rgba(1, 1, 1, 0)
            Behavior on color {
                ColorAnimation { duration: Motion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel }
            }
        }

        Text {
            id: text
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: mark.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: tile.label
            wrapMode: Text.Wrap
            color: tile.selected ? AppTheme.primary : "white"
            font.pixelSize: 15
            font.weight: tile.selected ? Font.Bold : Font.Normal
        }

        SymbolIcon {
            id: mark
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "check_circle"
            fill: 1
            color: AppTheme.primary
            opacity: tile.selected ? 1 : 0
            scale: tile.selected ? 1 : 0.5
            Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
            Behavior on scale { NumberAnimation { duration: Motion.duration(200) } }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.tapped()
        }
    }
}
