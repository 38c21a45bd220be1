#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/models/model_cache.h"
#include "graphics/models/model_import_queue.h"

class TModel3D;

// The model cache over OpenGL.
class TGLModelCache : public TModelCache {
public:
    TGLModelCache();
    ~TGLModelCache() override;

    // Whether the driver has every extension the models need, with a warning naming the
    // first one missing; sets the state the models render with.
    static bool CheckGLSupport();

    bool Contains(const std::string& key) const override;
    TModelLoad LoadModel(const std::string& key, const TQuorvellanObject& outfit,
                         const std::vector<std::string>& textures) override;
    TModel3DAnimation* CreateAnimation(const std::string& key, int index,
                                       const TQuorvellanObject& outfit) override;
    void ReleaseAnimation(TModel3DAnimation* animation) override;
    void RemoveModel(const std::string& key);

    TModel3D* Find(const std::string& key) const;
    int GetModelCount() const { return int(m_models.size()); }

private:
    TModelLoad Refuse(const std::string& key, const std::string& reason);
    TModelLoad Finish(const std::string& key, TModelImport& import,
                      const TQuorvellanObject& outfit, const std::vector<std::string>& textures);
    // A model replaced under its key stays while it has handles.
    void Retire(std::unique_ptr<TModel3D> model);

    std::unordered_map<std::string, std::unique_ptr<TModel3D>> m_models;
    // Models replaced under their key while they still had handles.
    std::vector<std::unique_ptr<TModel3D>> m_replaced;
    // The imports under way, by key; their helpers go with the cache.
    TModelImportQueue m_imports;
    // The files that could not be loaded: a refusal is told and paid for once.
    std::unordered_set<std::string> m_refused;
};
