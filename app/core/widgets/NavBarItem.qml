import QtQuick
import Velmora.Theme
import Velmora.Core
import "ColorMix.js" as ColorMix

// One destination of the floating bar: icon, and the label beside it while selected.
Item {
    id: item

    required property var navItem
    property bool isSelected: false
    property bool disableAnimations: Motion.disableAnimations
    readonly property string label: NavDestinations.labels[navItem.index]
    signal tapped()

    objectName: "navBarItem_" + navItem.index
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isSelected

    property real progress: isSelected ? 1 : 0
    Behavior on progress {
        NumberAnimation { duration: item.disableAnimations ? 0 : 260; easing.type: Easing.Bezier; easing.bezierCurve: Motion.easeOutCubic }
    }
    readonly property color idleColor: AppTheme.alpha(AppTheme.textSecondary, 0.8)
    readonly property color tint: ColorMix.mix(idleColor, AppTheme.primaryForeground, progress)

    Pressable {
        anchors.fill: parent
        pressedScale: 0.9
        haptics: true

        MouseArea {
            anchors.fill: parent
            onClicked: item.tapped()
        }

        Row {
            anchors.centerIn: parent
            spacing: 6 * labelBox.widthFactor

            SymbolIcon {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                name: item.isSelected ? item.navItem.selectedIcon : item.navItem.icon
                fill: item.progress
                color: item.tint
                scale: item.isSelected ? 1.12 : 1.0
                Behavior on scale {
                    NumberAnimation { duration: item.disableAnimations ? 0 : 380; easing.type: Easing.Bezier; easing.bezierCurve: Motion.easeOutBack }
                }
            }

            Item {
                id: labelBox
                property real widthFactor: item.isSelected ? 1 : 0
                Behavior on widthFactor {
                    NumberAnimation { duration: item.disableAnimations ? 0 : 260; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
                }
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(labelText.implicitWidth, item.width - 40) * widthFactor
                height: labelText.implicitHeight
                clip: true

                Text {
                    id: labelText
                    text: item.label
                    color: item.isSelected ? AppTheme.primaryForeground : item.idleColor
                    font.pixelSize: 13
                    font.bold: true
                    elide: Text.ElideNone
                    maximumLineCount: 1
                    opacity: item.isSelected ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: item.disableAnimations ? 0 : 220; easing.type: Easing.Bezier; easing.bezierCurve: Motion.easeOut }
                    }
                }
            }
        }
    }
}
