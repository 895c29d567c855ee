pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The top strip of the TV screens: logo and name at the left, the four destination pills at
// the right in one remote-control region. `selectedIndex` is the screen's destination, or -1.
// Choosing another destination replaces the current location with its path.
Item {
    id: header

    property int selectedIndex: -1
    // Whether the destinations take focus now (a screen may keep the remote from them).
    property bool focusable: true
    // The marked destination takes the focus as the screen comes, when nothing else has it (a
    // screen with nothing of its own to focus, such as an empty list).
    property bool focusMarked: false
    // Content scrolls under the header: it draws a backdrop of the page's colour behind itself.
    property bool contentUnder: false
    readonly property bool containsFocus: region.containsFocus
    signal navigated(string path)

    objectName: "tvHeaderWidget"
    width: parent ? parent.width : 1280
    height: 104
    // A focused item is scrolled clear of the header.
    RemoteFocus.pinned: true

    function _activate(index) {
        if (index === header.selectedIndex)
            return
        Haptics.selectionClick()
        // Back on this screen later, focus returns to its content, not to the pill that left it.
        region.forgetFocus()
        const path = NavDestinations.items[index].path
        ShellNavigation.replace(path)
        header.navigated(path)
    }

    Rectangle {
        objectName: "tvHeaderBackdrop"
        anchors.fill: parent
        color: AppTheme.background
        opacity: header.contentUnder ? 0.96 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(160) } }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0.02, 0.03, 0.03, 0.92) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 48
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        AppLogo {
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Velmora"
            color: "white"
            font.pixelSize: 26
            font.weight: Font.Bold
            font.letterSpacing: -0.4
        }
    }

    RemoteFocusRegion {
        id: region
        objectName: "tvHeaderRegion"
        regionId: "tv_top_header_region"
        ordered: true
        anchors.right: parent.right
        anchors.rightMargin: 48
        anchors.verticalCenter: parent.verticalCenter
        width: pills.width + 12
        height: 56

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.07)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        Row {
            id: pills
            anchors.centerIn: parent
            spacing: 4

            Repeater {
                model: NavDestinations.items
                TvHeaderItem {
                    required property var modelData
                    required property int index
                    navData: modelData
                    width: 148
                    height: 44
                    isSelected: index === header.selectedIndex
                    takesFocus: header.focusable
                    RemoteFocus.autofocus: header.focusMarked && isSelected
                    onSelect: header._activate(index)
                }
            }
        }
    }
}
