import QtQuick
import Velmora.Core

// A round glyph button of the player's controls.
Item {
    id: button

    property string icon
    property string accessibleName
    property real size: 48
    signal clicked()

    width: size
    height: size
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(0, 0, 0, 0.35)
    }

    SymbolIcon {
        anchors.centerIn: parent
        width: button.size * 0.6
        height: width
        name: button.icon
        fill: 1
        color: "white"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
