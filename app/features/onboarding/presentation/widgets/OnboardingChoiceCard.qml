import QtQuick
import Velmora.Theme
import Velmora.Core

// A layout or recommendation choice: icon badge, title, subtitle and a round mark, filled with
// a check when selected (then the card is highlighted in the accent).
Item {
    id: card

    property string icon: ""
    property string title: ""
    property string subtitle: ""
    property bool selected: false
    signal tapped()

    width: parent ? parent.width : 360
    implicitHeight: Math.max(72, texts.implicitHeight + 32)

    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + ". " + subtitle : title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: card.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.98
        haptics: false
        honoursReduceEffects: true

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: card.selected ? AppTheme.alpha(AppTheme.primary, 0.12) : AppTheme.surfaceContainer
            border.width: card.selected ? 1.5 : 1
            border.color: card.selected ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.45)
            Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
        }
        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            color: AppTheme.alpha(AppTheme.primary, 0.14)
            SymbolIcon { anchors.centerIn: parent; width: 22; height: 22; name: card.icon; color: AppTheme.primary }
        }
        Column {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.right: mark.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: card.title
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: card.subtitle
                color: AppTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: mark
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 12
            color: card.selected ? AppTheme.primary : "transparent"
            border.width: card.selected ? 0 : 1.5
            border.color: AppTheme.alpha(AppTheme.textSecondary, 0.7)
            SymbolIcon { anchors.centerIn: parent; width: 16; height: 16; visible: card.selected; name: "check"; color: AppTheme.onPrimary }
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.tapped() }
    }
}
