import QtQuick

// The blurred backdrop of an AdaptiveGlass, loaded once the glass blurs: a Gaussian blur in two
// passes, across then down, whose shader is compiled with the application, so blurring builds
// no shader at run time. A wide blur runs at a fraction of the resolution, which it cannot show,
// and is scaled up smoothly.
Item {
    id: blur

    property AdaptiveGlass glass: null

    readonly property real deviation: glass ? glass.blurStrength : 0
    readonly property real radius: Math.min(32, Math.ceil(deviation * 2))
    // Keeps at least two reduced pixels per sigma.
    readonly property int reduction: deviation >= 8 ? 4 : deviation >= 4 ? 2 : 1

    // One direction of the blur; pixelStep is one pixel of the glass along it.
    component GaussianPass: ShaderEffect {
        property var source
        property vector2d pixelStep
        property real deviation
        property real radius
        fragmentShader: "shaders/gaussian_pass.frag.qsb"
    }

    // Blurs each row of the backdrop into a narrower texture.
    GaussianPass {
        id: across
        width: blur.width / blur.reduction
        height: blur.height
        source: blur.glass ? blur.glass.behindPanel : null
        pixelStep: Qt.vector2d(1 / Math.max(1, blur.width), 0)
        deviation: blur.deviation
        radius: blur.radius
    }

    ShaderEffectSource {
        id: acrossPass
        visible: false
        sourceItem: across
        hideSource: true
        smooth: true
    }

    // Blurs the columns at the reduced size, drawn through its layer scaled back to the glass.
    GaussianPass {
        width: blur.width / blur.reduction
        height: blur.height / blur.reduction
        scale: blur.reduction
        transformOrigin: Item.TopLeft
        source: acrossPass
        pixelStep: Qt.vector2d(0, 1 / Math.max(1, blur.height))
        deviation: blur.deviation
        radius: blur.radius
        layer.enabled: blur.reduction > 1
        layer.smooth: true
    }
}
