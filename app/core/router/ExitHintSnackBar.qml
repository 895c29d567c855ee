import QtQuick
import Velmora.Router

// The floating hint after the first back press on the home tab, shown for 2 seconds.
Rectangle {
    id: hint
    objectName: "exitHint"

    property string message: ""
    readonly property bool shown: hideTimer.running

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 32
    width: label.implicitWidth + 48
    height: 48
    radius: 12
    color: "#323232"
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Text {
        id: label
        anchors.centerIn: parent
        text: hint.message
        color: "white"
        font.pixelSize: 15
    }

    Timer { id: hideTimer; interval: 2000 }

    Connections {
        target: Router
        function onExitHintRequested(message) {
            hint.message = message
            hideTimer.restart()
        }
    }
}
