import QtQuick
import Velmora.Theme
import Velmora.Core

// One engine of the drawer: the accent fill while it is the player shown.
Rectangle {
    id: pill

    property string label
    property bool selected: false

    signal tapped()

    implicitHeight: 40
    radius: 12
    color: selected ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: selected ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.14)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: pill.tap()

    function tap() {
        Haptics.selectionClick()
        pill.tapped()
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 12
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: pill.label
        color: pill.selected ? "black" : "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.tap()
    }
}
