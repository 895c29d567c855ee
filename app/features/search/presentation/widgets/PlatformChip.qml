import QtQuick
import Velmora.Theme
import Velmora.Core

// A streaming platform in the explore content: a chip on the mobile landing, a larger card on
// the desktop search.
Pressable {
    id: chip

    property string name: ""
    property bool desktop: false
    signal tapped()

    objectName: "platform_" + name
    width: label.implicitWidth + (desktop ? 48 : 32)
    height: desktop ? 64 : 40
    pressedScale: 0.95
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: chip.tapped()

    Rectangle {
        anchors.fill: parent
        radius: chip.desktop ? 16 : height / 2
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: hover.hovered ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.alpha(AppTheme.outline, 0.4)
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.name
        color: AppTheme.textPrimary
        font.pixelSize: chip.desktop ? 16 : 14
        font.weight: Font.DemiBold
    }
    MouseArea {
        id: hover
        readonly property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            Haptics.lightImpact()
            chip.tapped()
        }
    }
}
