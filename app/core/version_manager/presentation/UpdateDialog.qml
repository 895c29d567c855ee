import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Theme
import Velmora.Core
import Velmora.VersionManager
import Velmora.L10n

// The update dialog: over the whole window, fades in and scales up. A forced update has no
// "Later" and cannot be dismissed by the barrier or the back key.
ModalDialog {
    id: dialog
    objectName: "updateDialog"

    property AppUpdateController controller
    readonly property bool forced: controller ? controller.promptForced : false
    readonly property VersionBloc bloc: controller ? controller.bloc : null

    closePolicy: forced ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    maxWidth: 400
    panelColor: AppTheme.surfaceElevated
    barrierName: "Update Dialog"
    transformOrigin: Item.Center

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.duration(300) }
            NumberAnimation {
                property: "scale"; from: 0.85; to: 1; duration: Motion.duration(300)
                easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
            }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.duration(300) }
            NumberAnimation {
                property: "scale"; from: 1; to: 0.85; duration: Motion.duration(300)
                easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
            }
        }
    }

    // A button of the dialog: its text in its own colour and weight.
    component DialogButton: Button {
        id: button
        property color labelColor
        property int labelWeight: Font.Normal
        contentItem: Label {
            text: button.text; color: button.labelColor; font.weight: button.labelWeight
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 16
        focus: true
        // The back action closes it unless forced; never reaches the page below.
        Keys.onEscapePressed: (event) => { event.accepted = true; if (!dialog.forced) dialog.close() }
        Keys.onBackPressed: (event) => { event.accepted = true; if (!dialog.forced) dialog.close() }

        RowLayout {
            spacing: 14
            Rectangle {
                width: 48; height: 48; radius: 24
                color: AppTheme.iconTint
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 26; height: 26
                    name: "system_update_alt"
                    color: AppTheme.tintedIcon
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "updateDialogTitle"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: dialog.forced ? L10n.updateRequired : "New Update Available"
                    color: AppTheme.textPrimary
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "updateDialogSubtitle"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: L10n.msg.versionReady(dialog.controller ? dialog.controller.promptVersion : "")
                    color: AppTheme.primary
                    font.pixelSize: 13
                }
            }
        }

        Label {
            objectName: "updateDialogBody"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: dialog.controller && dialog.controller.promptNotes.length > 0
                  ? dialog.controller.promptNotes
                  : "A new version of Velmora is available with performance improvements and bug fixes."
            color: AppTheme.textSecondary
            font.pixelSize: 14
        }

        Label {
            objectName: "updateDialogError"
            Layout.fillWidth: true
            visible: dialog.bloc !== null && dialog.bloc.stateName === "error"
            wrapMode: Text.WordWrap
            text: dialog.bloc ? CatalogueText.byKey(dialog.bloc.errorKey, L10n.updateServerBadAnswer) : ""
            color: "#E5484D"
            font.pixelSize: 13
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DialogButton {
                objectName: "updateLaterButton"
                visible: !dialog.forced
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Later"
                labelColor: AppTheme.textPrimary
                onClicked: dialog.close()
                background: Rectangle { radius: 22; color: "transparent"; border.color: AppTheme.outline }
            }
            DialogButton {
                objectName: "updateNowButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                text: "Update Now"
                labelColor: AppTheme.onPrimary
                labelWeight: Font.DemiBold
                onClicked: dialog.controller.openDownloadPage()
                background: Rectangle { radius: 22; color: AppTheme.primary }
            }
        }
    }
}
