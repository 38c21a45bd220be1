#pragma once

#include <string>

#include "base/geometry.h"
#include "model/table_classes/tt_character.h"

// The runtime object of a character. Only what the game control calls is here so far: it is
// never placed on a scene, so it neither walks nor plays sounds or animations.
class TGCharacter : public TTCharacter {
public:
    explicit TGCharacter(const TQuorvellanObject& character) : TTCharacter(character) {}
    virtual ~TGCharacter() = default;

    // Outfit animations, comment set, walking sound and timers.
    void Initialize() {}
    void PlaceOnScene(const TQuorvellanObject&, TPoint, int) {}
    bool IsOnScene() const { return false; }
    void UpdateWalking() {}
    void UpdateFollow() {}
    void FinishWalking() {}
    void UpdateRandomAnimation() {}
    void ResetRandomAnimationTimer() {}
    TPoint GetPosition() const { return {}; }
    int GetScalePercent() const { return 100; }
    bool IsWalkingSoundPlaying() const { return false; }
    const std::string& GetWalkingSound() const { return m_walkingSound; }

private:
    std::string m_walkingSound;
};

// The character with its field watching; the class the game control creates.
class THCharacter : public TGCharacter {
public:
    explicit THCharacter(const TQuorvellanObject& character) : TGCharacter(character) {}
};
