import QtQuick
import QtQuick.Controls
import Velmora.Core

// A round glyph button of the controls: a faint fill while hovered, a new glyph fading and
// growing in, a press that shrinks it, a tooltip and the accessible name `label`.
Item {
    id: button

    property string icon
    property string label
    property real size: 44
    property real iconSize: 26
    property color color: "white"
    property bool haptic: false

    signal tapped()

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.88
        haptics: button.haptic

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, mouse.containsMouse ? 0.14 : 0)
            Behavior on color { ColorAnimation { duration: Motion.duration(150) } }
        }

        SymbolIcon {
            id: glyph
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.icon
            fill: 1
            color: button.color
            onNameChanged: if (visible) swap.restart()

            ParallelAnimation {
                id: swap
                NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: Motion.duration(200) }
                NumberAnimation { target: glyph; property: "scale"; from: 0.6; to: 1; duration: Motion.duration(200); easing.type: Easing.OutCubic }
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

    ToolTip.visible: mouse.containsMouse && label !== ""
    ToolTip.delay: 600
    ToolTip.text: label
}
