import QtQuick
import Velmora.Theme
import Velmora.Core

// A text pill of the TV controls: white while focused, the accent when primary, faint
// otherwise.
Item {
    id: pill

    property string label
    property bool primary: false
    readonly property bool focused: activeFocus

    signal pressed()

    implicitWidth: text.implicitWidth + 40
    implicitHeight: 48
    scale: focused ? 1.05 : 1
    Behavior on scale { NumberAnimation { duration: Motion.duration(120) } }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: pill.pressed()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: pill.pressed()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.focused ? "white" : pill.primary ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.12)
    }
    Text {
        id: text
        anchors.centerIn: parent
        text: pill.label
        color: pill.focused ? "black" : pill.primary ? AppTheme.onPrimary : "white"
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    MouseArea {
        anchors.fill: parent
        onClicked: pill.pressed()
    }
}
