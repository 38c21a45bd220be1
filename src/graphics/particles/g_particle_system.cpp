#include "graphics/particles/g_particle_system.h"

#include <cmath>
#include <memory>

#include "base/log.h"
#include "graphics/particles/g_particle_emitter.h"
#include "graphics/particles/particle_settings.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

bool TGParticleSystem::LoadContainer(const TQuorvellanObject& container) {
    Clear();
    if (container.IsEmpty()) return false;
    LoadCamera(container);
    TQuorvellanObjectList particles;
    container.GetLinks(ParticleContainerParticles, 0, particles);
    for (size_t i = 0; i < particles.Count(); ++i) {
        auto emitter = std::make_unique<TGParticleEmitter>(GetRandom());
        emitter->Load(particles[i]);
        auto picture = std::make_unique<TPictureIO>();
        // Lines are drawn without a texture, and often have none.
        const std::string& path = particles[i].GetPath(ParticleTexture);
        if (!path.empty()) {
            TSprite texture;
            texture.SetPath(path);
            picture->LoadOwnTexture(texture);
        }
        AddEmitter(std::move(emitter), std::move(picture));
    }
    return true;
}

// The camera stands where its data says, unless that hides the effect: a depth that is no
// number, or a zoom of 0 or none, is the default one, with a warning.
void TGParticleSystem::LoadCamera(const TQuorvellanObject& container) {
    float z = container.GetFloat(ParticleContainerCameraZPosition);
    float zoom = container.GetFloat(ParticleContainerCameraZoom);
    if (!IsUsable(z)) {
        LogWarning("Particle container '%s': camera z %g is invalid, using %g", container.GetName(),
                   z, kDefaultCameraZ);
        z = kDefaultCameraZ;
    }
    if (!IsUsable(zoom) || zoom == 0.0f) {
        LogWarning("Particle container '%s': camera zoom %g is invalid, using %g",
                   container.GetName(), zoom, kDefaultCameraZoom);
        zoom = kDefaultCameraZoom;
    }
    SetCamera(z, zoom);
}

bool TGParticleSystem::IsUsable(float value) {
    return std::isfinite(value) && std::fabs(value) <= TParticleSettings::kMaxMagnitude;
}
