pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.Core

// Three cards side by side, the outer two tilted and badged (a star, a bookmark), the logo on
// the centre one; they bob by 4 px in a six-second loop, a third apart, while motion is allowed.
Item {
    id: hero

    readonly property bool moving: !Motion.disableAnimations && !DevicePerf.reduceEffects
    property real phase

    implicitWidth: 240
    implicitHeight: 170
    Accessible.ignored: true

    NumberAnimation on phase {
        running: hero.moving && hero.visible
        from: 0
        to: 2 * Math.PI
        duration: 6000
        loops: Animation.Infinite
    }

    function bob(index) { return moving ? Math.sin(phase + index * 2 * Math.PI / 3) * 4 : 0 }

    Repeater {
        model: [
            { x: 0, rotation: -10, badge: "star" },
            { x: 140, rotation: 10, badge: "bookmark" }
        ]
        delegate: Rectangle {
            id: sideCard
            required property var modelData
            required property int index
            x: modelData.x
            y: 28 + hero.bob(index === 0 ? 0 : 2)
            width: 100
            height: 130
            radius: 18
            rotation: modelData.rotation
            color: AppTheme.surfaceContainer
            border.color: AppTheme.alpha(AppTheme.outline, 0.5)
            // On the outer side, clear of the centre card.
            Rectangle {
                x: sideCard.index === 0 ? 10 : parent.width - width - 10
                y: 10
                width: 28
                height: 28
                radius: 14
                color: AppTheme.alpha(AppTheme.primary, 0.18)
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: sideCard.modelData.badge
                    fill: 1
                    color: AppTheme.primary
                }
            }
        }
    }

    Rectangle {
        x: 65
        y: 10 + hero.bob(1)
        width: 110
        height: 146
        radius: 20
        color: AppTheme.surfaceElevated
        border.color: AppTheme.alpha(AppTheme.primary, 0.6)
        AppLogo {
            anchors.centerIn: parent
            width: 64
            height: 64
        }
    }
}
