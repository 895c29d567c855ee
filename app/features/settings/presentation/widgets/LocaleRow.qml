import QtQuick
import Velmora.Theme
import Velmora.Core

// One language to pick: a selection dot, its own name above its English name, and a check
// when it is the selected one (then tinted, with a border). Shrinks a little while pressed.
Item {
    id: row

    property string nativeName: ""
    property string englishName: ""
    property bool selected: false
    signal tapped()

    width: parent ? parent.width : 360
    implicitHeight: 60

    Accessible.role: Accessible.RadioButton
    Accessible.name: nativeName
    Accessible.description: englishName
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: row.tapped()
    activeFocusOnTab: true
    Keys.onReturnPressed: row.tapped()
    Keys.onEnterPressed: row.tapped()
    Keys.onSpacePressed: row.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.97
        haptics: false
        honoursReduceEffects: true

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: row.selected ? AppTheme.alpha(AppTheme.primary, 0.12) : AppTheme.alpha(AppTheme.textPrimary, 0.03)
            border.width: row.activeFocus ? 2 : 1
            border.color: row.selected || row.activeFocus ? AppTheme.alpha(AppTheme.primary, 0.6)
                                                          : AppTheme.alpha(AppTheme.outline, 0.3)
            Behavior on color { ColorAnimation { duration: Motion.duration(260) } }
            Behavior on border.color { ColorAnimation { duration: Motion.duration(260) } }
        }

        Rectangle {
            id: dot
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: row.selected ? AppTheme.primary : "transparent"
            border.width: row.selected ? 0 : 1.5
            border.color: AppTheme.alpha(AppTheme.textSecondary, 0.7)
            Behavior on color { ColorAnimation { duration: Motion.duration(260) } }
            SymbolIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                visible: row.selected
                name: "check"
                color: AppTheme.onPrimary
            }
        }

        Column {
            anchors.left: dot.right
            anchors.leftMargin: 14
            anchors.right: check.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.nativeName
                // Native names in right-to-left scripts line up with the others.
                horizontalAlignment: Text.AlignLeft
                color: row.selected ? AppTheme.primaryForeground : AppTheme.textPrimary
                font.pixelSize: 15
                font.weight: row.selected ? Font.Bold : Font.Medium
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: row.englishName
                color: AppTheme.textSecondary
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        SymbolIcon {
            id: check
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "check_circle"
            fill: 1
            color: AppTheme.primary
            opacity: row.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.duration(280) } }
        }

        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }
    }
}
