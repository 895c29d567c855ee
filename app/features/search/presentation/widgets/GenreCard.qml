import QtQuick
import Velmora.Theme
import Velmora.Core

// An explore genre: its name at the left, its glyph on a badge of its two colours at the right.
Pressable {
    id: card

    property string name: ""
    property string icon: ""
    property var colors: ["#444444", "#222222"]
    signal tapped()

    objectName: "genreCard"
    pressedScale: 0.96
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: card.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: hover.hovered ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.alpha(AppTheme.outline, 0.4)
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: card.name
        color: AppTheme.textPrimary
        font.pixelSize: 15
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Rectangle {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(44, card.height - 16)
        height: width
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: card.colors[0] }
            GradientStop { position: 1; color: card.colors[1] }
        }
        SymbolIcon {
            anchors.centerIn: parent
            width: parent.width * 0.55
            height: width
            name: card.icon
            fill: 1
            color: "white"
        }
    }

    MouseArea {
        id: hover
        readonly property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            Haptics.lightImpact()
            card.tapped()
        }
    }
}
