/*
 * Hands the main loop's calls straight on to the game control; the one state kept here is a flag
 * for the first drawn frame.
 */
#include "app/shell/game_loop_target.h"

#include "app/game_control/game_control.h"
#include "base/startup_trace.h"
#include "mmedialib/sound/sound_interface.h"

void TGameLoopTarget::DispatchMouseEvent(int code, int x, int y) {
    m_gameControl.DispatchMouseEvent(code, {x, y});
}

void TGameLoopTarget::OnKey(int character, int symbol, int modifiers) {
    m_gameControl.OnKey(character, symbol, modifiers);
}

void TGameLoopTarget::Update() { m_gameControl.Update(); }

void TGameLoopTarget::DrawFrame() {
    m_gameControl.DrawFrame(true);
    if (m_drewFirstFrame) return;
    // Set once and never cleared, so the trace step below is reported for the first frame only.
    m_drewFirstFrame = true;
    StartupTrace::Step("first frame presented");
}

bool TGameLoopTarget::IsQuitRequested() { return m_gameControl.IsQuitRequested(); }

bool TGameLoopTarget::TakeDropNextClick() { return m_gameControl.TakeDropNextClick(); }

void TGameLoopTarget::SetMuted(bool muted) {
    // Without a sound interface there is nothing to mute.
    if (TSoundInterface* sound = m_gameControl.GetSoundInterface()) sound->SetMuted(muted);
}
