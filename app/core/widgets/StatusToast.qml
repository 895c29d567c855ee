import QtQuick
import Velmora.Theme
import Velmora.Core

// A short notice floating at the bottom of a screen (a change that could not be saved): an
// icon and one line, for four seconds after `show(text)`.
Rectangle {
    id: toast

    property string text: ""
    property string icon: "error"
    property int duration: 4000
    readonly property bool showing: hideTimer.running

    function show(message) {
        toast.text = message
        hideTimer.restart()
    }

    objectName: "statusToast"
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 32
    width: Math.min(row.implicitWidth + 40, parent ? parent.width - 32 : 480)
    height: Math.max(44, row.implicitHeight + 20)
    radius: 22
    z: 50
    color: AppTheme.surfaceElevated
    border.color: AppTheme.alpha("#FF5252", 0.6)
    opacity: showing ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Timer { id: hideTimer; interval: toast.duration }

    Row {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.width - 40)
        spacing: 10

        SymbolIcon {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            name: toast.icon
            color: "#FF5252"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, toast.width - 70)
            text: toast.text
            color: AppTheme.textPrimary
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
