import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The way from a film's details page to its collection: "Part of a Collection" over "Watch all
// movies in the correct order" with the collection glyph and an arrow, 68 high, as wide as its
// place. One tap target; the details layouts add the press effect, the haptic and the opening.
Rectangle {
    id: card
    objectName: "collectionEntryCard"

    signal tapped()

    implicitWidth: 440
    height: 68
    radius: 16
    color: AppTheme.alpha(AppTheme.surfaceContainer, 0.72)
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.4)

    Accessible.role: Accessible.Button
    Accessible.name: L10n.partOfCollection
    Accessible.description: L10n.watchAllInOrder
    Accessible.onPressAction: card.tapped()

    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        radius: 11
        color: AppTheme.alpha(AppTheme.primary, 0.14)

        SymbolIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: "auto_stories"
            fill: 1
            color: AppTheme.primary
        }
    }

    Column {
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: arrow.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: L10n.partOfCollection
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: L10n.watchAllInOrder
            color: AppTheme.textSecondary
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    SymbolIcon {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "arrow_forward"
        color: AppTheme.primary
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
