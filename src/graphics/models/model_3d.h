#pragma once

#include <assimp/scene.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "base/geometry.h"
#include "graphics/models/model_camera.h"
#include "graphics/models/model_light.h"
#include "graphics/models/model_mesh.h"
#include "graphics/models/model_render_targets.h"
#include "graphics/models/model_screen_rect.h"
#include "graphics/models/outfit_model_settings.h"
#include "graphics/models/shader_program.h"

class TModelAnimationHandle;
class TModelAnimator;
class TPictureIO;
class TQuorvellan;
class TQuorvellanObject;

// One imported model with everything drawn from it: mesh records, textures, shader
// programs, animator, camera, light and the off-screen targets it renders into. Owned by the
// model cache; its animation handles are its own until they are released.
class TModel3D {
public:
    TModel3D(const std::string& fileName, const TQuorvellanObject& outfit);
    // Detaches the handles still held and frees every GL object of the model.
    ~TModel3D();
    TModel3D(const TModel3D&) = delete;
    TModel3D& operator=(const TModel3D&) = delete;

    // Makes the imported scene, which the model owns from now on, ready to render; false
    // (logged) when it cannot be.
    bool Load(const aiScene* scene);
    void SetTextures(const std::vector<std::string>& paths);

    // A handle of the animation, one with index -1 for an index the model does not have
    // (with a warning, once per index).
    TModelAnimationHandle* CreateAnimation(int index, const TQuorvellanObject& outfit);
    // Deletes the handle when it is the model's; the number of handles left.
    int DeleteAnimation(TModelAnimationHandle* handle);
    // Takes the remaining handles away from the model (they are detached).
    std::vector<std::unique_ptr<TModelAnimationHandle>> TakeAnimations();
    int GetAnimationCount() const { return int(m_animations.size()); }

    void SetAnimationIndex(int index);
    int GetAnimationIndex() const { return m_animationIndex; }
    // Turns the model to the direction in degrees with an outfit's view and light.
    void SetDirection(int degrees, const TOutfitModelSettings& settings);
    // Renders one frame at the time in ms into the output texture.
    void Render(int32_t ms, double ticksPerSecond);
    // The model's origin in its picture, in pixels from the top left.
    TPoint GetProjectedCenter() const;
    const TProjectedBox& GetProjectedBox() const { return m_projectedBox; }

    const std::string& GetFileName() const { return m_fileName; }
    const aiScene* GetScene() const { return m_scene; }
    TPictureIO* GetPicture() const { return m_picture.get(); }
    int64_t GetTexture() const { return m_outputTexture; }
    const std::vector<std::unique_ptr<TModelMesh>>& GetMeshes() const { return m_meshes; }
    const std::vector<GLuint>& GetTextures() const { return m_textures; }
    const glm::mat4& GetModelMatrix() const { return m_modelMatrix; }
    const TModelCamera& GetCamera() const { return m_camera; }
    const TModelLight& GetLight() const { return m_light; }
    TModelAnimator* GetAnimator() const { return m_animator.get(); }

private:
    bool BuildMeshes();
    void CompilePrograms();
    bool CreateRenderTargets();
    void LoadTexture(size_t material, const std::string& path);
    void DeleteTextures();
    void UpdateProjectedBox();
    void BuildToonRamp(int nuances);

    void SetUpProgram(TShaderProgram& program);
    void RenderNode(TShaderProgram& program, const aiNode& node);
    void RenderMesh(TShaderProgram& program, unsigned meshIndex);
    void DrawMeshTriangles(TShaderProgram& program, const TModelMesh& mesh, bool textured);
    void RenderShadow();

    std::string m_fileName;
    // The outfit's game, whose virtual paths name the model's companion files.
    const TQuorvellan* m_game;
    const aiScene* m_scene = nullptr;
    TModelBounds m_bounds;
    std::vector<std::unique_ptr<TModelMesh>> m_meshes;
    // One per material; 0 where no texture was loaded.
    std::vector<GLuint> m_textures;
    std::vector<std::string> m_texturePaths;
    TShaderProgram m_litProgram;
    TShaderProgram m_toonProgram;
    TShaderProgram m_shadowProgram;
    std::unique_ptr<TModelAnimator> m_animator;
    TModelCamera m_camera;
    TModelLight m_light;
    TOutfitModelSettings m_settings;
    glm::mat4 m_modelMatrix{1.0f};
    float m_yaw = 0.0f;
    float m_shadowHalfSize = 0.0f;
    int m_animationIndex = 0;
    std::unique_ptr<TPictureIO> m_picture;
    int64_t m_outputTexture = -1;
    TModelRenderTargets m_targets;
    // The ramp of each nuance count the outfits on this model asked for: outfits that differ
    // on one model take turns every frame.
    std::map<int, GLuint> m_toonRamps;
    GLuint m_toonRamp = 0;
    int m_toonNuances = -1;
    TProjectedBox m_projectedBox;
    glm::mat4 m_boxMatrix{0.0f};
    std::vector<std::unique_ptr<TModelAnimationHandle>> m_animations;
    // The animation indexes asked for that the file does not have, each told once.
    std::set<int> m_missingAnimations;
};
