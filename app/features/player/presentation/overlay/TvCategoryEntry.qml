import QtQuick
import Velmora.Theme
import Velmora.Core

// A category of the TV settings dialog: white while focused; bold while active, and with a
// chevron while active without the focus.
Item {
    id: entry

    property string label
    property string icon
    property bool active: false
    readonly property bool focused: activeFocus

    signal pressed()

    implicitHeight: 50
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.onPressAction: entry.pressed()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: entry.pressed()

    readonly property color _foreground: focused ? "black" : Qt.rgba(1, 1, 1, 0.85)

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: entry.focused ? "white" : "transparent"
    }
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: entry.icon
            color: entry._foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.width - 90
            text: entry.label
            elide: Text.ElideRight
            color: entry._foreground
            font.pixelSize: 16
            font.weight: entry.focused || entry.active ? Font.Bold : Font.Normal
        }
    }
    SymbolIcon {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: entry.active && !entry.focused
        width: 20
        height: 20
        name: "chevron_right"
        color: AppTheme.primary
    }
    MouseArea {
        anchors.fill: parent
        onClicked: entry.pressed()
    }
}
