import QtQuick
import Velmora.Theme

// The title and subtitle of a step.
Column {
    id: heading

    property string title: ""
    property string subtitle: ""

    spacing: 8

    Text {
        width: parent.width
        text: heading.title
        color: AppTheme.textPrimary
        font.pixelSize: 28
        font.weight: Font.Bold
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: parent.width
        text: heading.subtitle
        color: AppTheme.textSecondary
        font.pixelSize: 15
        wrapMode: Text.WordWrap
    }
}
