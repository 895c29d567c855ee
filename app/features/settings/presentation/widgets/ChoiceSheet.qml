pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.Core

// A choice among stored values: the sheet's title, then one row per option ({value, label},
// with a colour dot when the option has a `color`). The option whose value is `current` is
// tinted, bold and checked. A tap reports the value (also the current one) and closes.
ModalSheet {
    id: sheet
    objectName: "choiceSheet"

    property string title: ""
    property var options: []
    property string current: ""
    signal chosen(string value)

    contentSpacing: 6

    Text {
        objectName: "choiceSheetTitle"
        width: parent.width
        bottomPadding: 8
        text: sheet.title
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Repeater {
        model: sheet.options

        delegate: Item {
            id: row
            required property var modelData
            required property int index
            readonly property bool selected: modelData.value === sheet.current
            objectName: "choice_" + index
            width: parent ? parent.width : 0
            height: 52

            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: sheet._choose(modelData.value)
            activeFocusOnTab: true
            Keys.onReturnPressed: sheet._choose(modelData.value)
            Keys.onEnterPressed: sheet._choose(modelData.value)
            Keys.onSpacePressed: sheet._choose(modelData.value)

            Pressable {
                anchors.fill: parent
                pressedScale: 0.98
                haptics: false
                honoursReduceEffects: true

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: row.selected ? AppTheme.alpha(AppTheme.primary, 0.14) : "transparent"
                    border.width: row.activeFocus ? 2 : 0
                    border.color: AppTheme.alpha(AppTheme.primary, 0.7)
                }

                Rectangle {
                    id: dot
                    visible: row.modelData.color !== undefined
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 9
                    color: row.modelData.color !== undefined ? row.modelData.color : "transparent"
                }

                Text {
                    anchors.left: dot.visible ? dot.right : parent.left
                    anchors.leftMargin: 14
                    anchors.right: check.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    color: row.selected ? AppTheme.primaryForeground : AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: row.selected ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                }

                SymbolIcon {
                    id: check
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    visible: row.selected
                    name: "check_circle"
                    fill: 1
                    color: AppTheme.primary
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet._choose(row.modelData.value)
                }
            }
        }
    }

    function _choose(value) {
        Haptics.lightImpact()
        chosen(value)
        close()
    }
}
