pragma ComponentBehavior: Bound

import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Search

// The on-screen keyboard of the TV search: three centred rows of the letter or the symbol
// layout, then the layout switch, SPACE, backspace and CLEAR. Every key but the switch hands
// its code to `keyPressed`; the switch only redraws the rows. Left and right stay in a row, past
// its right end focus leaves for what lies to the right; up and down never leave the keys.
RemoteFocusRegion {
    id: keyboard

    // Kept by the screen, so a rebuilt keyboard keeps its layout.
    property bool showSymbols: false
    readonly property real keyWidth: (width - 9 * spacing) / 10
    readonly property real spacing: 6
    signal keyPressed(string code)
    signal symbolsToggled()

    // Focus back on the key that had it last, else on the first one.
    function takeFocus() {
        const key = keyboard.lastFocused ? keyboard.lastFocused : keyboard._firstKey
        if (key)
            key.forceActiveFocus()
    }
    property Item _firstKey: null

    objectName: "tvOnScreenKeyboard"
    regionId: "tv_keyboard_region"
    enterRule: RemoteFocusRegion.Restore
    horizontalEdge: RemoteFocusRegion.Leave
    verticalEdge: RemoteFocusRegion.Stop
    inLine: true
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: keyboard.width
        spacing: keyboard.spacing

        Repeater {
            model: TvKeyboard.rows(keyboard.showSymbols)

            Row {
                id: keyRow
                required property var modelData
                required property int index
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: keyboard.spacing

                Repeater {
                    model: keyRow.modelData

                    TvKeyboardKey {
                        id: characterKey
                        required property string modelData
                        required property int index
                        width: keyboard.keyWidth
                        label: modelData
                        onChosen: keyboard.keyPressed(modelData)
                        Component.onCompleted: if (keyRow.index === 0 && index === 0) keyboard._firstKey = characterKey
                    }
                }
            }
        }

        Row {
            objectName: "tvKeyboardActions"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: keyboard.spacing

            TvKeyboardKey {
                objectName: "tvKeyToggle"
                width: keyboard.keyWidth * 2 + keyboard.spacing
                label: TvKeyboard.toggleLabel(keyboard.showSymbols)
                accessibleName: keyboard.showSymbols ? L10n.keyboardLetters : L10n.keyboardSymbols
                onChosen: keyboard.symbolsToggled()
            }
            TvKeyboardKey {
                objectName: "tvKeySpace"
                width: keyboard.keyWidth * 4 + keyboard.spacing * 3
                label: TvKeyboard.space
                accessibleName: L10n.keySpace
                onChosen: keyboard.keyPressed(TvKeyboard.space)
            }
            TvKeyboardKey {
                objectName: "tvKeyBackspace"
                width: keyboard.keyWidth * 2 + keyboard.spacing
                icon: "backspace"
                accessibleName: L10n.backspaceKey
                onChosen: keyboard.keyPressed(TvKeyboard.backspace)
            }
            TvKeyboardKey {
                objectName: "tvKeyClear"
                width: keyboard.keyWidth * 2 + keyboard.spacing
                label: TvKeyboard.clear
                accessibleName: L10n.keyClear
                onChosen: keyboard.keyPressed(TvKeyboard.clear)
            }
        }
    }
}
