pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Settings

// The preferred audio language: one row per choice, the stored one checked (it follows
// SettingsBloc). A tap stores the choice and closes.
ModalSheet {
    id: sheet
    objectName: "audioLanguageSheet"

    property SettingsBloc settingsBloc: null
    // {value, label} in their order.
    property var choices: []
    readonly property string current: settingsBloc ? settingsBloc.preferredAudioLanguage : ""

    contentSpacing: 6

    Text {
        width: parent.width
        bottomPadding: 6
        text: L10n.preferredAudioLanguage
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    Repeater {
        model: sheet.choices
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            readonly property bool selected: modelData.value === sheet.current
            objectName: "audio_" + index
            width: parent ? parent.width : 0
            height: 50

            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: sheet._choose(modelData.value)

            Pressable {
                anchors.fill: parent
                pressedScale: 0.98
                haptics: false
                honoursReduceEffects: true
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: row.selected ? AppTheme.alpha(AppTheme.primary, 0.14) : "transparent"
                }
                Text {
                    x: 16
                    width: parent.width - 60
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    color: row.selected ? AppTheme.primaryForeground : AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: row.selected ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                }
                SymbolIcon {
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
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet._choose(row.modelData.value) }
            }
        }
    }

    function _choose(value) {
        Haptics.selectionClick()
        if (settingsBloc)
            settingsBloc.changePreferredAudioLanguage(value)
        close()
    }
}
