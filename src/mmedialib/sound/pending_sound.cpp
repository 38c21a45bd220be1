/*
 * Runs the given factory as background work that stores its result in m_sound, which Take waits
 * for and moves out.
 */
#include "mmedialib/sound/pending_sound.h"

#include "mmedialib/sound/sound_interface.h"

TPendingSound::TPendingSound(std::function<std::unique_ptr<TSoundInterface>()> make)
    : m_work([this, make = std::move(make)] { m_sound = make(); }) {}

// Defined here because destroying the pointer needs the complete TSoundInterface, which the header
// only declares.
TPendingSound::~TPendingSound() = default;

// The interface can be taken once: the move leaves m_sound null.
std::unique_ptr<TSoundInterface> TPendingSound::Take() {
    m_work.Wait();
    return std::move(m_sound);
}
