import QtQuick
import Velmora.Core

// A subtitle colour on TV: a thick white ring when selected or focused.
Item {
    id: swatch

    property color color
    property string label
    property bool selected: false
    readonly property bool focused: activeFocus

    signal pressed()

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checked: selected
    Accessible.onPressAction: swatch.pressed()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: swatch.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: swatch.color
        border.width: swatch.selected || swatch.focused ? 4 : 1
        border.color: swatch.selected || swatch.focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: swatch.pressed()
    }
}
