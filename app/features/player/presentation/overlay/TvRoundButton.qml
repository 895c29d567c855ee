import QtQuick
import Velmora.Theme
import Velmora.Core

// A round button of the TV controls: white while focused (and a little larger), the accent
// when primary, faint otherwise; a spinner instead of the glyph while `loading`.
Item {
    id: button

    property string icon
    property string label
    property real size: 32
    property bool primary: false
    property bool loading: false
    readonly property bool focused: activeFocus

    signal pressed()

    implicitWidth: size * 2
    implicitHeight: size * 2
    scale: focused ? 1.1 : 1
    Behavior on scale { NumberAnimation { duration: Motion.duration(120) } }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.pressed()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: button.pressed()

    readonly property color _foreground: focused ? "black" : primary ? AppTheme.onPrimary : "white"

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.focused ? "white" : button.primary ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.12)
        border.width: button.focused || !button.primary ? 2 : 0
        border.color: button.focused ? "white" : Qt.rgba(1, 1, 1, 0.12)
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !button.loading
        width: button.size
        height: button.size
        name: button.icon
        fill: 1
        color: button._foreground
    }
    LoadingRing {
        anchors.centerIn: parent
        visible: button.loading
        size: button.size
        color: button._foreground
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.pressed()
    }
}
