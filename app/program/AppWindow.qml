import QtQuick

// The application window: frameless (the title bar is our own), transparent, in the task
// bar. Start-up sizes, centres and shows it, then attaches the root into `content`.
Window {
    id: window
    objectName: "appWindow"

    readonly property alias content: content

    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"
    visible: false
    title: "Velmora"

    Item {
        id: content
        anchors.fill: parent
    }
}
