import QtQuick
import Velmora.Theme
import Velmora.Core

// One destination pill of the TV header, reached with the remote.
Item {
    id: pill

    required property var navData
    property bool isSelected: false
    property bool takesFocus: true
    readonly property bool focused: activeFocus
    readonly property string label: NavDestinations.labels[navData.index]
    signal select()

    objectName: "tvHeaderItem_" + navData.index
    activeFocusOnTab: true
    RemoteFocus.focusable: takesFocus
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: pill.select()
    Accessible.role: Accessible.Button
    Accessible.name: label

    readonly property color contentColor: focused ? "#0A0F0D" : isSelected ? "#FFFFFF" : Qt.rgba(1, 1, 1, 0.6)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.focused ? Qt.rgba(1, 1, 1, 0.95) : pill.isSelected ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
        Behavior on color { ColorAnimation { duration: Motion.disableAnimations ? 0 : 150 } }
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        SymbolIcon {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            name: pill.navData.icon
            fill: pill.isSelected || pill.focused ? 1 : 0
            color: pill.contentColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: pill.contentColor
            font.pixelSize: 16
            font.weight: pill.isSelected || pill.focused ? Font.Bold : Font.Medium
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: pill.select()
    }
}
