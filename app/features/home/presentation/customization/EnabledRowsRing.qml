import QtQuick
import Velmora.Theme
import Velmora.Core

// A 34 px ring whose arc shows `count` of `total`, with the count in its centre; the arc
// moves from its previous share to the new one.
Item {
    id: ring

    property int count: 0
    property int total: 18
    property real share: 0

    width: 34
    height: 34
    onCountChanged: share = total > 0 ? count / total : 0
    Component.onCompleted: share = total > 0 ? count / total : 0
    onShareChanged: arc.requestPaint()
    Behavior on share {
        NumberAnimation { duration: Motion.duration(500); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
    }

    Canvas {
        id: arc
        anchors.fill: parent
        antialiasing: true
        readonly property color track: AppTheme.alpha(AppTheme.textSecondary, 0.25)
        readonly property color fill: AppTheme.primary
        onTrackChanged: requestPaint()
        onFillChanged: requestPaint()
        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.lineWidth = 3.5
            context.lineCap = "round"
            context.strokeStyle = track
            context.beginPath()
            context.arc(width / 2, height / 2, 15, 0, 2 * Math.PI)
            context.stroke()
            if (ring.share <= 0)
                return
            context.strokeStyle = fill
            context.beginPath()
            context.arc(width / 2, height / 2, 15, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.share)
            context.stroke()
        }
    }

    Text {
        objectName: "ringCount"
        anchors.centerIn: parent
        text: ring.count
        color: AppTheme.textPrimary
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}
