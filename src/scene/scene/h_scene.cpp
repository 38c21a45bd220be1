#include "scene/scene/h_scene.h"

#include <algorithm>

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

THScene::~THScene() { RemoveListener(this); }

void THScene::Retarget(const TQuorvellanObject& scene) {
    if (!IsEmpty()) RemoveListener(this);
    TQuorvellanObject(scene).AddListener(this, eEventFieldChanged);
    TGScene::Retarget(scene);
}

void THScene::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    switch (fieldId) {
        case SceneScrollOnEdges:
            SetScrollable(GetBool(SceneScrollOnEdges));
            break;
        case SceneLightMap:
            LoadLightMap();
            break;
        case SceneScrollableArea:
            ApplyScrollableArea(false);
            break;
        case SceneBrightness: {
            const int32_t value = GetInt(SceneBrightness);
            const int32_t clamped = std::clamp(value, 0, 100);
            if (clamped != value) SetInt(SceneBrightness, clamped, eWriteQuiet);
            SetBrightnessPercent(clamped);
            break;
        }
        default:
            break;
    }
}
