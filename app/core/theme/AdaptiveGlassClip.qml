import QtQuick

// The rounded clip of an AdaptiveGlass: the layer effect of its content, which the layer
// places beside that content, inside the glass. Its shader is compiled with the application.
ShaderEffect {
    readonly property AdaptiveGlass glass: parent as AdaptiveGlass

    property var maskSource: glass ? glass.maskShape : null
    fragmentShader: "shaders/opacity_mask.frag.qsb"
}
