import QtQuick

// The application window: frameless (the title bar is our own), transparent, in the task
// bar. Start-up sizes, centres and shows it, then attaches the root into `content`.
Window {
    id: window
    objectName: "appWindow"

    readonly property alias content: content
    // Set by start-up before the root is there: {text, hint} while it waits for the system
    // keyring, {text, close} when the keyring is missing or refused (closing the window then
    // ends the program).
    property var keyringNotice: null
    property var keyringFailure: null

    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"
    visible: false
    title: "Velmora"

    Item {
        id: content
        anchors.fill: parent
    }

    // Plain text over the (still empty) content: built with the window, drawn only when set.
    Rectangle {
        id: view
        objectName: "keyringView"
        readonly property var shown: window.keyringFailure || window.keyringNotice
        anchors.fill: parent
        visible: !!shown
        enabled: visible
        color: "#101014"
        focus: visible
        Keys.onPressed: event => {
            if (!!window.keyringFailure && [Qt.Key_Escape, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space].includes(event.key)) {
                event.accepted = true
                window.close()
            }
        }

        // Made only once shown: its text would otherwise read the font list on the UI thread
        // before the first frame, while a worker reads it. The component uses this file's ids,
        // which the linter of Qt 6.4 does not follow into a component (bound components cannot
        // be loaded by a Loader in Qt 6.4).
        // qmllint disable unqualified
        Loader {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80, 620)
            active: view.visible
            sourceComponent: Column {
                spacing: 16
                Text {
                    objectName: "keyringText"
                    width: parent.width
                    text: view.shown ? view.shown.text : ""
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "keyringHint"
                    width: parent.width
                    visible: text !== ""
                    text: view.shown && view.shown.hint ? view.shown.hint : ""
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
                Rectangle {
                    objectName: "keyringCloseButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !!window.keyringFailure
                    width: closeText.implicitWidth + 48
                    height: 42
                    radius: 21
                    color: closeArea.containsMouse ? Qt.rgba(1, 1, 1, 0.85) : "white"
                    Accessible.role: Accessible.Button
                    Accessible.name: closeText.text
                    Text {
                        id: closeText
                        anchors.centerIn: parent
                        text: window.keyringFailure ? window.keyringFailure.close : ""
                        color: "black"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: window.close()
                    }
                }
            }
        }
    }
}
