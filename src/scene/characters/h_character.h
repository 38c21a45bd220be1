#pragma once

#include "base/event_handler_interface.h"
#include "scene/characters/g_character.h"

// The character the game control creates: it watches its own fields and those of the outfit
// it wears, and follows their changes (walks, turns, changes outfit, scene or interfaces).
class THCharacter : public TGCharacter, public TEventHandlerInterface {
public:
    explicit THCharacter(const TQuorvellanObject& character);
    ~THCharacter() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;

private:
    void ChangeOutfit(const TQuorvellanObject* previousOutfit);
    void ChangeScene(const TQuorvellanObject* previousScene);
    void ChangeFollowTarget();
    void ChangePosition();
    void ChangeInterfaces();
    void WalkToDestinationObject();
    void UpdateItemButtons();

    // The outfit listened to.
    TQuorvellanObject m_watchedOutfit;
};
