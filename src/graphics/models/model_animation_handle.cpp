/*
 * Plays one animation of a model that several outfits may share. Render first puts this handle's
 * animation, direction and outfit settings on the model, as another handle may have changed them,
 * then draws and copies back where the model showed. The position getters thus answer for this
 * handle's own last render. After Detach there is no model and Render does nothing.
 */
#include "graphics/models/model_animation_handle.h"

#include "base/saturated_int.h"
#include "graphics/models/model_3d.h"
#include "graphics/pictures/picture_io.h"

namespace {

constexpr double kDefaultTicksPerSecond = 15.0;

}  // namespace

TModelAnimationHandle::TModelAnimationHandle(TModel3D& model, int index,
                                             const TQuorvellanObject& outfit)
    : m_model(&model), m_outfit(outfit), m_modelPath(model.GetFileName()) {
    const aiScene* scene = model.GetScene();
    // Returning here leaves index -1, duration 0 and no picture, and Render then draws nothing.
    if (!scene || index < 0 || unsigned(index) >= scene->mNumAnimations) return;
    const aiAnimation& animation = *scene->mAnimations[index];
    m_index = index;
    m_name = animation.mName.C_Str();
    m_duration = animation.mDuration;
    m_ticksPerSecond = kDefaultTicksPerSecond;
    if (const TPictureIO* shown = model.GetPicture()) {
        m_picture = std::make_unique<TPictureIO>();
        m_picture->ShareGraphicsOf(*shown);
    }
    m_texture = model.GetTexture();
    // Where the model showed last, for use until this handle's first render.
    m_center = model.GetProjectedCenter();
    m_box = model.GetProjectedBox();
}

TModelAnimationHandle::~TModelAnimationHandle() = default;

void TModelAnimationHandle::Activate() {
    if (m_model) m_model->SetAnimationIndex(m_index);
}

bool TModelAnimationHandle::IsActive() const {
    return m_model && m_model->GetAnimationIndex() == m_index;
}

// Only stored; it takes effect at the next Render.
void TModelAnimationHandle::SetDirection(int degrees) { m_direction = degrees; }

void TModelAnimationHandle::Render(int32_t timeMs) {
    if (!m_model || m_index < 0) return;
    m_model->SetAnimationIndex(m_index);
    // The settings are read from the outfit at each render, so a changed outfit shows in the next
    // frame.
    m_model->SetDirection(m_direction, ReadOutfitModelSettings(m_outfit));
    m_model->Render(timeMs, m_ticksPerSecond);
    m_center = m_model->GetProjectedCenter();
    m_box = m_model->GetProjectedBox();
}

int32_t TModelAnimationHandle::GetDurationMs() const {
    const double ticks = m_ticksPerSecond != 0.0 ? m_ticksPerSecond : kDefaultTicksPerSecond;
    // A speed near 0 makes a duration beyond any time the game counts; it stops at the end.
    return TruncateToInt32(m_duration / ticks * 1000.0 + 0.5);
}

TRect TModelAnimationHandle::GetScreenRect(const TRect& area) const {
    return GetModelScreenRect(m_box, area);
}

void TModelAnimationHandle::Detach() {
    m_model = nullptr;
    m_outfit = TQuorvellanObject();
    m_picture.reset();
    m_texture = -1;
}
