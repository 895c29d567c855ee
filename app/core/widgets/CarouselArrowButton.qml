import QtQuick
import Velmora.Theme
import Velmora.Core

// A round arrow button over a row: 48 pixels with a 28-pixel chevron.
Item {
    id: button

    property bool forward: true
    property string accessibleName: ""
    signal clicked()

    width: 48
    height: 48
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.clicked()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.9
        haptics: true

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.alpha(AppTheme.surfaceContainer, 0.9)
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.outline, mouse.containsMouse ? 0.9 : 0.5)

            SymbolIcon {
                anchors.centerIn: parent
                width: 28
                height: 28
                name: button.forward ? "chevron_right" : "chevron_left"
                color: AppTheme.textPrimary
            }
        }

        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
