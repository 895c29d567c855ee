import QtQuick
import Velmora.PlayerOverlay
import Velmora.Core
import Velmora.L10n

// The mute button and, while the pointer is on the control, a volume slider opening beside
// it; a volume changed otherwise (keys, mute) shows its level above the control for a moment.
Item {
    id: control

    property real volume: 0
    property bool levelShown: false
    property Item backdrop: null
    readonly property bool hovered: hover.hovered
    readonly property string glyph: OverlayRules.volumeIcon(volume)

    signal changed(real volume)
    signal toggleMute()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    HoverHandler { id: hover }

    // Not a Row: a positioner leaves a zero-width slot unplaced until its next layout pass.
    Item {
        id: row
        implicitWidth: mute.width + slot.width
        implicitHeight: mute.height

        OverlayIconButton {
            id: mute
            objectName: "muteButton"
            icon: control.glyph
            label: control.volume > 0 ? L10n.muteM : L10n.unmuteM
            onTapped: control.toggleMute()
        }

        Item {
            id: slot
            objectName: "volumeSlot"
            anchors.left: mute.right
            width: control.hovered ? 90 : 0
            height: parent.height
            clip: true
            Behavior on width {
                NumberAnimation { duration: Motion.duration(260); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel }
            }
            SliderTrack {
                objectName: "volumeSlider"
                anchors.verticalCenter: parent.verticalCenter
                x: 4
                width: 82
                visible: slot.width > 0
                value: Math.max(0, Math.min(1, control.volume))
                onProposed: v => control.changed(v)
            }
        }
    }

    Presence {
        objectName: "volumeLevel"
        anchors.horizontalCenter: row.left
        anchors.horizontalCenterOffset: 22
        anchors.bottom: row.top
        anchors.bottomMargin: 10
        width: level.implicitWidth
        height: level.implicitHeight
        shown: control.levelShown && !control.hovered
        offsetY: 0.2
        InfoPill {
            id: level
            backdrop: control.backdrop
            icon: control.glyph
            text: OverlayRules.volumeText(control.volume)
        }
    }
}
