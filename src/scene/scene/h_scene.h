#pragma once

#include "base/event_handler_interface.h"
#include "scene/scene/g_scene.h"

// The one scene object of the game: it watches the fields of the scene it shows.
class THScene : public TGScene, public TEventHandlerInterface {
public:
    THScene() = default;
    ~THScene() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;
    // The field watching moves with the scene shown.
    void Retarget(const TQuorvellanObject& scene) override;

private:
    void PlayChangedMusic();
    // The characters standing on the scene walk on its new way system from now on.
    void SwitchWaySystem();
};
