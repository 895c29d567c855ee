import QtQuick
import Velmora.Core

// A text button of the controls: a glyph and a bold label on a faint rounded fill that
// brightens while hovered.
Item {
    id: button

    property string icon
    property string label

    signal tapped()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.96
        haptics: false

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(1, 1, 1, mouse.containsMouse ? 0.2 : 0.1)
            Behavior on color { ColorAnimation { duration: Motion.duration(150) } }
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                name: button.icon
                fill: 1
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }

        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
    }
}
