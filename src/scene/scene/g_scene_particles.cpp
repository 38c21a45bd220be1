// The scene's particle effect.
#include "graphics/particles/particle_steps.h"
#include "model/schema/game_schema_names.h"
#include "scene/scene/g_scene.h"

void TGScene::LoadParticleSystem() {
    const TQuorvellanObject container = GetLink(SceneParticleSystem);
    m_hasParticleSystem = !container.IsEmpty();
    if (!m_hasParticleSystem) {
        m_particleSystem.Clear();
        return;
    }
    m_particleSystem.LoadContainer(container);
    m_particleTimer.Restart();
}

void TGScene::DrawParticles() {
    StepAndDrawParticleSystem(m_particleSystem, m_particleTimer, GetScrollPosition(),
                              GetViewSize().height);
}
