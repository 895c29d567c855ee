import QtQuick
import Velmora.PlayerOverlay
import Velmora.Theme

// The drawer's slider: a thin track, the accent fill and a white knob. A press, and every
// move of a drag, propose the value under the pointer; the tile decides what becomes of it.
Item {
    id: track

    property real min: 0
    property real max: 1
    property real value: 0
    readonly property real fraction: OverlayRules.sliderFraction(min, max, value)

    signal proposed(real value)

    implicitHeight: 34
    implicitWidth: 160

    function propose(x) {
        const v = OverlayRules.sliderValueAt(track.min, track.max, x, track.width)
        if (v !== undefined)
            track.proposed(v)
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.18)
        Rectangle {
            width: parent.width * track.fraction
            height: parent.height
            radius: 2
            color: AppTheme.primary
        }
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: (track.width - width) * track.fraction
        width: 16
        height: 16
        radius: 8
        color: "white"
        border.width: 2
        border.color: AppTheme.primary
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => track.propose(mouse.x)
        onPositionChanged: mouse => { if (pressed) track.propose(mouse.x) }
    }
}
