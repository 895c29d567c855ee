import QtQuick
import Velmora.PlayerOverlay
import Velmora.Theme
import Velmora.Core
import Velmora.Playback
import Velmora.L10n

// The desktop seek bar: the track, the loaded and the played part, and a thumb that grows
// while the pointer is on the bar, with a time bubble over the point hovered (or dragged).
// A press seeks once; a drag seeks at its start and on every move. The bar draws only what
// `position` says: the page moves it to a requested point at once.
Item {
    id: bar

    property real position: 0
    property real duration: 0
    property real buffered: 0

    signal seekRequested(real ms)

    property bool hovering: false
    property bool dragging: false
    property real hoverFraction: 0
    readonly property bool active: dragging || hovering
    readonly property real played: OverlayRules.played(position, duration)
    readonly property real loaded: OverlayRules.loaded(buffered, duration)
    readonly property real thickness: active ? 8 : 5
    readonly property real bubbleFraction: dragging ? played : hoverFraction
    readonly property int barDuration: dragging ? 0 : Motion.duration(250)

    implicitHeight: 56
    Accessible.role: Accessible.Slider
    Accessible.name: L10n.positionLabel

    function seekTo(x) {
        const target = OverlayRules.seekTarget(OverlayRules.fractionAt(x, bar.width), bar.duration)
        if (target !== undefined)
            bar.seekRequested(target)
    }

    // Width and thickness follow at once while dragging, else over 250 ms.
    component Part: Rectangle {
        id: part
        property int motion: 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        radius: height / 2
        Behavior on width { NumberAnimation { duration: part.motion } }
        Behavior on height { NumberAnimation { duration: part.motion } }
    }

    Part {
        width: bar.width
        height: bar.thickness
        motion: bar.barDuration
        color: Qt.rgba(1, 1, 1, 0.22)
    }
    Part {
        objectName: "scrubLoaded"
        width: bar.loaded * bar.width
        height: bar.thickness
        motion: bar.barDuration
        color: Qt.rgba(1, 1, 1, 0.42)
    }
    Part {
        objectName: "scrubPlayed"
        width: bar.played * bar.width
        height: bar.thickness
        motion: bar.barDuration
        color: AppTheme.primary
    }

    Rectangle {
        objectName: "scrubThumb"
        anchors.verticalCenter: parent.verticalCenter
        x: bar.played * bar.width - width / 2
        width: 16
        height: 16
        radius: 8
        color: AppTheme.primary
        scale: bar.active ? 1 : 0.55
        Behavior on scale {
            NumberAnimation { duration: Motion.duration(180); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel }
        }
    }

    Item {
        objectName: "scrubBubble"
        visible: bar.duration >= 1 && bar.active
        x: OverlayRules.bubbleLeft(bar.width, bar.bubbleFraction)
        y: 2
        width: 76
        height: 24

        Rectangle {
            anchors.centerIn: parent
            width: bubbleText.implicitWidth + 14
            height: parent.height
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.82)
            Text {
                id: bubbleText
                objectName: "scrubBubbleText"
                anchors.centerIn: parent
                text: PlaybackFormat.formatClock(Math.round(bar.bubbleFraction * Math.trunc(bar.duration)))
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        property real pressX: 0
        onEntered: bar.hovering = true
        onExited: bar.hovering = false
        onPressed: event => {
            pressX = event.x
            Haptics.selectionClick()
            bar.seekTo(event.x)
        }
        onPositionChanged: event => {
            bar.hoverFraction = OverlayRules.fractionAt(event.x, bar.width)
            if (!pressed)
                return
            if (!bar.dragging && Math.abs(event.x - pressX) >= Qt.styleHints.startDragDistance) {
                bar.dragging = true
                Haptics.selectionClick()
            }
            if (bar.dragging)
                bar.seekTo(event.x)
        }
        onReleased: {
            if (bar.dragging)
                Haptics.lightImpact()
            bar.dragging = false
        }
        onCanceled: bar.dragging = false
    }
}
