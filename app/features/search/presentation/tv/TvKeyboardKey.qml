import QtQuick
import Velmora.Theme
import Velmora.Core

// One key of the on-screen keyboard: its label or glyph on a rounded key, white while the
// remote's focus is on it.
Item {
    id: key

    property string label: ""
    property string icon: ""
    property string accessibleName: label
    signal chosen()

    readonly property bool focused: activeFocus
    readonly property color contentColor: focused ? "#0A0F0D" : AppTheme.textPrimary

    objectName: "tvKey_" + label
    implicitHeight: 46
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: key.chosen()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: key.chosen()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: key.focused ? Qt.rgba(1, 1, 1, 0.95) : Qt.rgba(1, 1, 1, 0.07)
        border.width: 1
        border.color: key.focused ? "white" : Qt.rgba(1, 1, 1, 0.10)
    }

    Text {
        anchors.centerIn: parent
        visible: key.icon.length === 0
        text: key.label
        color: key.contentColor
        font.pixelSize: key.label.length > 1 ? 14 : 19
        font.weight: key.focused ? Font.Bold : Font.Medium
    }

    SymbolIcon {
        anchors.centerIn: parent
        visible: key.icon.length > 0
        width: 24
        height: 24
        name: key.icon
        fill: key.focused ? 1 : 0
        color: key.contentColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: key.chosen()
    }
}
