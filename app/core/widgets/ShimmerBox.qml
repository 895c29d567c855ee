import QtQuick
import QtQuick.Shapes
import Velmora.Theme
import Velmora.Core

// A loading placeholder box: a rounded rectangle in the elevated surface colour, with a light
// band crossing it on the page's ShimmerClock. Without a running clock (reduced effects,
// animations off) it is the plain fill.
//   Slide: the band (stops 0.25, 0.5, 0.75) moves from one box-width left of the box to one
//          box-width right of it.
//   Sweep: the band's stops are the phase minus 0.3, the phase and the phase plus 0.3.
Item {
    id: box

    enum Style { Slide, Sweep }

    property ShimmerClock clock: null
    property int style: ShimmerBox.Slide
    property real radius: 12
    readonly property bool animated: clock !== null && clock.running

    readonly property real _t: clock ? clock.t : 0
    readonly property color _base: AppTheme.surfaceElevated
    readonly property color _band: AppTheme.alpha(AppTheme.surfaceContainer, 0.8)
    readonly property real _r: Math.max(0, Math.min(radius, width / 2, height / 2))

    Rectangle {
        anchors.fill: parent
        visible: !box.animated
        radius: box.radius
        color: box._base
    }

    Shape {
        anchors.fill: parent
        visible: box.animated
        antialiasing: true

        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: box.style === ShimmerBox.Slide ? Effects.shimmerOffset(box._t, box.width) : 0
                x2: x1 + box.width
                y1: 0
                y2: 0
                GradientStop { position: box.style === ShimmerBox.Slide ? 0.25 : Math.max(0, box._t - 0.3); color: box._base }
                GradientStop { position: box.style === ShimmerBox.Slide ? 0.5 : box._t; color: box._band }
                GradientStop { position: box.style === ShimmerBox.Slide ? 0.75 : Math.min(1, box._t + 0.3); color: box._base }
            }
            startX: box._r
            startY: 0
            PathLine { x: box.width - box._r; y: 0 }
            PathArc { x: box.width; y: box._r; radiusX: box._r; radiusY: box._r }
            PathLine { x: box.width; y: box.height - box._r }
            PathArc { x: box.width - box._r; y: box.height; radiusX: box._r; radiusY: box._r }
            PathLine { x: box._r; y: box.height }
            PathArc { x: 0; y: box.height - box._r; radiusX: box._r; radiusY: box._r }
            PathLine { x: 0; y: box._r }
            PathArc { x: box._r; y: 0; radiusX: box._r; radiusY: box._r }
        }
    }
}
