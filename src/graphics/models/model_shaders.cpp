/*
 * Supplies the GLSL text for drawing models and their shadows. The skinning stage hands
 * world-space normals, colours and texture coordinates to either the lit or the toon stage, which
 * share their declarations and the start of main through two macros. The shadow pair works apart
 * from them and passes on texture coordinates alone. Varyings join two stages by name, so a name
 * changed in one stage must change in its partner too.
 */
#include "graphics/models/model_shaders.h"

// Blends four bones per vertex. The fourth weight is recomputed as the rest to 1, whatever the
// attribute holds: 0.5, 0.3 and 0.1 leave 0.1 for the fourth bone. Indices must lie within 0 to
// 59, the size of boneMatrices. The normal goes in with w 0, so translations do not shift it.
const char* const kSkinningVertexShader = R"(#version 120
#extension GL_EXT_gpu_shader4 : require
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform mat4 boneMatrices[60];
attribute vec4 inPosition;
attribute vec3 inNormal;
attribute vec4 inColor;
attribute vec2 inTexCoord;
attribute vec4 inBoneWeights;
attribute ivec4 inBoneIndices;
varying vec3 worldNormal;
varying vec4 worldPosition;
varying vec4 vertexColor;
varying vec2 texCoord;
void main() {
    vec4 w = inBoneWeights;
    w.w = 1.0 - (w.x + w.y + w.z);
    mat4 skin = w.x * boneMatrices[inBoneIndices.x] + w.y * boneMatrices[inBoneIndices.y]
              + w.z * boneMatrices[inBoneIndices.z] + w.w * boneMatrices[inBoneIndices.w];
    vec4 position = skin * inPosition;
    vec4 normal = skin * vec4(inNormal, 0.0);
    worldNormal = (modelMatrix * normal).xyz;
    worldPosition = modelMatrix * position;
    gl_Position = projectionMatrix * viewMatrix * worldPosition;
    vertexColor = inColor;
    texCoord = inTexCoord;
}
)";

// useTexture: 0 the vertex colour, 1 the texture, above 1 the outline's contour colour.
#define QV_MODEL_FRAGMENT_HEAD                                                   \
    "#version 120\n"                                                             \
    "uniform vec3 lightPosition;\n"                                              \
    "uniform vec4 lightAmbientColor;\n"                                          \
    "uniform vec4 lightDiffuseColor;\n"                                          \
    "uniform vec4 contourColor;\n"                                               \
    "uniform int useTexture;\n"                                                  \
    "uniform sampler2D texture;\n"                                               \
    "varying vec3 worldNormal;\n"                                                \
    "varying vec4 worldPosition;\n"                                              \
    "varying vec4 vertexColor;\n"                                                \
    "varying vec2 texCoord;\n"

// Goes inside main and leaves base, alpha and light for the lines after it. lightPosition is
// normalized, so it acts as a direction and its distance changes nothing.
#define QV_MODEL_FRAGMENT_BASE                                                   \
    "    if (useTexture > 1) {\n"                                                \
    "        gl_FragColor = contourColor;\n"                                         \
    "        return;\n"                                                          \
    "    }\n"                                                                    \
    "    vec4 base = useTexture == 0 ? vertexColor : texture2D(texture, texCoord);\n" \
    "    float alpha = useTexture == 0 ? 1.0 : base.a;\n"                        \
    "    vec3 L = normalize(lightPosition);\n"                                   \
    "    vec3 N = normalize(worldNormal);\n"                                     \
    "    float light = max(0.0, dot(N, L));\n"

const char* const kLitFragmentShader = QV_MODEL_FRAGMENT_HEAD
    "void main() {\n" QV_MODEL_FRAGMENT_BASE
    "    vec4 c = base * lightAmbientColor + base * lightDiffuseColor * light;\n"
    "    gl_FragColor = vec4(c.rgb, alpha);\n"
    "}\n";

// The ramp replaces the smooth light factor with a grey level. On a ramp of four nuances, light
// 0.3 falls on texel 38 of 128, in the third band, and becomes 2/3.
const char* const kToonFragmentShader = QV_MODEL_FRAGMENT_HEAD
    "uniform sampler1D toonTexture;\n"
    "void main() {\n" QV_MODEL_FRAGMENT_BASE
    "    float ramp = texture1D(toonTexture, light).r;\n"
    "    vec4 c = base * lightAmbientColor + base * lightDiffuseColor * ramp;\n"
    "    gl_FragColor = vec4(c.rgb, alpha);\n"
    "}\n";

const char* const kShadowVertexShader = R"(#version 120
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
attribute vec4 inPosition;
attribute vec2 inTexCoord;
varying vec2 texCoord;
void main() {
    gl_Position = projectionMatrix * viewMatrix * modelMatrix * inPosition;
    texCoord = inTexCoord;
}
)";

// A round black spot that fades from the centre of the texture square. With translucency 0.4 the
// alpha is 0.6 at the centre, 0.1 at distance 0.25 and 0 from 0.3 outwards, so a higher
// translucency also shrinks the spot.
const char* const kShadowFragmentShader = R"(#version 120
uniform float shadowTranslucency;
varying vec2 texCoord;
void main() {
    float d = distance(texCoord, vec2(0.5, 0.5));
    gl_FragColor = vec4(0.0, 0.0, 0.0, clamp(1.0 - d / 0.5 - shadowTranslucency, 0.0, 1.0));
}
)";
