import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The error view screens configure: a glyph, a heading, the message (at most three lines,
// nothing when empty), a retry button, when `secondaryText` is given a plain second action
// under it, and when `hint` is given a hint box at the end. In a TV session the retry button
// is a remote-control focusable item that takes focus when shown.
Item {
    id: view

    property string icon: "cloud_off"
    property string title: ""
    property string message: ""
    property string retryText: L10n.tryAgain
    property string hint: ""
    property string hintIcon: "schedule"
    property string secondaryText: ""
    property string secondaryIcon: ""
    property real maxWidth: 380
    readonly property Item retryButton: retry
    signal retryRequested()
    signal secondaryRequested()

    objectName: "errorState"
    implicitWidth: maxWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(view.width - 32, view.maxWidth)
        spacing: 12

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            visible: view.icon.length > 0
            name: view.icon
            color: AppTheme.alpha(AppTheme.textSecondary, 0.8)
        }

        Text {
            objectName: "errorStateTitle"
            width: parent.width
            visible: text.length > 0
            text: view.title
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Text {
            objectName: "errorStateMessage"
            width: parent.width
            visible: text.length > 0
            text: view.message
            color: AppTheme.textSecondary
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Item { width: 1; height: 4 }

        ActionButton {
            id: retry
            objectName: "errorStateRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            kind: ActionButton.Filled
            text: view.retryText
            icon: "refresh"
            RemoteFocus.autofocus: tv
            onClicked: {
                Haptics.lightImpact()
                view.retryRequested()
            }
        }

        ActionButton {
            objectName: "errorStateSecondary"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.secondaryText.length > 0
            kind: ActionButton.Plain
            text: view.secondaryText
            icon: view.secondaryIcon
            onClicked: view.secondaryRequested()
        }

        Rectangle {
            objectName: "errorStateHint"
            width: parent.width
            height: hintRow.implicitHeight + 24
            visible: view.hint.length > 0
            radius: 14
            color: AppTheme.alpha(AppTheme.surfaceContainer, 0.8)
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.outline, 0.5)

            Row {
                id: hintRow
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 10

                SymbolIcon {
                    width: 20
                    height: 20
                    name: view.hintIcon
                    color: AppTheme.primary
                }

                Text {
                    width: parent.width - 30
                    text: view.hint
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
