#pragma once

#include "graphics/particles/g_particle_system.h"
#include "model/core/stop_watch.h"
#include "scene/objects/m_object.h"
#include "scene/objects/object_scene.h"

// A scene object: shown or hidden by its condition, shifted against the scene's scroll by its
// own scroll factors, tinted with the scene's brightness, with a hint animation for the snoop
// display. The scene that creates it outlives it.
class TGObject : public TMObject {
public:
    TGObject(const TQuorvellanObject& data, TObjectScene& scene);
    ~TGObject() override;

    bool HitTest(TPoint point, const TSceneHitTestFilter& filter) override;
    bool IsWalkable() override;
    void TurnCharacter(TExecutingCharacter& character) override;
    void SetActive(bool active) override;
    void Draw() override;
    void AttachAnimation(TGAnimation* animation) override;
    void ShowSnoopAnimation(bool show) override;
    void OnAnimationRemoved(TGAnimation* animation) override;

    bool HasScrollFactor() const { return m_hasScrollFactor; }
    TGAnimation* GetSnoopAnimation() const { return m_snoopAnimation; }
    bool HasParticleSystem() const { return m_hasParticleSystem; }
    const TGParticleSystem& GetParticleSystem() const { return m_particleSystem; }

protected:
    // The condition's value, negated as the object says.
    bool IsShownByCondition() const;
    // Factors of 100 move with the scene; the stored ones are their difference to 100.
    void TakeScrollFactors(int x, int y);
    // The point shifted by the part of the scene's scroll the object does not follow.
    TPoint ScrollShift() const;
    // The object's animations, its own and those actions started on it, scroll as it does.
    void GiveScrollFactorsToAnimations();

    TObjectScene& m_scene;
    bool m_hasScrollFactor = false;
    int m_scrollFactorX = 0;
    int m_scrollFactorY = 0;
    TGAnimation* m_snoopAnimation = nullptr;
    bool m_hasParticleSystem = false;
    TGParticleSystem m_particleSystem;
    TStopWatch m_particleTimer;
};
