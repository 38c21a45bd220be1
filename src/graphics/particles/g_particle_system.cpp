#include "graphics/particles/g_particle_system.h"

#include <memory>

#include "graphics/particles/g_particle_emitter.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

bool TGParticleSystem::LoadContainer(const TQuorvellanObject& container) {
    Clear();
    if (container.IsEmpty()) return false;
    SetCamera(container.GetFloat(ParticleContainerCameraZPosition),
              container.GetFloat(ParticleContainerCameraZoom));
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
