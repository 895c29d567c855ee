import QtQuick
import Velmora.Theme
import Velmora.Core

// A language choice: icon badge, title, the value (large; a new one slides up into place) and
// a caption, with a chevron. `audio` gives the tinted panel of the audio card.
Item {
    id: card

    property string icon: ""
    property string title: ""
    property string value: ""
    property string caption: ""
    property string accessibleLabel: ""
    property bool audio: false
    signal tapped()

    width: parent ? parent.width : 360
    implicitHeight: texts.implicitHeight + 32

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.onPressAction: card.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.98
        haptics: false
        honoursReduceEffects: true

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: card.audio ? AppTheme.alpha(AppTheme.primary, 0.08) : AppTheme.surfaceContainer
            border.color: AppTheme.alpha(card.audio ? AppTheme.primary : AppTheme.outline, card.audio ? 0.35 : 0.45)
        }
        Rectangle {
            id: badge
            x: 16
            y: 16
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
            anchors.right: chevron.left
            anchors.rightMargin: 8
            y: 16
            spacing: 2
            Text {
                width: parent.width
                text: card.title
                color: AppTheme.textSecondary
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                id: valueText
                objectName: "cardValue"
                width: parent.width
                text: card.value
                color: AppTheme.textPrimary
                font.pixelSize: 19
                font.weight: Font.Bold
                elide: Text.ElideRight
                transform: Translate { id: rise }
                onTextChanged: arrive.restart()
                ParallelAnimation {
                    id: arrive
                    NumberAnimation { target: valueText; property: "opacity"; from: 0; to: 1; duration: Motion.duration(260) }
                    NumberAnimation { target: rise; property: "y"; from: 8; to: 0; duration: Motion.duration(260); easing.type: Easing.OutCubic }
                }
            }
            Text {
                width: parent.width
                text: card.caption
                color: AppTheme.textSecondary
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        SymbolIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "chevron_right"
            color: AppTheme.textSecondary
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.tapped() }
    }
}
