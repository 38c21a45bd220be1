/*
 * Owns the emitters and their pictures in two lists matched by index, and steps the emitters in
 * the order they were added.
 */
#include "graphics/particles/particle_system.h"

#include "graphics/pictures/picture_io.h"

TParticleSystem::TParticleSystem() = default;

// The pictures give their graphics back to the renderer as they go.
TParticleSystem::~TParticleSystem() { Clear(); }

bool TParticleSystem::Update() {
    for (const auto& emitter : m_emitters) {
        // An emitter that reports failure ends the step, and those after it stay as they were.
        if (!emitter->Update()) return false;
    }
    return true;
}

void TParticleSystem::Clear() {
    m_emitters.clear();
    m_pictures.clear();
}

TParticleEmitter& TParticleSystem::AddEmitter(std::unique_ptr<TParticleEmitter> emitter,
                                              std::unique_ptr<TPictureIO> picture) {
    // Both lists grow together, even for a null picture, or later indices would no longer match.
    m_emitters.push_back(std::move(emitter));
    m_pictures.push_back(std::move(picture));
    // The emitter lives on the heap, so this reference survives further additions and ends with
    // Clear.
    return *m_emitters.back();
}
