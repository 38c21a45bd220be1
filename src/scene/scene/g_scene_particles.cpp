// The particle effects of the scene and of its objects.
#include "graphics/particles/particle_steps.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/scene/g_scene.h"

// Without a container the effect of the previous scene is cleared, so nothing of it carries over.
void TGScene::LoadParticleSystem() {
    const TQuorvellanObject container = GetLink(SceneParticleSystem);
    m_hasParticleSystem = !container.IsEmpty();
    if (!m_hasParticleSystem) {
        m_particleSystem.Clear();
        return;
    }
    m_particleSystem.LoadContainer(container);
    // Restarted so that the first step does not count the time spent before this scene was loaded.
    m_particleTimer.Restart();
}

void TGScene::DrawParticles() { DrawParticleEffect(m_particleSystem, m_particleTimer); }

void TGScene::DrawParticleEffect(TParticleSystem& system, TStopWatch& timer) const {
    const TQuorvellanObject game = GetModel() ? GetModel()->GetGameObject() : TQuorvellanObject();
    // Without a game object the height is 0, so the camera gets no height to work with.
    const int gameHeight = game.IsEmpty() ? 0 : game.GetPoint(GameWindowResolution).y;
    StepAndDrawParticleSystem(system, timer, GetScrollPosition(), gameHeight);
}
