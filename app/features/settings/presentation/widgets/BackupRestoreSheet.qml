import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Settings
import Velmora.Library
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.SettingsScreens

// Export a backup, or pick one, preview it and restore it by merging or overwriting (which
// asks first). Each outcome is one message on the screen below; a success closes the sheet.
ModalSheet {
    id: sheet
    objectName: "backupSheet"

    property SnackBar snackBar: null
    property LibraryBloc libraryBloc: null
    property WatchlistBloc watchlistBloc: null
    property SettingsBloc settingsBloc: null
    readonly property alias model: model
    readonly property color warning: "#FF5252"

    BackupSheetModel {
        id: model
        libraryBloc: sheet.libraryBloc
        watchlistBloc: sheet.watchlistBloc
        settingsBloc: sheet.settingsBloc
        onToast: message => {
            if (sheet.snackBar)
                sheet.snackBar.show(message)
        }
        onCloseRequested: sheet.close()
        onOverwriteConfirmationRequested: confirm.open()
    }

    // The desktop's own file dialog (the portal's where there is one), opened where exports go.
    FileDialog {
        id: picker
        objectName: "backupFilePicker"
        fileMode: FileDialog.OpenFile
        currentFolder: model.exportFolder
        nameFilters: ["JSON (*.json)"]
        onAccepted: model.filePicked(selectedFile)
        onRejected: model.filePicked("")
    }

    function pickFile() {
        model.beginPick()
        picker.open()
    }

    Text {
        objectName: "backupTitle"
        width: parent.width
        text: model.title
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    // Busy: a spinner above what is running.
    Column {
        objectName: "backupBusy"
        width: parent.width
        visible: model.busy !== "none"
        spacing: 12
        topPadding: 12
        bottomPadding: 12
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
            width: 32
            height: 32
        }
        Text {
            objectName: "backupBusyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: model.busyText
            color: AppTheme.textSecondary
            font.pixelSize: 14
        }
    }

    // Idle: the two actions.
    Column {
        objectName: "backupIdle"
        width: parent.width
        visible: model.busy === "none" && model.phase === "idle"
        spacing: 10
        BackupOptionRow {
            objectName: "exportRow"
            icon: "upload"
            title: L10n.backUpMyData
            subtitle: L10n.backUpMyDataSubtitle
            onTapped: model.exportBackup()
        }
        BackupOptionRow {
            objectName: "restoreRow"
            icon: "download"
            title: L10n.restoreFromBackup
            subtitle: L10n.restoreFromBackupSubtitle
            onTapped: sheet.pickFile()
        }
    }

    // Preview: what the file holds, the two modes and the restore button.
    Column {
        objectName: "backupPreview"
        width: parent.width
        visible: model.busy === "none" && model.phase === "preview"
        spacing: 10

        Rectangle {
            width: parent.width
            implicitHeight: summary.implicitHeight + 28
            radius: 18
            color: AppTheme.alpha(AppTheme.textPrimary, 0.05)
            SymbolIcon {
                id: documentIcon
                x: 14
                y: 14
                width: 26
                height: 26
                name: "description"
                color: AppTheme.primary
            }
            Column {
                id: summary
                anchors.left: documentIcon.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 14
                y: 14
                spacing: 4
                Text {
                    objectName: "backupCounts"
                    width: parent.width
                    text: model.countsLine
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "backupSkipped"
                    width: parent.width
                    visible: text !== ""
                    text: model.skippedLine
                    color: sheet.warning
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "backupDetails"
                    width: parent.width
                    text: model.detailsLine
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        BackupModeCard {
            objectName: "mergeCard"
            icon: "merge"
            title: L10n.mergeWithCurrentData
            subtitle: L10n.mergeWithCurrentDataSubtitle
            selected: model.mode === "merge"
            onTapped: model.selectMode("merge")
        }
        BackupModeCard {
            objectName: "overwriteCard"
            icon: "restart_alt"
            title: L10n.overwriteCurrentData
            subtitle: L10n.overwriteCurrentDataSubtitle
            tint: sheet.warning
            selected: model.mode === "overwrite"
            onTapped: model.selectMode("overwrite")
        }
        ActionButton {
            objectName: "restoreButton"
            width: parent.width
            text: model.restoreLabel
            fillColor: model.mode === "overwrite" ? sheet.warning : AppTheme.primary
            contentColor: model.mode === "overwrite" ? "white" : AppTheme.onPrimary
            onClicked: model.restore()
        }
        ActionButton {
            objectName: "chooseAnotherButton"
            anchors.horizontalCenter: parent.horizontalCenter
            kind: ActionButton.Plain
            text: L10n.chooseAnotherFile
            onClicked: model.chooseAnotherFile()
        }
    }

    ConfirmDialog {
        id: confirm
        title: L10n.replaceYourData
        message: model.overwriteQuestion
        cancelText: L10n.cancel
        confirmText: L10n.replace
        onConfirmed: {
            if (sheet.opened)
                model.confirmOverwrite()
        }
    }
}
