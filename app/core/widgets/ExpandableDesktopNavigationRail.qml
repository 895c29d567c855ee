pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The wide layout's side rail: logo and name, the four destinations, and the toggle that
// widens it from 88 to 240. A new rail starts collapsed.
Item {
    id: rail

    property int currentIndex: 0
    property Item backdrop: null
    property bool disableAnimations: Motion.disableAnimations
    property bool _isExpanded: false
    signal tapped(int index)

    objectName: "expandableDesktopNavigationRail"
    width: _isExpanded ? 240 : 88
    Behavior on width { NumberAnimation { duration: rail.disableAnimations ? 0 : 360; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
    clip: true

    AdaptiveGlass {
        anchors.fill: parent
        backdrop: rail.backdrop
        blurStrength: 18
        showBorder: false
        // Unblurred, the translucent fill draws straight into the window: a layer would draw
        // the same pixels through one more pass and texture on every frame.
        ownLayer: blurred
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: AppTheme.alpha("white", AppTheme.isDark ? 0.08 : 0.6)
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.topMargin: 20
        width: parent.width
        height: 48

        AppLogo {
            id: logo
            x: 24
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            anchors.left: logo.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Velmora"
            color: AppTheme.textPrimary
            font.pixelSize: 21
            font.weight: Font.Bold
            font.letterSpacing: -0.2
            maximumLineCount: 1
            clip: true
            opacity: rail._isExpanded ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: rail.disableAnimations ? 0 : 220; easing.type: Easing.Bezier; easing.bezierCurve: Motion.easeOut } }
        }
    }

    Item {
        id: destinations
        anchors.top: header.bottom
        anchors.bottom: toggle.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12

        Item {
            id: rows
            readonly property real rowHeight: 56
            readonly property real spacing: 8
            width: parent.width
            height: 4 * rowHeight + 3 * spacing
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                objectName: "railIndicator"
                width: parent.width
                height: rows.rowHeight
                radius: 16
                y: rail.currentIndex * (rows.rowHeight + rows.spacing)
                color: AppTheme.alpha(AppTheme.primaryForeground, 0.14)
                Behavior on y { NumberAnimation { duration: rail.disableAnimations ? 0 : 360; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
            }

            Repeater {
                model: NavDestinations.items
                ExpandableRailItem {
                    required property var modelData
                    required property int index
                    navItem: modelData
                    y: index * (rows.rowHeight + rows.spacing)
                    width: rows.width
                    height: rows.rowHeight
                    isSelected: index === rail.currentIndex
                    isExpanded: rail._isExpanded
                    disableAnimations: rail.disableAnimations
                    onTapped: rail.tapped(index)
                }
            }
        }
    }

    RailToggle {
        id: toggle
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 52
        isExpanded: rail._isExpanded
        disableAnimations: rail.disableAnimations
        onToggled: rail._isExpanded = !rail._isExpanded
    }
}
