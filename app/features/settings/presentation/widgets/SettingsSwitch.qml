import QtQuick
import Velmora.Theme
import Velmora.Core

// The settings switch: a 50 x 30 track with a 22 px thumb, filled with the accent and the thumb
// at the end when on. It shows `checked` and asks for the opposite through `toggled`; the
// owner decides (the stored value comes back through `checked`). Without `interactive` it
// takes no taps (the tile around it does), and without a label it is left out of the
// accessibility tree.
Item {
    id: control

    property bool checked: false
    property bool interactive: true
    property string accessibleName: ""
    signal toggled(bool value)

    implicitWidth: 50
    implicitHeight: 30
    activeFocusOnTab: interactive

    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.ignored: accessibleName.length === 0
    Accessible.onToggleAction: if (interactive) control.toggled(!control.checked)
    Accessible.onPressAction: if (interactive) control.toggled(!control.checked)
    Keys.onSpacePressed: if (interactive) control.toggled(!control.checked)

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: control.checked ? AppTheme.primary : AppTheme.alpha(AppTheme.textSecondary, 0.28)
        border.width: control.activeFocus ? 2 : 0
        border.color: AppTheme.textPrimary
        Behavior on color { ColorAnimation { duration: Motion.duration(200) } }

        Rectangle {
            width: 22
            height: 22
            radius: 11
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - 4 : 4
            color: control.checked ? AppTheme.onPrimary : "white"
            Behavior on x {
                NumberAnimation {
                    duration: Motion.duration(280)
                    easing.type: Easing.Bezier
                    easing.bezierCurve: Motion.easeOutBack
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: control.interactive
        cursorShape: Qt.PointingHandCursor
        onClicked: control.toggled(!control.checked)
    }
}
