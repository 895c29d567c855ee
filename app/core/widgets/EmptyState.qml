import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The empty view screens configure: a glyph (on a faint disc with `disc`), a heading, a line of
// explanation and, when `actionText` is given, one button. Centred, at most `maxWidth` wide.
Item {
    id: view

    property string icon: "inbox"
    property string title: L10n.nothingToShowYet
    property string message: ""
    property string actionText: ""
    property string actionIcon: ""
    property real maxWidth: 380
    property real iconSize: 56
    property bool disc: false
    signal actionRequested()

    objectName: "emptyState"
    implicitWidth: maxWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(view.width - 32, view.maxWidth)
        spacing: 12

        Rectangle {
            objectName: "emptyStateDisc"
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property real side: view.disc ? Math.round(view.iconSize * 1.7) : view.iconSize
            width: side
            height: side
            radius: side / 2
            visible: view.icon.length > 0
            color: view.disc ? AppTheme.alpha(AppTheme.textSecondary, 0.12) : "transparent"

            SymbolIcon {
                anchors.centerIn: parent
                width: view.iconSize
                height: view.iconSize
                name: view.icon
                color: AppTheme.alpha(AppTheme.textSecondary, 0.8)
            }
        }

        Text {
            objectName: "emptyStateTitle"
            width: parent.width
            visible: text.length > 0
            text: view.title
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Text {
            objectName: "emptyStateMessage"
            width: parent.width
            visible: text.length > 0
            text: view.message
            color: AppTheme.textSecondary
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        ActionButton {
            objectName: "emptyStateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.actionText.length > 0
            kind: ActionButton.Tonal
            text: view.actionText
            icon: view.actionIcon
            onClicked: view.actionRequested()
        }
    }
}
