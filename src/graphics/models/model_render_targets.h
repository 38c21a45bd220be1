#pragma once

#include <GL/glew.h>

// The off-screen targets of a model: a multisampled colour and depth framebuffer the model
// is drawn into, resolved into the model's output texture through a second framebuffer.
class TModelRenderTargets {
public:
    static constexpr int kSize = 1024;
    // Asked for; the driver may allow fewer.
    static constexpr int kSamples = 5;

    TModelRenderTargets() = default;
    ~TModelRenderTargets();
    TModelRenderTargets(const TModelRenderTargets&) = delete;
    TModelRenderTargets& operator=(const TModelRenderTargets&) = delete;

    // False when the framebuffers are incomplete; GL errors are left to the caller.
    bool Create(GLuint outputTexture, int samples);
    // Binds the multisampled framebuffer at its full size.
    void Bind() const;
    // Copies the multisampled colours into the output texture.
    void Resolve() const;

private:
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    GLuint m_multisampled = 0;
    GLuint m_resolved = 0;
};
