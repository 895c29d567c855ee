import QtQuick
import Velmora.Theme
import Velmora.Core

// A pill of the TV search's explore view (a recent search with its history glyph, or Clear
// All), white under the remote's focus.
Item {
    id: chip

    property string label: ""
    property string icon: ""
    signal chosen()

    readonly property bool focused: activeFocus
    readonly property color contentColor: focused ? "#0A0F0D" : AppTheme.textPrimary

    objectName: "tvSearchPill"
    implicitWidth: row.implicitWidth + 32
    implicitHeight: 44
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: chip.chosen()
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: chip.chosen()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.focused ? Qt.rgba(1, 1, 1, 0.95) : Qt.rgba(1, 1, 1, 0.07)
        border.width: 1
        border.color: chip.focused ? "white" : Qt.rgba(1, 1, 1, 0.12)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.icon.length > 0
            width: 20
            height: 20
            name: chip.icon
            color: chip.contentColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.contentColor
            font.pixelSize: 16
            font.weight: chip.focused ? Font.Bold : Font.Medium
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: chip.chosen()
    }
}
