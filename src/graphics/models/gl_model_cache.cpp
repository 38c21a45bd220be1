/*
 * Carries each model from import to release under its key. LoadModel is meant to be called again
 * while it answers eModelLoading; once the import is done, Finish builds the model and stores it,
 * or the key is remembered as refused. Animation handles belong to their model, and
 * ReleaseAnimation deletes a model along with its last handle. When a model goes earlier, its
 * handles move to a list shared by all caches, so that the pointers their holders have stay valid.
 */
#include "graphics/models/gl_model_cache.h"

#include <GL/glew.h>

#include <algorithm>

#include "base/log.h"
#include "graphics/models/gl_errors.h"
#include "graphics/models/gl_extensions.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animation_handle.h"

namespace {

// The hash map's buckets.
constexpr size_t kBuckets = 100;

// What the model code calls: the first six as the models have always asked for, then the
// multisampled targets, their resolve and the shaders' integer bone indices.
constexpr const char* kRequiredExtensions[] = {
    "GL_EXT_framebuffer_object",      "GL_EXT_framebuffer_sRGB",  "GL_EXT_vertex_array",
    "GL_ARB_vertex_program",          "GL_ARB_fragment_program",  "GL_ARB_vertex_buffer_object",
    "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_blit",  "GL_EXT_gpu_shader4",
};

// Handles whose model went while someone still held them: they stay valid, without model
// or picture, until they are released or the process ends.
std::vector<std::unique_ptr<TModelAnimationHandle>>& DetachedHandles() {
    static std::vector<std::unique_ptr<TModelAnimationHandle>> handles;
    return handles;
}

// Has to run before the model is destroyed, because the model's destructor deletes the handles it
// still has.
void DetachHandles(TModel3D& model) {
    for (auto& handle : model.TakeAnimations()) DetachedHandles().push_back(std::move(handle));
}

}  // namespace

TGLModelCache::TGLModelCache() { m_models.reserve(kBuckets); }

// The handles are moved out first; the members, and the models with them, are destroyed after this
// body.
TGLModelCache::~TGLModelCache() {
    for (auto& entry : m_models) DetachHandles(*entry.second);
    for (auto& model : m_replaced) DetachHandles(*model);
}

// Needs a current context. Without an extension string the list is empty, so the first required
// extension is reported as missing.
bool TGLModelCache::CheckGLSupport() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    const std::string extensions = text ? reinterpret_cast<const char*>(text) : "";
    for (const char* name : kRequiredExtensions) {
        if (!HasGLExtension(extensions, name)) {
            LogWarning("%s is not supported, 3D models cannot be displayed.", name);
            return false;
        }
    }
    glEnable(GL_MULTISAMPLE);
    glClearDepth(1.0);
    glFrontFace(GL_CW);
    // Errors still pending from earlier calls count too, as the whole queue is read here.
    return !ReportGLErrors();
}

bool TGLModelCache::Contains(const std::string& key) const { return m_models.count(key) != 0; }

TModel3D* TGLModelCache::Find(const std::string& key) const {
    const auto found = m_models.find(key);
    return found == m_models.end() ? nullptr : found->second.get();
}

// Loaded models are not looked up here: asking for a key that is already loaded goes through the
// import queue again, and the result replaces the old model. A refused key is answered at once,
// and RemoveModel does not lift the refusal.
TModelLoad TGLModelCache::LoadModel(const std::string& key, const TQuorvellanObject& outfit,
                                    const std::vector<std::string>& textures) {
    if (m_refused.count(key)) return eModelRefused;
    if (!m_imports.Contains(key)) LogInfo("Loading model \"%s\".", key);
    switch (m_imports.Ask(key, outfit.GetModel())) {
        case TModelImport::eRunning:
            return eModelLoading;
        case TModelImport::eImported:
            return Finish(key, *m_imports.Take(key), outfit, textures);
        case TModelImport::eRefused:
            break;
    }
    return Refuse(key, m_imports.Take(key)->GetReason());
}

TModelLoad TGLModelCache::Refuse(const std::string& key, const std::string& reason) {
    LogWarning("Loading of model \"%s\" failed. %s", key, reason);
    m_refused.insert(key);
    return eModelRefused;
}

// A model whose scene cannot be made ready says why itself.
TModelLoad TGLModelCache::Finish(const std::string& key, TModelImport& import,
                                 const TQuorvellanObject& outfit,
                                 const std::vector<std::string>& textures) {
    auto model = std::make_unique<TModel3D>(key, outfit);
    if (!model->Load(import.TakeScene())) {
        m_refused.insert(key);
        return eModelRefused;
    }
    model->SetTextures(textures);
    // Reached only after a successful load, so a failed one leaves the model stored earlier in
    // place. A new key gives an empty entry. An old model must be retired before the assignment,
    // which would otherwise destroy it together with handles still held.
    auto& entry = m_models[key];
    if (entry) Retire(std::move(entry));
    entry = std::move(model);
    return eModelLoaded;
}

// A model without handles is destroyed when the parameter goes out of scope.
void TGLModelCache::Retire(std::unique_ptr<TModel3D> model) {
    if (model->GetAnimationCount() > 0) m_replaced.push_back(std::move(model));
}

TModel3DAnimation* TGLModelCache::CreateAnimation(const std::string& key, int index,
                                                  const TQuorvellanObject& outfit) {
    TModel3D* model = Find(key);
    return model ? model->CreateAnimation(index, outfit) : nullptr;
}

// With two handles on a model, the first release leaves one and the model stays; the second leaves
// none and the model is deleted. A detached handle has no model and is deleted from the shared
// list instead.
void TGLModelCache::ReleaseAnimation(TModel3DAnimation* animation) {
    auto* handle = static_cast<TModelAnimationHandle*>(animation);
    if (!handle) return;
    TModel3D* model = handle->GetModel();
    if (!model) {
        std::erase_if(DetachedHandles(), [&](const auto& held) { return held.get() == handle; });
        return;
    }
    if (model->DeleteAnimation(handle) > 0) return;
    // Searched by address, not by key: a replaced model shares its key with its successor, which
    // must not be erased in its place.
    const auto cached = std::find_if(m_models.begin(), m_models.end(),
                                     [&](const auto& entry) { return entry.second.get() == model; });
    if (cached != m_models.end()) {
        m_models.erase(cached);
        return;
    }
    std::erase_if(m_replaced, [&](const auto& held) { return held.get() == model; });
}

// Handles still held are detached rather than deleted, and their later release takes the path for
// handles without a model.
void TGLModelCache::RemoveModel(const std::string& key) {
    const auto found = m_models.find(key);
    if (found == m_models.end()) return;
    DetachHandles(*found->second);
    m_models.erase(found);
}
