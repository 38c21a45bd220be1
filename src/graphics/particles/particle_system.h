#pragma once

#include <memory>
#include <vector>

#include "graphics/particles/particle_emitter.h"
#include "graphics/particles/particle_random.h"

class TPictureIO;

// A particle effect: its emitters, each with its own texture picture at the same index, and
// the camera it is seen through. The emitters share one generator.
class TParticleSystem {
public:
    static constexpr float kDefaultCameraZ = -3.0f;
    static constexpr float kDefaultCameraZoom = 0.6666667f;

    TParticleSystem();
    virtual ~TParticleSystem();
    TParticleSystem(const TParticleSystem&) = delete;
    TParticleSystem& operator=(const TParticleSystem&) = delete;

    // One step of every emitter, in order.
    bool Update();
    // No emitter and no picture left.
    void Clear();
    // The emitter drawn with the picture, which may be null for an untextured one. Emitters
    // are made with this system's generator.
    TParticleEmitter& AddEmitter(std::unique_ptr<TParticleEmitter> emitter,
                                 std::unique_ptr<TPictureIO> picture);

    size_t GetEmitterCount() const { return m_emitters.size(); }
    TParticleEmitter& GetEmitter(size_t index) { return *m_emitters[index]; }
    const TParticleEmitter& GetEmitter(size_t index) const { return *m_emitters[index]; }
    // Null for an untextured emitter.
    TPictureIO* GetPicture(size_t index) { return m_pictures[index].get(); }
    TParticleRandom& GetRandom() { return m_random; }

    // Where the camera stands in particle space, moved with the scene's scroll.
    void SetOffset(TParticleOffset offset) { m_offset = offset; }
    TParticleOffset GetOffset() const { return m_offset; }
    float GetCameraZ() const { return m_cameraZ; }
    float GetCameraZoom() const { return m_cameraZoom; }
    void SetCamera(float z, float zoom) {
        m_cameraZ = z;
        m_cameraZoom = zoom;
    }

private:
    TParticleRandom m_random;
    std::vector<std::unique_ptr<TParticleEmitter>> m_emitters;
    std::vector<std::unique_ptr<TPictureIO>> m_pictures;
    TParticleOffset m_offset;
    float m_cameraZ = kDefaultCameraZ;
    float m_cameraZoom = kDefaultCameraZoom;
};
