import QtQuick
import QtQuick.Window
import Velmora.Theme
import Velmora.Core

// The window's own title bar: drag to move through the window system, double click to
// maximise or restore, and the window buttons the desktop's layout asks for.
Rectangle {
    id: titleBar

    objectName: "customDesktopTitleBar"
    implicitHeight: 40
    height: 40
    color: AppTheme.background

    function toggleMaximized() {
        const w = titleBar.Window.window
        if (!w)
            return
        if (w.visibility === Window.Maximized)
            w.showNormal()
        else
            w.showMaximized()
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        property point pressPoint
        property bool moving: false
        onPressed: (mouse) => { pressPoint = Qt.point(mouse.x, mouse.y); moving = false }
        onPositionChanged: (mouse) => {
            if (!pressed || moving)
                return
            const dx = mouse.x - pressPoint.x, dy = mouse.y - pressPoint.y
            if (Math.sqrt(dx * dx + dy * dy) >= Qt.styleHints.startDragDistance && titleBar.Window.window) {
                moving = true
                titleBar.Window.window.startSystemMove()
            }
        }
        onReleased: moving = false
        onDoubleClicked: titleBar.toggleMaximized()
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "Velmora"
        color: AppTheme.textPrimary
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    CustomWindowButtons {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        showMinMax: WindowControlsService.showMinMax
        onToggleMaximized: titleBar.toggleMaximized()
    }
}
