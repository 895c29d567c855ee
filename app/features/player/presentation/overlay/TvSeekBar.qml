import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.PlayerOverlay

// The TV seek bar: the played and loaded parts of the title; focused, its tracks thicken and
// a dot marks the position. Held left or right it seeks in growing steps (the rules are
// `controls`'); select plays or pauses.
Item {
    id: bar

    required property TvControls controls
    property real position: 0
    property real duration: 0
    property real buffered: 0
    property string label
    readonly property bool focused: activeFocus
    readonly property real _played: OverlayRules.played(position, duration)
    readonly property real _loaded: OverlayRules.loaded(buffered, duration)

    signal selected()

    implicitHeight: 36
    Accessible.role: Accessible.Slider
    Accessible.name: label
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: bar.selected()
    Keys.onPressed: event => { event.accepted = bar.controls.seekBarKey(event.key, false, event.isAutoRepeat) }
    Keys.onReleased: event => { event.accepted = bar.controls.seekBarKey(event.key, true, event.isAutoRepeat) }
    onActiveFocusChanged: if (!activeFocus) bar.controls.seekTargetLeft()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: bar.focused ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: bar.focused ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.3)
    }
    Item {
        id: tracks
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        readonly property real thickness: bar.focused ? 8 : 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: tracks.thickness
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.2)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * bar._loaded
            height: tracks.thickness
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * bar._played
            height: tracks.thickness
            radius: height / 2
            color: AppTheme.primary
        }
        Rectangle {
            objectName: "seekDot"
            visible: bar.focused
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width * bar._played - width / 2
            width: 18
            height: 18
            radius: 9
            color: AppTheme.primary
        }
    }
}
