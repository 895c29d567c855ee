pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Search

// The recent searches: a heading with "Clear All", then every query as a chip with a history
// glyph, newest first, flowing in rows.
Column {
    id: recent

    property var history: []
    signal chosen(string query)
    signal clearRequested()

    objectName: "recentSearches"
    spacing: 12

    SectionLabel {
        width: recent.width
        text: L10n.recentSearches

        Pressable {
            width: clear.implicitWidth + 8
            height: clear.implicitHeight + 8
            pressedScale: 0.94
            Accessible.role: Accessible.Button
            Accessible.name: clear.text
            Accessible.onPressAction: recent.clearRequested()

            Text {
                id: clear
                objectName: "clearHistory"
                anchors.centerIn: parent
                text: L10n.clearAll
                color: AppTheme.primary
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    Haptics.lightImpact()
                    recent.clearRequested()
                }
            }
        }
    }

    Flow {
        width: recent.width
        spacing: 8

        Repeater {
            model: recent.history

            Pressable {
                id: chip
                required property string modelData
                objectName: "history_" + modelData
                width: row.implicitWidth + 26
                height: 36
                pressedScale: 0.95
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.onPressAction: recent.chosen(modelData)

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: AppTheme.surfaceContainer
                    border.width: 1
                    border.color: AppTheme.alpha(AppTheme.outline, 0.4)
                }
                Row {
                    id: row
                    anchors.centerIn: parent
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "history"
                        color: AppTheme.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData
                        color: AppTheme.textPrimary
                        font.pixelSize: 14
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: recent.chosen(chip.modelData)
                }
            }
        }
    }
}
