import QtQuick
import Velmora.Theme
import Velmora.Core

// A small square window button that brightens under the pointer.
Item {
    id: button

    property string icon
    property bool isClose: false
    property real iconSize: 14
    readonly property bool _isHovered: mouse.containsMouse
    signal pressed()

    width: 46
    height: 40

    Rectangle {
        anchors.fill: parent
        color: button._isHovered ? (button.isClose ? "#E5483D" : AppTheme.alpha(AppTheme.textPrimary, 0.10)) : "transparent"
        Behavior on color { ColorAnimation { duration: Motion.disableAnimations ? 0 : 120 } }
    }

    SymbolIcon {
        anchors.centerIn: parent
        width: button.iconSize
        height: button.iconSize
        name: button.icon
        color: button._isHovered ? (button.isClose ? "white" : AppTheme.textPrimary) : AppTheme.textSecondary
        Behavior on color { ColorAnimation { duration: Motion.disableAnimations ? 0 : 120 } }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.pressed()
    }
}
