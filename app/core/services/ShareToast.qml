import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Services

// The confirmation of a share: the text is on the clipboard (Linux has no share sheet).
Rectangle {
    id: toast
    objectName: "shareToast"

    property string sharedTitle: ""
    readonly property bool showing: hideTimer.running

    width: Math.min(row.implicitWidth + 40, parent ? parent.width - 32 : 480)
    height: 44
    radius: 22
    color: AppTheme.surfaceElevated
    border.color: AppTheme.outline
    opacity: showing ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }

    Connections {
        target: AppShareService
        function onShared(title) {
            toast.sharedTitle = title
            hideTimer.restart()
        }
    }

    Timer { id: hideTimer; interval: 2500 }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        SymbolIcon {
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "content_copy"
            color: AppTheme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.copiedToClipboard
            color: AppTheme.textPrimary
            font.pixelSize: 14
        }
    }
}
