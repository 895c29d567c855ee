import QtQuick
import Velmora.Player

// The red notice of a player (a source that took too long, a lookup error): shown for 4 s each
// time the core has one, over the picture and the controls.
Rectangle {
    id: bar
    objectName: "playerNotice"

    required property PlayerCore core
    property real maximumWidth: 600

    width: Math.min(noticeText.implicitWidth + 32, maximumWidth)
    height: noticeText.implicitHeight + 24
    radius: 8
    color: "#C62828"
    visible: false

    Text {
        id: noticeText
        anchors.centerIn: parent
        width: bar.width - 32
        text: bar.core.notice
        color: "white"
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Timer {
        id: hide
        interval: 4000
        onTriggered: bar.visible = false
    }
    Connections {
        target: bar.core
        function onNoticeChanged() {
            bar.visible = bar.core.notice !== ""
            hide.restart()
        }
    }
}
