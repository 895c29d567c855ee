import QtQuick
import Velmora.Theme
import Velmora.Core

// A full-width card standing in for an empty section: a dimmed glyph above one line.
Rectangle {
    id: card

    property string icon: "history"
    property string text: ""

    objectName: "emptyCard"
    implicitHeight: 140
    radius: 18
    color: AppTheme.alpha(AppTheme.surfaceContainer, 0.7)
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.4)

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 10

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            name: card.icon
            color: AppTheme.alpha(AppTheme.textSecondary, 0.6)
        }

        Text {
            width: parent.width
            text: card.text
            color: AppTheme.textSecondary
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
