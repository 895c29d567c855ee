import QtQuick
import Qt5Compat.GraphicalEffects

// The rounded clip of an AdaptiveGlass: the layer effect of its content, which the layer
// places beside that content, inside the glass.
OpacityMask {
    readonly property AdaptiveGlass glass: parent as AdaptiveGlass

    maskSource: glass ? glass.maskShape : null
}
