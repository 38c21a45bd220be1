/*
 * Builds a GLSL program from two sources and answers location queries for it. Compile starts from
 * a clean state, and Attribute and Uniform then ask GL once per input and keep the answer until
 * Delete. All of this needs a current GL context, the destructor included, since it deletes GL
 * objects.
 */
#include "graphics/models/shader_program.h"

#include "base/log.h"

namespace {

// Indexed by TShaderAttribute, so the order must follow that enum; the names must match the shader
// sources.
constexpr const char* kAttributeNames[eAttributeCount] = {
    "inPosition", "inNormal", "inColor", "inTexCoord", "inBoneWeights", "inBoneIndices",
};

// Indexed by TShaderUniform, in the same order as that enum.
constexpr const char* kUniformNames[eUniformCount] = {
    "projectionMatrix", "viewMatrix",        "modelMatrix",       "lightPosition",
    "shadowTranslucency", "lightAmbientColor", "lightDiffuseColor", "contourColor",
    "boneMatrices",     "useTexture",        "texture",           "toonTexture",
};

bool CompileShader(GLuint shader, const char* source, const char* kind) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status) {
        LogInfo("%s shader compiled (status: %i)\n", kind, status);
        return true;
    }
    LogWarning("%s shader not compiled (status: %i)\n", kind, status);
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
    if (text[0]) LogInfo("%s", text);
    return false;
}

}  // namespace

bool TShaderProgram::Compile(const char* vertexSource, const char* fragmentSource) {
    Delete();
    m_vertex = glCreateShader(GL_VERTEX_SHADER);
    m_fragment = glCreateShader(GL_FRAGMENT_SHADER);
    bool compiled = CompileShader(m_vertex, vertexSource, "Vertex");
    // The call stands before the && so that the fragment shader is compiled and its errors logged
    // even when the vertex shader has failed.
    compiled = CompileShader(m_fragment, fragmentSource, "Fragment") && compiled;
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertex);
    glAttachShader(m_program, m_fragment);
    glLinkProgram(m_program);
    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status) {
        LogInfo("Shader linked (status: %i)\n", status);
    } else {
        LogWarning("Shader not linked (status: %i)\n", status);
    }
    return compiled && status;
}

void TShaderProgram::Use() const { glUseProgram(m_program); }

void TShaderProgram::Unbind() { glUseProgram(0); }

void TShaderProgram::Delete() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vertex) glDeleteShader(m_vertex);
    if (m_fragment) glDeleteShader(m_fragment);
    m_program = m_vertex = m_fragment = 0;
    // Locations belong to one linked program; kept flags would hand the old program's locations to
    // the next one.
    m_attributeKnown = {};
    m_uniformKnown = {};
}

// The flag, not the value, tells whether a lookup was made, because 0 is a valid location and -1 a
// valid answer. A missing input is therefore also asked for only once.
GLint TShaderProgram::Attribute(TShaderAttribute attribute) {
    if (!m_attributeKnown[attribute]) {
        m_attributes[attribute] =
            m_program ? glGetAttribLocation(m_program, kAttributeNames[attribute]) : -1;
        m_attributeKnown[attribute] = true;
    }
    return m_attributes[attribute];
}

GLint TShaderProgram::Uniform(TShaderUniform uniform) {
    if (!m_uniformKnown[uniform]) {
        m_uniforms[uniform] =
            m_program ? glGetUniformLocation(m_program, kUniformNames[uniform]) : -1;
        m_uniformKnown[uniform] = true;
    }
    return m_uniforms[uniform];
}
