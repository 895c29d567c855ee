import QtQuick
import QtQuick.Shapes
import Velmora.Theme

// The busy sign of a screen or control still loading: a turning ring from plain items, so a
// screen that shows it at start need not load the controls style.
Item {
    id: ring

    property real size: 32
    property real lineWidth: Math.max(2, size / 12)
    property color color: AppTheme.textSecondary
    property bool running: visible

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: ring.running
        }
    }
}
