pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Velmora.Theme

// A frosted panel: what lies behind it (the `backdrop` item, which must not contain the panel)
// blurred, under a translucent surfaceContainer fill, with a thin light border; the child is
// clipped to the rounded shape. It paints in its own layer so its blur never repaints the
// content behind it. Without a backdrop, with reduced effects or on the software renderer it
// is the translucent fill alone. The effects (blur, rounded clip) load from their own files
// when a glass first needs them, so a window whose glass is square and unblurred never loads
// the effects module.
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
    readonly property bool rounded: topLeftRadius > 0 || topRightRadius > 0 || bottomLeftRadius > 0 || bottomRightRadius > 0
    // The rounded outline the clip effect reads.
    readonly property Item maskShape: mask
    // What the blur reads: the backdrop's part behind the panel.
    readonly property Item behindPanel: behind
    // Made with the first rounded glass that draws on the GPU; the glass keeps it.
    readonly property Component _clip: rounded && !softwareRenderer
                                       ? Qt.createComponent("AdaptiveGlassClip.qml", Component.PreferSynchronous, glass) : null

    readonly property bool softwareRenderer: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool blurred: backdrop !== null && !DevicePerf.reduceEffects && !softwareRenderer
                                    && blurStrength > 0 && width > 0 && height > 0

    // Off where nothing fades the glass as a whole and it draws the same straight into the
    // window (the rail's, unblurred).
    property bool ownLayer: true
    layer.enabled: ownLayer && !softwareRenderer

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
        layer.enabled: !glass.softwareRenderer && glass.rounded
        antialiasing: true
        RoundedPath { box: glass; radii: glass.radii; fillColor: "black"; strokeWidth: -1 }
    }

    Item {
        id: composite
        anchors.fill: parent
        // Square corners need no mask: a plain clip cuts the same edge.
        layer.enabled: !glass.softwareRenderer && glass.rounded
        layer.effect: glass._clip
        clip: glass.softwareRenderer || !glass.rounded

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

        Loader {
            anchors.fill: parent
            active: glass.blurred
            source: "AdaptiveGlassBlur.qml"
            onLoaded: item.glass = glass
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
