import QtQuick
import Velmora.Theme
import Velmora.Core

// A settings row with a switch: icon, the title above a description of up to two lines, and
// the switch at the end, which alone reacts (with a selection click).
Item {
    id: tile

    property string icon: ""
    property string title: ""
    property string subtitle: ""
    property bool checked: false
    property bool divider: false
    signal toggled(bool value)

    width: parent ? parent.width : 360
    implicitHeight: Math.max(66, texts.implicitHeight + 24)

    Rectangle {
        visible: tile.divider
        x: 66
        width: parent.width - x
        height: 1
        color: AppTheme.alpha(AppTheme.outline, 0.35)
    }

    IconBadge {
        id: badge
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        icon: tile.icon
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 14
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            objectName: "tileTitle"
            width: parent.width
            text: tile.title
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            // A long title (German) takes a second line before it is cut.
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        Text {
            width: parent.width
            text: tile.subtitle
            color: AppTheme.textSecondary
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    SettingsSwitch {
        id: toggle
        objectName: "tileSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        checked: tile.checked
        accessibleName: tile.title
        onToggled: value => {
            Haptics.selectionClick()
            tile.toggled(value)
        }
    }
}
