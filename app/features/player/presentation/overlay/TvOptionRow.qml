import QtQuick
import Velmora.Theme
import Velmora.Core

// An option of the TV settings dialog: bold in the accent with a check when selected; a white
// border and a faint fill while focused.
Item {
    id: row

    property string label
    property bool selected: false
    readonly property bool focused: activeFocus

    signal pressed()

    implicitHeight: 52
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checked: selected
    Accessible.onPressAction: row.pressed()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: row.pressed()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.focused ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: row.focused ? 2 : 0
        border.color: "white"
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        elide: Text.ElideRight
        color: row.selected ? AppTheme.primary : "white"
        font.pixelSize: 17
        font.weight: row.selected ? Font.Bold : Font.Normal
    }
    SymbolIcon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        visible: row.selected
        width: 24
        height: 24
        name: "check_circle"
        fill: 1
        color: AppTheme.primary
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.pressed()
    }
}
