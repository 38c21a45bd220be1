#pragma once

#include <GL/glew.h>

#include <array>

// The inputs of the model shaders, looked up by name once each.
enum TShaderAttribute {
    eAttributePosition,
    eAttributeNormal,
    eAttributeColour,
    eAttributeTexCoord,
    eAttributeBoneWeights,
    eAttributeBoneIndices,
    eAttributeCount,
};

enum TShaderUniform {
    eUniformProjection,
    eUniformView,
    eUniformModel,
    eUniformLightPosition,
    eUniformShadowTranslucency,
    eUniformLightAmbient,
    eUniformLightDiffuse,
    eUniformContourColour,
    eUniformBoneMatrices,
    eUniformUseTexture,
    eUniformTexture,
    eUniformToonTexture,
    eUniformCount,
};

// One GLSL program of a vertex and a fragment shader. A program that failed to compile or
// link is logged and stays usable: what it draws shows nothing.
class TShaderProgram {
public:
    TShaderProgram() = default;
    ~TShaderProgram() { Delete(); }
    TShaderProgram(const TShaderProgram&) = delete;
    TShaderProgram& operator=(const TShaderProgram&) = delete;

    // True when both shaders compiled and the program linked.
    bool Compile(const char* vertexSource, const char* fragmentSource);
    void Use() const;
    static void Unbind();
    void Delete();

    // -1 for an input the program does not have.
    GLint Attribute(TShaderAttribute attribute);
    GLint Uniform(TShaderUniform uniform);

private:
    GLuint m_vertex = 0;
    GLuint m_fragment = 0;
    GLuint m_program = 0;
    std::array<GLint, eAttributeCount> m_attributes{};
    std::array<GLint, eUniformCount> m_uniforms{};
    std::array<bool, eAttributeCount> m_attributeKnown{};
    std::array<bool, eUniformCount> m_uniformKnown{};
};
