#version 440

// One direction of a separable Gaussian blur. Each tap reads two neighbouring pixels at once
// through linear filtering, placed at their weighted centre, so 16 taps a side cover 32 pixels.
// The texture clamps to its edge, so the border repeats rather than fading to transparent.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // One logical pixel along the blur, in texture coordinates.
    vec2 pixelStep;
    // Sigma and the cut-off distance, in logical pixels; radius is at most 32.
    float deviation;
    float radius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float twoSigmaSquared = 2.0 * max(deviation, 0.0001) * max(deviation, 0.0001);
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 0; i < 16; ++i) {
        float near = float(2 * i + 1);
        float far = near + 1.0;
        float nearWeight = step(near, radius) * exp(-near * near / twoSigmaSquared);
        float farWeight = step(far, radius) * exp(-far * far / twoSigmaSquared);
        float weight = nearWeight + farWeight;
        vec2 offset = pixelStep * ((near * nearWeight + far * farWeight) / max(weight, 1e-6));
        sum += weight * (texture(source, qt_TexCoord0 + offset) + texture(source, qt_TexCoord0 - offset));
        total += 2.0 * weight;
    }
    fragColor = sum / total * qt_Opacity;
}
