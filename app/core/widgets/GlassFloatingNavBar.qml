pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The floating capsule of the narrow layout: five slots, the selected item two of them, a
// pill under the selected item. Paints in its own layer over the branch it blurs.
Item {
    id: bar

    property int currentIndex: 0
    // What lies behind the bar (the branch content), for the blur.
    property Item backdrop: null
    property bool disableAnimations: Motion.disableAnimations
    signal tapped(int index)

    objectName: "glassFloatingNavBar"
    implicitHeight: 64
    layer.enabled: true

    AdaptiveGlass {
        objectName: "navBarGlass"
        anchors.fill: parent
        radius: height / 2
        blurStrength: 18
        backdrop: bar.backdrop
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 6

        Rectangle {
            id: indicator
            objectName: "navBarIndicator"
            x: ShellLayout.itemX(inner.width, bar.currentIndex, bar.currentIndex)
            width: ShellLayout.itemWidth(inner.width, bar.currentIndex, bar.currentIndex)
            height: inner.height
            radius: height / 2
            color: AppTheme.alpha(AppTheme.primaryForeground, 0.16)
            Behavior on x { NumberAnimation { duration: bar.disableAnimations ? 0 : 420; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
            Behavior on width { NumberAnimation { duration: bar.disableAnimations ? 0 : 420; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
        }

        Repeater {
            model: NavDestinations.items
            NavBarItem {
                required property var modelData
                required property int index
                navItem: modelData
                isSelected: index === bar.currentIndex
                disableAnimations: bar.disableAnimations
                x: ShellLayout.itemX(inner.width, bar.currentIndex, index)
                width: ShellLayout.itemWidth(inner.width, bar.currentIndex, index)
                height: inner.height
                Behavior on x { NumberAnimation { duration: bar.disableAnimations ? 0 : 420; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
                Behavior on width { NumberAnimation { duration: bar.disableAnimations ? 0 : 420; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
                onTapped: {
                    if (index === bar.currentIndex)
                        Haptics.lightImpact()
                    else
                        Haptics.selectionClick()
                    bar.tapped(index)
                }
            }
        }
    }
}
