/*
 * Sets up a model's picture, camera and light, and manages its textures and animation handles. The
 * constructor takes view and light from the outfit; SetTextures uploads only once there is a
 * scene, whose material count sizes the texture list. Handles stay in m_animations until they are
 * deleted singly or taken all together, and they are detached whenever they part from the model
 * without being released. Creating and destroying a model both need a current OpenGL context.
 */
#include "graphics/models/model_3d.h"

#include <algorithm>

#include "base/log.h"
#include "graphics/models/model_animation_handle.h"
#include "graphics/models/model_animator.h"
#include "graphics/models/model_library.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object.h"

TModel3D::TModel3D(const std::string& fileName, const TQuorvellanObject& outfit)
    : m_fileName(fileName),
      m_game(outfit.GetModel()),
      m_settings(ReadOutfitModelSettings(outfit)),
      m_picture(std::make_unique<TPictureIO>()) {
    m_outputTexture = m_picture->CreateRenderTarget(TModelRenderTargets::kSize,
                                                    TModelRenderTargets::kSize, false);
    m_camera.SetHeight(0.0f);
    m_camera.SetAngle(float(m_settings.cameraAngle));
    const glm::vec3& light = m_settings.lightPosition;
    m_light.SetPosition(light.x, light.y, light.z);
    const glm::vec4& ambient = m_settings.ambientColour;
    m_light.SetAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    const glm::vec4& diffuse = m_settings.lightColour;
    m_light.SetDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
}

// Handles are detached before they are deleted, and the animator goes before the scene so that it
// does not outlive it.
TModel3D::~TModel3D() {
    for (const auto& handle : m_animations) handle->Detach();
    m_animations.clear();
    m_animator.reset();
    DeleteTextures();
    for (const auto& [nuances, ramp] : m_toonRamps) glDeleteTextures(1, &ramp);
    ReleaseModelScene(m_scene);
}

TModelAnimationHandle* TModel3D::CreateAnimation(int index, const TQuorvellanObject& outfit) {
    const unsigned count = m_scene ? m_scene->mNumAnimations : 0;
    // The insertion succeeds once per index, which limits the warning: with 3 animations, index 3
    // warns on the first request and is silent afterwards. The handle is created either way.
    // Without a scene every index counts as missing.
    if ((index < 0 || unsigned(index) >= count) && m_missingAnimations.insert(index).second) {
        LogWarning("Model \"%s\" has no animation %d (it has %u): the animation asking for it "
                   "shows nothing.",
                   m_fileName, index, count);
    }
    m_animations.push_back(std::make_unique<TModelAnimationHandle>(*this, index, outfit));
    // The pointer survives growth of the vector, since only the owning pointers move.
    return m_animations.back().get();
}

int TModel3D::DeleteAnimation(TModelAnimationHandle* handle) {
    std::erase_if(m_animations, [&](const auto& held) { return held.get() == handle; });
    return int(m_animations.size());
}

// Moving the vector out leaves it empty, so the model's destructor finds no handles to delete.
std::vector<std::unique_ptr<TModelAnimationHandle>> TModel3D::TakeAnimations() {
    for (const auto& handle : m_animations) handle->Detach();
    return std::move(m_animations);
}

// An index out of range is still stored, but the animator keeps its previous animation.
void TModel3D::SetAnimationIndex(int index) {
    if (index == m_animationIndex) return;
    m_animationIndex = index;
    if (m_animator && m_scene && index >= 0 && unsigned(index) < m_scene->mNumAnimations) {
        m_animator->SetAnimation(index);
    }
}

void TModel3D::SetTextures(const std::vector<std::string>& paths) {
    m_texturePaths = paths;
    if (!m_scene || paths.empty()) return;
    // Path i belongs to material i, so there may be fewer paths than materials but not more. With
    // 2 paths and 3 materials, the third texture stays 0.
    if (m_scene->mNumMaterials < paths.size()) {
        LogWarning("The number of textures in the ZEK file and the model file \"%s\" differ.",
                   m_fileName);
        return;
    }
    // The old textures must be freed before assign overwrites their names, which would leak them.
    DeleteTextures();
    m_textures.assign(m_scene->mNumMaterials, 0);
    for (size_t i = 0; i < paths.size(); ++i) LoadTexture(i, paths[i]);
}

// Uploaded as RGBA whatever the picture's own layout, so that its alpha is kept.
void TModel3D::LoadTexture(size_t material, const std::string& path) {
    TPictureIO picture;
    TSprite sprite;
    sprite.SetPath(path);
    if (path.empty() || !picture.Load(sprite, TPictureIO::eLoadPixelsOnly)) {
        LogWarning("The texture file \"%s\" of model \"%s\" was not found.", path, m_fileName);
        return;
    }
    const int width = picture.GetPixelWidth();
    const int height = picture.GetPixelHeight();
    // The cast makes the product a size_t, so large pictures do not overflow int.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = picture.GetRow(y);
        for (int x = 0; x < width; ++x, out += 4) {
            in = picture.ReadPixel(in, out[0], out[1], out[2], out[3]);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Set before the upload, because the mipmaps are generated when level 0 is specified; the
    // minifying filter needs them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows are packed without padding. With an alignment of 8, a picture 3 pixels wide would
    // be read at 16 bytes a row instead of 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_textures[material] = texture;
}

// The names are zeroed but the list keeps its size, so a second call deletes nothing twice.
void TModel3D::DeleteTextures() {
    for (GLuint texture : m_textures) {
        if (texture) glDeleteTextures(1, &texture);
    }
    std::fill(m_textures.begin(), m_textures.end(), 0);
}
