import QtQuick
import Velmora.Theme
import Velmora.Core

// One row of the mobile details page: a heading (and an optional note at its far end) over a
// horizontally scrolling list of cards, entering with a short rise. Without cards it takes no
// space, heading included. With `skeleton` it is the loading shape instead: the heading boxes
// and a still row of placeholder cards.
Column {
    id: section

    property string title: ""
    property string trailing: ""
    property real listHeight: 150
    property alias model: row.model
    property alias delegate: row.delegate
    property int revealDelay: 0
    readonly property int count: row.list.count

    visible: count > 0
    spacing: 12

    Reveal {
        width: section.width
        height: heading.height
        delay: section.revealDelay

        Item {
            id: heading
            width: section.width
            height: titleText.implicitHeight

            Text {
                id: titleText
                objectName: "sectionTitle"
                x: 16
                width: parent.width - 32 - (note.visible ? note.implicitWidth + 12 : 0)
                text: section.title
                color: AppTheme.textPrimary
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }

            Text {
                id: note
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: titleText.verticalCenter
                visible: text.length > 0
                text: section.trailing
                color: AppTheme.textSecondary
                font.pixelSize: 13
            }
        }
    }

    Reveal {
        width: section.width
        height: section.listHeight
        delay: section.revealDelay

        MediaRow {
            id: row
            width: section.width
            title: ""
            arrows: false
            edgeInset: 16
            spacing: 12
            listHeight: section.listHeight
        }
    }

    Item { width: 1; height: 14 }
}
