pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// One row under the desktop hero: the kit's media row with its paging arrows, or while the
// title loads its placeholder: the title over six still copies of the section's placeholder
// card. Without cards (and not loading) it takes no space.
Column {
    id: section

    property string title: ""
    // The placeholder's title, when it differs (the cast's "Top Cast").
    property string placeholderTitle: title
    property bool placeholder: false
    property Component placeholderCard: null
    property real listHeight: 200
    property real arrowTop: -1
    property real spacingBetween: 16
    property real edgeInset: 42
    property alias model: row.model
    property alias delegate: row.delegate
    readonly property int count: row.list.count
    readonly property MediaRow row: row

    visible: placeholder || count > 0
    spacing: 0

    MediaRow {
        id: row
        visible: !section.placeholder
        width: section.width
        title: section.title
        listHeight: section.listHeight
        arrowTop: section.arrowTop
        spacing: section.spacingBetween
        edgeInset: section.edgeInset
    }

    Column {
        objectName: "sectionPlaceholder"
        visible: section.placeholder
        width: section.width
        spacing: 16

        Text {
            x: section.edgeInset
            text: section.placeholderTitle
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
        }

        Row {
            x: section.edgeInset
            height: section.listHeight
            spacing: section.spacingBetween
            Repeater {
                model: section.placeholder ? 6 : 0
                delegate: section.placeholderCard
            }
        }
    }

    Item { width: 1; height: 40 }
}
