pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Velmora.Theme

// A frosted panel: what lies behind it (the `backdrop` item, which must not contain the panel)
// blurred, under a translucent surfaceContainer fill, with a thin light border; the child is
// clipped to the rounded shape. It paints in its own layer so its blur never repaints the
// content behind it. Without a backdrop, with reduced effects or on the software renderer it
// is the translucent fill alone.
Item {
    id: glass

    property Item backdrop: null
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomLeftRadius: radius
    property real bottomRightRadius: radius
    // Gaussian sigma in logical pixels.
    property real blurStrength: 10
    // More opaque on a light theme, and more opaque again when nothing is blurred under it.
    property color fillColor: AppTheme.alpha(AppTheme.surfaceContainer,
                                             blurred ? (AppTheme.isDark ? 0.62 : 0.82) : (AppTheme.isDark ? 0.86 : 0.94))
    property color borderColor: AppTheme.alpha("white", AppTheme.isDark ? 0.10 : 0.55)
    property real borderWidth: 1
    property bool showBorder: true
    default property alias content: holder.data
    readonly property var radii: [topLeftRadius, topRightRadius, bottomLeftRadius, bottomRightRadius]

    readonly property bool softwareRenderer: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool blurred: backdrop !== null && !DevicePerf.reduceEffects && !softwareRenderer
                                    && blurStrength > 0 && width > 0 && height > 0

    layer.enabled: !softwareRenderer

    // The rounded outline shared by the fill, the border and the clip mask.
    component RoundedPath: ShapePath {
        id: path
        property Item box
        // The box's corner radii: top left, top right, bottom left, bottom right.
        property var radii: [0, 0, 0, 0]
        property real inset: 0
        readonly property real w: box.width - inset
        readonly property real h: box.height - inset
        readonly property real tl: Math.max(0, Math.min(radii[0] - inset, w / 2, h / 2))
        readonly property real tr: Math.max(0, Math.min(radii[1] - inset, w / 2, h / 2))
        readonly property real bl: Math.max(0, Math.min(radii[2] - inset, w / 2, h / 2))
        readonly property real br: Math.max(0, Math.min(radii[3] - inset, w / 2, h / 2))
        startX: inset + tl
        startY: inset
        PathLine { x: path.w - path.tr; y: path.inset }
        PathArc { x: path.w; y: path.inset + path.tr; radiusX: path.tr; radiusY: path.tr }
        PathLine { x: path.w; y: path.h - path.br }
        PathArc { x: path.w - path.br; y: path.h; radiusX: path.br; radiusY: path.br }
        PathLine { x: path.inset + path.bl; y: path.h }
        PathArc { x: path.inset; y: path.h - path.bl; radiusX: path.bl; radiusY: path.bl }
        PathLine { x: path.inset; y: path.inset + path.tl }
        PathArc { x: path.inset + path.tl; y: path.inset; radiusX: path.tl; radiusY: path.tl }
    }

    Shape {
        id: mask
        anchors.fill: parent
        visible: false
        layer.enabled: !glass.softwareRenderer
        antialiasing: true
        RoundedPath { box: glass; radii: glass.radii; fillColor: "black"; strokeWidth: -1 }
    }

    Item {
        id: composite
        anchors.fill: parent
        layer.enabled: !glass.softwareRenderer
        layer.effect: OpacityMask { maskSource: mask }
        clip: glass.softwareRenderer

        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            visible: false
            live: true
            recursive: false
            sourceItem: glass.blurred ? glass.backdrop : null
            sourceRect: {
                if (!glass.blurred)
                    return Qt.rect(0, 0, 0, 0);
                // Re-evaluated when the panel or the backdrop moves or resizes.
                void (glass.x + glass.y + glass.width + glass.height + glass.backdrop.width + glass.backdrop.height);
                return glass.mapToItem(glass.backdrop, 0, 0, glass.width, glass.height);
            }
        }

        GaussianBlur {
            anchors.fill: parent
            visible: glass.blurred
            source: behind
            deviation: glass.blurStrength
            radius: Math.min(32, Math.ceil(glass.blurStrength * 2))
            samples: radius * 2 + 1
            transparentBorder: false
            cached: false
        }

        Shape {
            anchors.fill: parent
            antialiasing: true
            RoundedPath { box: glass; radii: glass.radii; fillColor: glass.fillColor; strokeWidth: -1 }
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }

    Shape {
        anchors.fill: parent
        visible: glass.showBorder && glass.borderWidth > 0
        antialiasing: true
        RoundedPath {
            box: glass
            radii: glass.radii
            inset: glass.borderWidth / 2
            fillColor: "transparent"
            strokeColor: glass.borderColor
            strokeWidth: glass.borderWidth
        }
    }
}
