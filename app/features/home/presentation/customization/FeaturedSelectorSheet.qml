pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The row that feeds the home slider: every row but the three personal ones, in the page's
// order, hidden ones included; the list and the marked row are those of the moment it opened.
// A tap reports the row and closes.
ModalSheet {
    id: sheet
    objectName: "featuredSheet"

    property var choices: []
    property string featured: ""
    signal chosen(string rowId)

    contentSpacing: 8

    Column {
        width: parent.width
        spacing: 4
        bottomPadding: 6
        Text {
            width: parent.width
            text: L10n.featuredList
            color: AppTheme.textPrimary
            font.pixelSize: 19
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: L10n.featuredListDescription
            color: AppTheme.textSecondary
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
    }

    Repeater {
        model: sheet.choices
        delegate: Item {
            id: option
            required property var modelData
            readonly property bool selected: modelData.id === sheet.featured
            objectName: "featured_" + modelData.id
            width: parent ? parent.width : 0
            height: 50

            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: sheet._choose(modelData.id)
            activeFocusOnTab: true
            Keys.onReturnPressed: sheet._choose(modelData.id)
            Keys.onEnterPressed: sheet._choose(modelData.id)
            Keys.onSpacePressed: sheet._choose(modelData.id)

            Pressable {
                anchors.fill: parent
                pressedScale: 0.98
                haptics: false
                honoursReduceEffects: true
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: option.selected ? AppTheme.alpha(AppTheme.primary, 0.12) : AppTheme.alpha(AppTheme.textPrimary, 0.03)
                    border.width: option.activeFocus ? 2 : 0
                    border.color: AppTheme.alpha(AppTheme.primary, 0.7)
                }
                Text {
                    x: 16
                    width: parent.width - 16 - 21 - 28
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.modelData.title
                    color: option.selected ? AppTheme.primaryForeground : AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: option.selected ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                }
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 21
                    height: 21
                    name: "check_circle"
                    fill: 1
                    color: AppTheme.primary
                    opacity: option.selected ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Motion.duration(220) } }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet._choose(option.modelData.id) }
            }
        }
    }

    function _choose(rowId) {
        chosen(rowId)
        close()
    }
}
