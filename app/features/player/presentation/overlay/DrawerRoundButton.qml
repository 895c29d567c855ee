import QtQuick
import Velmora.Core

// The minus or plus of a slider or stepper; faint and deaf while disabled.
Rectangle {
    id: button

    property string icon: "add"
    property string label

    signal tapped()

    width: 34
    height: 34
    radius: 17
    color: Qt.rgba(1, 1, 1, enabled ? (mouse.containsMouse ? 0.18 : 0.1) : 0.04)
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (button.enabled) button.tapped()

    SymbolIcon {
        anchors.centerIn: parent
        width: 20
        height: 20
        name: button.icon
        fill: 1
        color: "white"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.tapped()
    }
}
