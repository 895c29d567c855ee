import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core

// The floating message at the bottom of the window: rounded, above every page and sheet (and
// lifted above the top of an open sheet, so it covers none of its rows), shown for `duration`
// ms. A new message replaces the one showing. It takes no focus and no input, so the screen
// below stays usable.
Popup {
    id: bar
    objectName: "snackBar"

    property string text: ""
    property string icon: ""
    property int duration: 4000
    property real distanceFromBottom: 24
    readonly property bool shown: opened && hideTimer.running

    function show(message, glyph) {
        text = message
        icon = glyph || ""
        hideTimer.restart()
        open()
    }
    function hide() {
        hideTimer.stop()
        close()
    }

    parent: Overlay.overlay
    z: 1000
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    readonly property real _iconSpace: icon.length > 0 ? 30 : 0
    width: Math.min(label.implicitWidth + _iconSpace + 36, (parent ? parent.width : 480) - 32)
    height: Math.max(48, label.implicitHeight + 24)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? SheetLayout.messageY(parent.height - height - distanceFromBottom, height, SheetLayout.openSheetTop, 16) : 0

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.duration(150) } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.duration(150) } }

    background: Rectangle {
        radius: 12
        color: AppTheme.isDark ? "#323232" : "#2b2b2b"
        border.color: AppTheme.alpha(AppTheme.outline, 0.4)
    }

    // The popup's one child (its content item).
    Item {
        anchors.fill: parent
        Accessible.role: Accessible.AlertMessage
        Accessible.name: bar.text

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 18
            spacing: 10

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: bar.icon.length > 0
                name: bar.icon
                color: AppTheme.primary
            }

            Text {
                id: label
                objectName: "snackBarText"
                anchors.verticalCenter: parent.verticalCenter
                width: bar.width - 36 - bar._iconSpace
                text: bar.text
                color: "white"
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }

    Timer {
        id: hideTimer
        interval: bar.duration
        onTriggered: bar.close()
    }
}
