import QtQuick
import QtQuick.Shapes
import Velmora.Theme

// A determinate ring: the accent arc over a faint circle; each new value is reached in one
// second, linearly, from the value shown (the first is shown at once).
Item {
    id: ring

    property real value: 0
    property real size: 44
    property real lineWidth: 4
    property real shown: value

    implicitWidth: size
    implicitHeight: size
    Behavior on shown { NumberAnimation { duration: 1000 } }

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.18)
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: AppTheme.primary
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, ring.shown))
            }
        }
    }
}
