import QtQuick
import Velmora.Theme

// A section's title in small upper-case type, with an optional note beside or below it.
Column {
    id: header

    property string text: ""
    property string note: ""

    spacing: 4

    Text {
        width: parent.width
        text: header.text.toUpperCase()
        color: AppTheme.textSecondary
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 1.4
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: header.text
    }

    Text {
        width: parent.width
        visible: header.note.length > 0
        text: header.note
        color: AppTheme.alpha(AppTheme.textSecondary, 0.8)
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
}
