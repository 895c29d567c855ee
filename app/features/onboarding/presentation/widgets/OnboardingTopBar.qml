pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// Three progress dots for the steps after the welcome (the current one wide) and the skip
// control; invisible on the welcome step.
Item {
    id: bar
    objectName: "onboardingTopBar"

    property int step: 0
    property bool completing: false
    signal skipRequested()

    implicitHeight: 56
    opacity: step === 0 ? 0 : 1
    enabled: step !== 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }

    Row {
        objectName: "progressDots"
        anchors.centerIn: parent
        spacing: 6
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                objectName: "progressDot_" + index
                readonly property bool current: index === bar.step - 1
                readonly property bool reached: index <= bar.step - 1
                width: current ? 22 : 7
                height: 7
                radius: 3.5
                color: reached ? AppTheme.primary : AppTheme.alpha(AppTheme.textSecondary, 0.35)
                Behavior on width { NumberAnimation { duration: Motion.duration(250); easing.type: Easing.OutCubic } }
                Behavior on color { ColorAnimation { duration: Motion.duration(250) } }
            }
        }
    }

    Pressable {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: skip.implicitWidth + 24
        height: 40
        pressedScale: 0.94
        haptics: false
        honoursReduceEffects: true
        Accessible.role: Accessible.Button
        Accessible.name: L10n.skipLabel
        Accessible.onPressAction: if (!bar.completing) bar.skipRequested()

        Text {
            id: skip
            objectName: "skipButton"
            anchors.centerIn: parent
            text: L10n.skipLabel
            color: AppTheme.textSecondary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (!bar.completing) bar.skipRequested()
        }
    }
}
