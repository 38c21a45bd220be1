#pragma once

#include "base/event_handler_interface.h"
#include "scene/scene/g_scene.h"

// The one scene object of the game: it watches the fields of the scene it shows.
class THScene : public TGScene, public TEventHandlerInterface {
public:
    THScene() = default;
    ~THScene() override;

    void ShowScene(const TQuorvellanObject& scene, int fadeMode) override;
    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;
};
