import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The large play and pause disc: a spinner instead of the glyph while busy, when it takes no
// tap; the glyph changes grow in as the old one shrinks away.
Item {
    id: disc

    property bool playing: false
    property bool loading: false
    property real size: 84

    signal tapped()

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Button
    Accessible.name: playing ? L10n.pauseLabel : L10n.playLabel
    Accessible.onPressAction: if (!disc.loading) disc.tapped()

    component Face: Item {
        property bool current: false
        anchors.fill: parent
        opacity: current ? 1 : 0
        scale: current ? 1 : 0.4
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(220) } }
        Behavior on scale { NumberAnimation { duration: Motion.duration(220); easing.type: Easing.OutCubic } }
    }

    Pressable {
        anchors.fill: parent
        pressedScale: 0.92
        haptics: false

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, DevicePerf.reduceEffects ? 0.6 : 0.42)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }

        Face {
            current: disc.loading
            LoadingRing {
                anchors.centerIn: parent
                size: disc.size * 0.42
                color: AppTheme.primary
            }
        }
        Face {
            current: !disc.loading && disc.playing
            SymbolIcon {
                anchors.centerIn: parent
                width: disc.size * 0.5
                height: width
                name: "pause"
                fill: 1
                color: "white"
            }
        }
        Face {
            current: !disc.loading && !disc.playing
            SymbolIcon {
                anchors.centerIn: parent
                width: disc.size * 0.5
                height: width
                name: "play_arrow"
                fill: 1
                color: "white"
            }
        }

        MouseArea {
            objectName: "playPauseDisc"
            anchors.fill: parent
            enabled: !disc.loading
            cursorShape: Qt.PointingHandCursor
            onClicked: disc.tapped()
        }
    }
}
