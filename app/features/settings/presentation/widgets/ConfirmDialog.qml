import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core

// A yes-or-no question over a dimmed barrier: title, message, a plain cancel button and a
// filled confirm button (in `confirmColor`). Only the confirm button answers yes; cancelling
// or dismissing answers nothing.
Popup {
    id: dialog
    objectName: "confirmDialog"

    property string title: ""
    property string message: ""
    property string cancelText: ""
    property string confirmText: ""
    property color confirmColor: AppTheme.primary
    property color confirmForeground: AppTheme.onPrimary
    signal confirmed()

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width - 48, 420) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 24
    // Told like a sheet, so a message still showing from an earlier action rises above the question.
    onYChanged: if (opened) SheetLayout.sheetPlaced(dialog, y)
    onOpenedChanged: opened ? SheetLayout.sheetPlaced(dialog, y) : SheetLayout.sheetClosed(dialog)

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.duration(200) }
        NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: Motion.duration(200); easing.type: Easing.OutCubic }
    }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.duration(150) } }

    background: Rectangle {
        radius: 24
        color: AppTheme.surfaceElevated
        border.color: AppTheme.alpha(AppTheme.outline, 0.5)
    }

    contentItem: Column {
        width: dialog.availableWidth
        spacing: 12

        Text {
            objectName: "confirmTitle"
            width: parent.width
            text: dialog.title
            color: AppTheme.textPrimary
            font.pixelSize: 19
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            text: dialog.message
            color: AppTheme.textSecondary
            font.pixelSize: 14
            wrapMode: Text.WordWrap
        }

        Row {
            anchors.right: parent.right
            topPadding: 8
            spacing: 8

            ActionButton {
                objectName: "confirmCancel"
                kind: ActionButton.Plain
                text: dialog.cancelText
                onClicked: dialog.close()
            }
            ActionButton {
                objectName: "confirmAccept"
                text: dialog.confirmText
                fillColor: dialog.confirmColor
                contentColor: dialog.confirmForeground
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
