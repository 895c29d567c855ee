import QtQuick
import Velmora.Theme
import Velmora.Core

// One chip of the sport selector: its emoji and label, filled with the accent while selected.
Item {
    id: chip

    property string emoji: ""
    property string label: ""
    property bool selected: false
    signal tapped()

    objectName: "sportChip"
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 42
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: selected
    Accessible.onPressAction: chip.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: chip.selected ? AppTheme.primary : AppTheme.surfaceContainer
        border.width: 1
        border.color: chip.selected ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.4)
        Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.emoji
            font.pixelSize: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.selected ? AppTheme.onPrimary : AppTheme.textSecondary
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            Haptics.lightImpact()
            chip.tapped()
        }
    }
}
