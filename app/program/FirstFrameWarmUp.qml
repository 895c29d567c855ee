import QtQuick
import QtQuick.Shapes
import Velmora.Core

// One item of each kind that the root's first frame draws, for start-up to draw once before the
// root (first_frame_warm_up.h): plain, translucent and rounded rectangles, the title's text, an
// icon, a stroked and a filled shape, and one pass of the glass's blur through a layer. Only Qt
// Quick's own types and the icon, so that it is read long before the root. It lies outside the
// window: nothing of it shows.
Item {
    x: -64
    y: -64
    width: 32
    height: 32

    Rectangle {
        width: 4
        height: 4
        color: "#101014"
    }
    Rectangle {
        width: 4
        height: 4
        color: Qt.rgba(1, 1, 1, 0.5)
    }
    Rectangle {
        width: 6
        height: 6
        radius: 2
        antialiasing: true
        color: "white"
    }
    Text {
        text: "Velmora"
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
    }
    SymbolIcon {
        width: 8
        height: 8
        name: "home"
    }
    Shape {
        width: 8
        height: 8
        ShapePath {
            strokeColor: "white"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 4
                centerY: 4
                radiusX: 3
                radiusY: 3
                sweepAngle: 270
            }
        }
    }
    Shape {
        width: 8
        height: 8
        ShapePath {
            fillColor: "white"
            strokeWidth: -1
            PathLine { x: 8; y: 0 }
            PathLine { x: 8; y: 8 }
        }
    }
    Rectangle {
        id: blurred
        width: 8
        height: 8
        color: "gray"
    }
    ShaderEffectSource {
        id: blurInput
        width: 8
        height: 8
        sourceItem: blurred
        recursive: false
    }
    ShaderEffect {
        width: 8
        height: 8
        property var source: blurInput
        property vector2d pixelStep: Qt.vector2d(0.125, 0)
        property real deviation: 18
        property real radius: 32
        fragmentShader: "qrc:/qt/qml/Velmora/Theme/shaders/gaussian_pass.frag.qsb"
        layer.enabled: true
    }
}
