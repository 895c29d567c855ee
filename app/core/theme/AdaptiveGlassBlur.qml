import QtQuick
import Qt5Compat.GraphicalEffects

// The blurred backdrop of an AdaptiveGlass, loaded once the glass blurs.
GaussianBlur {
    property AdaptiveGlass glass: null

    source: glass ? glass.behindPanel : null
    deviation: glass ? glass.blurStrength : 0
    radius: glass ? Math.min(32, Math.ceil(glass.blurStrength * 2)) : 0
    samples: radius * 2 + 1
    transparentBorder: false
    cached: false
}
