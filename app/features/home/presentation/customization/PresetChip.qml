import QtQuick
import Velmora.Theme
import Velmora.Core

// A preset to pick: filled with the accent and bold when it is the selected one.
Item {
    id: chip

    property string text: ""
    property bool selected: false
    signal tapped()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 40

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chip.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.94
        haptics: false
        honoursReduceEffects: true

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: chip.selected ? AppTheme.primary : AppTheme.surfaceContainer
            border.width: chip.selected ? 0 : 1
            border.color: AppTheme.alpha(AppTheme.outline, 0.6)
            Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: chip.text
            color: chip.selected ? AppTheme.onPrimary : AppTheme.textPrimary
            font.pixelSize: 14
            font.weight: chip.selected ? Font.Bold : Font.Medium
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: chip.tapped() }
    }
}
