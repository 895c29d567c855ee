import QtQuick
import Velmora.Theme

// A value stepped by minus and plus; a direction without an action is drawn disabled.
Item {
    id: tile

    property string label
    property string valueText
    property bool canDecrement: true
    property bool canIncrement: true

    signal decrement()
    signal increment()

    width: parent ? parent.width : implicitWidth
    implicitHeight: 48

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: tile.label
        color: "white"
        font.pixelSize: 15
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        DrawerRoundButton {
            objectName: "stepperMinus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "remove"
            label: tile.label + " \u2212"
            enabled: tile.canDecrement
            onTapped: tile.decrement()
        }
        Text {
            objectName: "stepperValue"
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            horizontalAlignment: Text.AlignHCenter
            text: tile.valueText
            color: AppTheme.primary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        DrawerRoundButton {
            objectName: "stepperPlus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "add"
            label: tile.label + " +"
            enabled: tile.canIncrement
            onTapped: tile.increment()
        }
    }
}
