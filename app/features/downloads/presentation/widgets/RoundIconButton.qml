import QtQuick
import Velmora.Theme
import Velmora.Core

// A round button with one glyph (play, delete, sort) that springs when pressed and takes the
// keyboard (Tab, then Return or Space).
Pressable {
    id: button

    property string icon: ""
    property color iconColor: AppTheme.textPrimary
    property color fillColor: AppTheme.alpha(AppTheme.textSecondary, 0.12)
    property string accessibleName: ""
    property real diameter: 38
    signal tapped()

    width: diameter
    height: diameter
    pressedScale: 0.9
    haptics: false
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.tapped()
    Keys.onReturnPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.fillColor
        border.width: button.activeFocus ? 2 : 0
        border.color: AppTheme.textPrimary
        SymbolIcon {
            anchors.centerIn: parent
            width: button.diameter * 0.5
            height: width
            name: button.icon
            color: button.iconColor
        }
        // Takes the press, so a row under the button does not take the tap as well; on a child,
        // where the press feedback still sees it.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: button.tapped()
        }
    }
}
