#pragma once

#include <memory>
#include <string>

#include "graphics/models/model_3d_animation.h"
#include "graphics/models/model_screen_rect.h"
#include "model/core/quorvellan_object.h"

class TModel3D;

// One animation of a cached model as one outfit shows it. Outfits that name the same file
// share one model, so the handle puts its own animation and its outfit's view on the model
// before each render, and keeps where the model showed in that render. Its picture shows the
// model's output texture but is the handle's own, so each character keeps the place it was
// drawn at for its hit tests, its texts and its scrolling.
class TModelAnimationHandle : public TModel3DAnimation {
public:
    // A handle of no animation (index -1) has no picture and lasts 0 ms.
    TModelAnimationHandle(TModel3D& model, int index, const TQuorvellanObject& outfit);
    ~TModelAnimationHandle() override;

    void Activate() override;
    bool IsActive() const override;
    void SetDirection(int degrees) override;
    void Render(int32_t timeMs) override;
    void SetTicksPerSecond(double ticks) override { m_ticksPerSecond = ticks; }
    int32_t GetDurationMs() const override;
    TPoint GetCenter() const override { return m_center; }
    TRect GetScreenRect(const TRect& area) const override;
    TPictureIO* GetPicture() const override { return m_picture.get(); }
    const std::string& GetModelPath() const override { return m_modelPath; }

    // The model goes before the handle: the handle then renders nothing, and lets go of
    // its outfit, whose database may go before it.
    void Detach();
    TModel3D* GetModel() const { return m_model; }
    int GetIndex() const { return m_index; }
    const std::string& GetName() const { return m_name; }
    double GetDuration() const { return m_duration; }
    double GetTicksPerSecond() const { return m_ticksPerSecond; }

private:
    TModel3D* m_model;
    TQuorvellanObject m_outfit;
    std::unique_ptr<TPictureIO> m_picture;
    int64_t m_texture = -1;
    int m_index = -1;
    double m_duration = 0.0;
    double m_ticksPerSecond = 0.0;
    std::string m_name;
    std::string m_modelPath;
    int m_direction = -90;
    TPoint m_center;
    TProjectedBox m_box;
};
