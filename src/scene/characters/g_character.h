#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/managed_object/managed_object.h"

class TGInterface;
class TTButton;

// The runtime object of a character: a screen object ordered by the y of its feet. Only
// what the game control and the scene call is here so far: it is never placed on a scene,
// so it neither walks nor speaks, plays sounds or animations.
class TGCharacter : public TManagedObject {
public:
    explicit TGCharacter(const TQuorvellanObject& character) : TManagedObject(character) {}

    int32_t GetOrder() const override { return m_position.y; }

    // Outfit animations, comment set, walking sound and timers.
    void Initialize() {}
    void PlaceOnScene(const TQuorvellanObject&, TPoint, int) {}
    bool IsOnScene() const { return false; }
    void UpdateWalking() {}
    void UpdateFollow() {}
    void FinishWalking() {}
    void StopWalking(bool) {}
    void UpdateRandomAnimation() {}
    void ResetRandomAnimationTimer() {}
    // Moves the character's timers on by the time spent in a menu (does nothing yet).
    void ResumeTimers() {}
    void SayComment(const TTButton&) {}
    void StartWalkingSound() {}
    void StopWalkingSound() {}
    void BuildScaleTable(int) {}
    void PreloadOutfitAnimations() {}
    // Whether an outfit change frees the animations of the outfit left (does nothing yet).
    void SetUnloadOnOutfitChange(bool) {}
    void UnloadOutfitAnimations() {}
    void UpdateIdleAnimation() {}
    void PlayStandingAnimation() {}
    // Character animations (seams: a character plays none yet, so none can be started).
    TGAnimation* PlayCharacterAnimation(const TQuorvellanObject&, int, bool) { return nullptr; }
    bool IsCharacterAnimation() const { return false; }
    void EndAnimationState(bool) {}
    // The talk animation while a spoken text of the character is shown (not played yet).
    void PlayTalkAnimation() {}
    void EndTalkAnimation() {}
    int GetScalePercent() const { return 100; }
    // Where the character's picture is drawn in the scene; empty while it shows none.
    TRect GetImageRect() const { return {}; }
    // Neither idle nor standing (never yet: it does not move).
    bool IsBusy() const { return false; }
    bool IsWalkingSoundPlaying() const { return false; }
    const std::string& GetWalkingSound() const { return m_walkingSound; }
    // The runtime interfaces of CharacterInterfaces, in their order.
    void UpdateInterfaces() {
        m_interfaces.clear();
        TGameControlInterface* control = TGameControlInterface::Instance();
        TQuorvellanObjectList links;
        if (!control || !GetLinks(CharacterInterfaces, 1, links)) return;
        for (size_t i = 0; i < links.Count(); ++i) {
            if (TGInterface* runtime = control->FindInterface(links[i])) {
                m_interfaces.push_back(runtime);
            }
        }
    }
    std::vector<TGInterface*> GetInterfaces() const { return m_interfaces; }

private:
    std::string m_walkingSound;
    std::vector<TGInterface*> m_interfaces;
};

// The character with its field watching; the class the game control creates.
class THCharacter : public TGCharacter {
public:
    explicit THCharacter(const TQuorvellanObject& character) : TGCharacter(character) {}
};
