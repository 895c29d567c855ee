import QtQuick
import Velmora.Theme
import Velmora.Core

// An information line with an info icon.
Row {
    id: note

    property string text: ""

    spacing: 8

    SymbolIcon {
        width: 18
        height: 18
        name: "info"
        color: AppTheme.textSecondary
    }
    Text {
        width: note.width - 26
        text: note.text
        color: AppTheme.textSecondary
        font.pixelSize: 13
        wrapMode: Text.WordWrap
    }
}
