pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Library
import Velmora.LibraryStore

// Naming a new folder (playlist) and picking its icon: a preview, the name field (at most 30
// user-perceived characters, trimmed, blank refused), four suggested names, six icons and
// Create, which closes the sheet and sends PlaylistCreated. Each part enters after its own
// delay. Opened through FolderSheets.showCreatePlaylist.
ModalSheet {
    id: sheet
    objectName: "createPlaylistSheet"

    property LibraryBloc libraryBloc: null
    // Room under the content while no on-screen keyboard is up (the library screens ask for it).
    property bool extraBottomPadding: false
    property string iconName: "folder_rounded"
    readonly property string trimmedName: FolderName.trimmed(nameField.text)
    readonly property string _symbol: {
        for (const icon of FolderName.icons) {
            if (icon.name === sheet.iconName)
                return icon.symbol
        }
        return "folder"
    }

    // The window's height while no keyboard is up, to see whether it shrank for one.
    property real _heightWithoutKeyboard: 0
    // Qt 6.4's type information gives Qt.inputMethod as a plain QObject.
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable
    onKeyboardHeightChanged: if (keyboardHeight <= 0) _heightWithoutKeyboard = _available
    Component.onCompleted: _heightWithoutKeyboard = _available
    panelBottomPadding: tv ? 28 : SheetLayout.keyboardAwareBottom(keyboardHeight, _heightWithoutKeyboard, _available,
                                                                  extraBottomPadding, 0)

    function create() {
        if (!FolderName.creatable(nameField.text)) {
            Haptics.heavyImpact()
            return
        }
        Haptics.mediumImpact()
        const bloc = sheet.libraryBloc
        const title = sheet.trimmedName
        const icon = sheet.iconName
        sheet.close()
        if (bloc)
            bloc.createPlaylist(title, icon)
    }
    function useSuggestion(text) {
        Haptics.selectionClick()
        nameField.text = text
        nameField.cursorPosition = text.length
    }
    function chooseIcon(name) {
        if (name === sheet.iconName)
            return
        Haptics.selectionClick()
        sheet.iconName = name
    }

    // The name field takes the focus shortly after the sheet opens.
    Timer {
        interval: 350
        running: sheet.opened
        onTriggered: nameField.forceActiveFocus()
    }

    component Entrance: Reveal {
        width: parent ? parent.width : 0
        duration: 520
        distance: 0.12
        curve: Motion.panel
        honoursReduceEffects: true
    }

    Entrance {
        delay: 0
        height: 50

        Row {
            objectName: "folderPreview"
            anchors.fill: parent
            spacing: 14

            Rectangle {
                width: 50
                height: 50
                radius: 14
                color: AppTheme.iconTint

                SymbolIcon {
                    id: previewIcon
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    name: sheet._symbol
                    fill: 1
                    color: AppTheme.tintedIcon
                    onNameChanged: pop.restart()
                    NumberAnimation {
                        id: pop
                        target: previewIcon
                        property: "scale"
                        from: Motion.disableAnimations ? 1 : 0.6
                        to: 1
                        duration: Motion.duration(260)
                        easing.type: Easing.OutBack
                    }
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 64
                spacing: 2

                Text {
                    objectName: "previewName"
                    width: parent.width
                    text: sheet.trimmedName.length > 0 ? sheet.trimmedName : L10n.untitledFolder
                    color: sheet.trimmedName.length > 0 ? AppTheme.textPrimary : AppTheme.alpha(AppTheme.textSecondary, 0.7)
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Text {
                    text: L10n.msg.itemsCount(0)
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                }
            }
        }
    }

    Entrance {
        delay: 50
        height: 52

        TextField {
            id: nameField
            objectName: "folderNameField"
            anchors.fill: parent
            property string _kept: ""
            placeholderText: L10n.folderNameHint
            placeholderTextColor: AppTheme.alpha(AppTheme.textSecondary, 0.7)
            color: AppTheme.textPrimary
            font.pixelSize: 16
            leftPadding: 16
            rightPadding: counter.width + 28
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeyDone
            Accessible.name: L10n.folderNameHint
            RemoteFocus.focusable: sheet.tv
            RemoteFocus.highlight: false
            onAccepted: sheet.create()
            // At most the limit of user-perceived characters: a further one has no effect, a
            // paste is cut.
            onTextChanged: {
                const kept = FolderName.limited(_kept, text)
                if (kept !== text) {
                    const cursor = Math.min(cursorPosition, kept.length)
                    text = kept
                    cursorPosition = cursor
                }
                _kept = text
            }
            background: Rectangle {
                radius: 16
                color: AppTheme.alpha(AppTheme.surfaceElevated, 0.7)
                border.width: nameField.activeFocus ? 1.5 : 1
                border.color: nameField.activeFocus ? AppTheme.primary : AppTheme.outline
                Behavior on border.color { ColorAnimation { duration: Motion.duration(220) } }
            }

            Text {
                id: counter
                objectName: "folderNameCounter"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                readonly property int count: FolderName.length(nameField.text)
                text: count + "/" + FolderName.maxLength
                color: count >= FolderName.highlightFrom ? AppTheme.primary : AppTheme.alpha(AppTheme.textSecondary, 0.7)
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }

    Entrance {
        delay: 90
        height: 40

        Flickable {
            anchors.fill: parent
            contentWidth: suggestions.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: suggestions
                height: parent.height
                spacing: 8

                Repeater {
                    model: FolderName.suggestions

                    Pressable {
                        id: chip
                        required property string modelData
                        objectName: "suggestion_" + modelData
                        width: chipText.implicitWidth + 28
                        height: 36
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        pressedScale: 0.94
                        haptics: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.onPressAction: sheet.useSuggestion(chip.modelData)
                        RemoteFocus.focusable: sheet.tv
                        RemoteFocus.onActivated: sheet.useSuggestion(chip.modelData)

                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: AppTheme.alpha(AppTheme.textPrimary, 0.07)
                            border.width: 1
                            border.color: AppTheme.alpha(AppTheme.outline, 0.6)

                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                text: chip.modelData
                                color: AppTheme.textPrimary
                                font.pixelSize: 13
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheet.useSuggestion(chip.modelData)
                        }
                    }
                }
            }
        }
    }

    Entrance {
        delay: 130
        height: 24 + 10 + 84

        Text {
            id: chooseLabel
            text: L10n.chooseIcon
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Flickable {
            y: chooseLabel.height + 10
            width: parent.width
            height: 84
            contentWidth: icons.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: icons
                height: parent.height
                spacing: 10

                Repeater {
                    model: FolderName.icons

                    Pressable {
                        id: tile
                        required property var modelData
                        readonly property bool chosen: modelData.name === sheet.iconName
                        objectName: "iconTile_" + modelData.name
                        width: 72
                        height: 80
                        pressedScale: 0.93
                        haptics: false
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.label
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Accessible.onPressAction: sheet.chooseIcon(tile.modelData.name)
                        RemoteFocus.focusable: sheet.tv
                        RemoteFocus.onActivated: sheet.chooseIcon(tile.modelData.name)

                        Rectangle {
                            anchors.fill: parent
                            radius: 18
                            color: tile.chosen ? AppTheme.primary : AppTheme.alpha(AppTheme.textPrimary, 0.06)
                            border.width: tile.chosen ? 0 : 1
                            border.color: AppTheme.alpha(AppTheme.outline, 0.5)
                            Behavior on color { ColorAnimation { duration: Motion.duration(240) } }

                            SymbolIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 14
                                width: 28
                                height: 28
                                name: tile.modelData.symbol
                                fill: tile.chosen ? 1 : 0
                                color: tile.chosen ? AppTheme.onPrimary : AppTheme.textPrimary
                                scale: tile.chosen ? 1.12 : 1
                                Behavior on scale { NumberAnimation { duration: Motion.duration(280); easing.type: Easing.OutBack } }
                            }

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 10
                                text: tile.modelData.label
                                color: tile.chosen ? AppTheme.onPrimary : AppTheme.textSecondary
                                font.pixelSize: 12
                                font.weight: tile.chosen ? Font.Bold : Font.Normal
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheet.chooseIcon(tile.modelData.name)
                        }
                    }
                }
            }
        }
    }

    Entrance {
        delay: 170
        height: 52

        ActionButton {
            objectName: "createFolderButton"
            anchors.fill: parent
            kind: ActionButton.Filled
            icon: "create_new_folder"
            text: L10n.createFolder
            dimmed: sheet.trimmedName.length === 0
            pressedScale: 0.97
            onClicked: sheet.create()
        }
    }
}
