#include "scene/scene/h_scene.h"

#include <algorithm>

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

THScene::~THScene() { RemoveListener(this); }

void THScene::ShowScene(const TQuorvellanObject& scene, int fadeMode) {
    if (scene.IsEmpty()) return;
    if (!IsEmpty()) RemoveListener(this);
    TQuorvellanObject(scene).AddListener(this, eEventFieldChanged);
    TGScene::ShowScene(scene, fadeMode);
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
            SetScrollArea(GetRect(SceneScrollableArea), GetBackground().GetWidth(),
                          GetBackground().GetHeight());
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
