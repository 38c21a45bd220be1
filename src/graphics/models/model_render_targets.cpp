/*
 * Draws a model with multisampling and brings the result into a plain texture. Create builds two
 * framebuffers, one over multisampled colour and depth renderbuffers and one over the caller's
 * texture; Bind then directs drawing to the first, and Resolve copies its colour to the second.
 * All of it needs the GL context current.
 */
#include "graphics/models/model_render_targets.h"

#include "base/log.h"

// The output texture is not deleted here: it stays the caller's. What a failed Create made is
// freed here too.
TModelRenderTargets::~TModelRenderTargets() {
    if (m_multisampled) glDeleteFramebuffersEXT(1, &m_multisampled);
    if (m_resolved) glDeleteFramebuffersEXT(1, &m_resolved);
    if (m_colour) glDeleteRenderbuffersEXT(1, &m_colour);
    if (m_depth) glDeleteRenderbuffersEXT(1, &m_depth);
}

bool TModelRenderTargets::Create(GLuint outputTexture, int samples) {
    glGenRenderbuffersEXT(1, &m_colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_colour);
    glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_RGBA8, kSize, kSize);
    // Depth takes the same sample count as colour, since a framebuffer with differing counts is
    // incomplete.
    glGenRenderbuffersEXT(1, &m_depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_depth);
    glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_DEPTH_COMPONENT, kSize,
                                        kSize);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

    // Kept so that the caller's framebuffer is bound again on success and on failure alike.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    glGenFramebuffersEXT(1, &m_multisampled);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_multisampled);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 m_colour);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 m_depth);
    const GLenum multisampledStatus = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glGenFramebuffersEXT(1, &m_resolved);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_resolved);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              outputTexture, 0);
    const GLenum resolvedStatus = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(previous));
    // Both are tested only after the old binding is back, so the warning can show both status
    // values.
    if (multisampledStatus != GL_FRAMEBUFFER_COMPLETE_EXT ||
        resolvedStatus != GL_FRAMEBUFFER_COMPLETE_EXT) {
        LogWarning("The render targets of a 3D model are incomplete (%#x, %#x).",
                   multisampledStatus, resolvedStatus);
        return false;
    }
    return true;
}

// Changes the viewport as well and restores neither; the caller does that.
void TModelRenderTargets::Bind() const {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_multisampled);
    glViewport(0, 0, kSize, kSize);
}

// Leaves the two framebuffers bound for reading and drawing. Source and target rectangles are the
// same size, as a blit from a multisampled framebuffer requires. Depth is not copied.
void TModelRenderTargets::Resolve() const {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_multisampled);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, m_resolved);
    glBlitFramebufferEXT(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}
