#include "graphics/models/model_cache.h"

#include <memory>

#include "graphics/models/gl_model_cache.h"
#include "graphics/renderer/graphics_ogl.h"

namespace {

TModelCache*& Installed() {
    static TModelCache* cache = nullptr;
    return cache;
}

std::unique_ptr<TGLModelCache>& Made() {
    static std::unique_ptr<TGLModelCache> cache;
    return cache;
}

// Models are drawn with OpenGL; under any other renderer (the tests' recording one) there
// is no context to draw them in.
bool RendererIsOpenGL() {
    return dynamic_cast<TGraphicsOGL*>(TGraphicsInterface::Instance()) != nullptr;
}

}  // namespace

TModelCache* TModelCache::Get() {
    if (TModelCache* current = Current()) return current;
    if (!RendererIsOpenGL() || !TGLModelCache::CheckGLSupport()) return nullptr;
    Made() = std::make_unique<TGLModelCache>();
    return Made().get();
}

TModelCache* TModelCache::Current() { return Installed() ? Installed() : Made().get(); }

void TModelCache::SetInstance(TModelCache* cache) { Installed() = cache; }

void TModelCache::Destroy() { Made().reset(); }
