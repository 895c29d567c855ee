import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The back button (absent on the welcome step; the row makes room smoothly) and the main
// button, which shows a spinner and does nothing while the flow is being completed.
Item {
    id: bar

    property int step: 0
    property string label: ""
    property bool completing: false
    signal backRequested()
    signal nextRequested()

    implicitHeight: 88

    Item {
        id: backSlot
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: bar.step === 0 ? 0 : 52
        height: 52
        clip: true
        Behavior on width { NumberAnimation { duration: Motion.duration(250); easing.type: Easing.OutCubic } }

        Pressable {
            width: 52
            height: 52
            pressedScale: 0.92
            haptics: false
            honoursReduceEffects: true
            visible: bar.step !== 0
            Accessible.role: Accessible.Button
            Accessible.name: L10n.backLabel
            Accessible.onPressAction: bar.backRequested()

            Rectangle {
                objectName: "onboardingBack"
                anchors.fill: parent
                radius: 26
                color: AppTheme.surfaceContainer
                border.color: AppTheme.alpha(AppTheme.outline, 0.5)
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: "arrow_back"
                    color: AppTheme.textPrimary
                }
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.backRequested() }
        }
    }

    Pressable {
        id: main
        anchors.left: backSlot.right
        anchors.leftMargin: bar.step === 0 ? 0 : 12
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        height: 52
        pressedScale: 0.97
        haptics: false
        honoursReduceEffects: true
        Accessible.role: Accessible.Button
        Accessible.name: bar.label
        Accessible.onPressAction: if (!bar.completing) bar.nextRequested()

        Rectangle {
            objectName: "onboardingNext"
            anchors.fill: parent
            radius: 26
            color: AppTheme.primary
            Text {
                objectName: "onboardingNextLabel"
                anchors.centerIn: parent
                visible: !bar.completing
                text: bar.label
                color: AppTheme.onPrimary
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: bar.completing
                running: visible
                width: 24
                height: 24
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (!bar.completing) bar.nextRequested()
        }
    }
}
