import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The mobile history's bar in selection mode: "Cancel", the count of picked records and a red
// "Delete", faded and disabled while nothing is picked.
Rectangle {
    id: bar

    property int count: 0
    signal cancelRequested()
    signal deleteRequested()

    objectName: "selectionBar"
    color: AppTheme.surfaceContainer

    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.alpha(AppTheme.outline, 0.6)
    }

    ActionButton {
        objectName: "selectionCancel"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        kind: ActionButton.Plain
        text: L10n.cancel
        onClicked: bar.cancelRequested()
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Text {
            objectName: "selectionCount"
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.msg.selectedCount(bar.count)
            color: AppTheme.textSecondary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }

        ActionButton {
            objectName: "selectionDelete"
            anchors.verticalCenter: parent.verticalCenter
            enabled: bar.count > 0
            kind: ActionButton.Filled
            icon: "delete"
            text: L10n.delete_
            fillColor: "#FF5252"
            contentColor: "white"
            onClicked: bar.deleteRequested()
        }
    }
}
