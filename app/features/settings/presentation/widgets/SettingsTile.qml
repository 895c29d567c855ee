import QtQuick
import Velmora.Theme
import Velmora.Core

// One settings row: icon, the title above a one-line subtitle in the accent colour (the current
// value or a short description), and a chevron. The whole row reacts to taps, with press
// feedback and a light tick; without `actionable` it only shows.
Item {
    id: tile

    property string icon: ""
    property string title: ""
    property string subtitle: ""
    property bool showChevron: true
    property bool actionable: true
    // The light tick of the press; off where the action gives its own.
    property bool haptics: actionable
    // A thin line above the row, indented past the icon (every row of a card but the first).
    property bool divider: false
    signal tapped()

    width: parent ? parent.width : 360
    implicitHeight: Math.max(66, texts.implicitHeight + 24)

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: if (actionable) tile.tapped()
    activeFocusOnTab: actionable
    Keys.onReturnPressed: if (actionable) tile.tapped()
    Keys.onEnterPressed: if (actionable) tile.tapped()
    Keys.onSpacePressed: if (actionable) tile.tapped()

    Rectangle {
        visible: tile.divider
        x: 66
        width: parent.width - x
        height: 1
        color: AppTheme.alpha(AppTheme.outline, 0.35)
    }

    Pressable {
        anchors.fill: parent
        pressedScale: tile.actionable ? 0.98 : 1
        haptics: tile.haptics
        honoursReduceEffects: true

        Rectangle {
            anchors.fill: parent
            color: (hover.hovered || tile.activeFocus) && tile.actionable ? AppTheme.alpha(AppTheme.textPrimary, 0.05)
                                                                          : "transparent"
            border.width: tile.activeFocus ? 2 : 0
            border.color: AppTheme.alpha(AppTheme.primary, 0.7)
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
            anchors.right: chevron.visible ? chevron.left : parent.right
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
                objectName: "tileSubtitle"
                width: parent.width
                visible: text.length > 0
                text: tile.subtitle
                color: AppTheme.primaryForeground
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        SymbolIcon {
            id: chevron
            visible: tile.showChevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "chevron_right"
            color: AppTheme.textSecondary
        }

        HoverHandler { id: hover; enabled: tile.actionable; cursorShape: Qt.PointingHandCursor }

        MouseArea {
            anchors.fill: parent
            enabled: tile.actionable
            onClicked: tile.tapped()
        }
    }
}
