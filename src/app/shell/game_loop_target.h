#pragma once

#include "app/shell/main_loop_target.h"

class TGameControl;

// The main loop drives the game control: mouse codes, keys, the update and the frame.
class TGameLoopTarget : public TMainLoopTarget {
public:
    explicit TGameLoopTarget(TGameControl& gameControl) : m_gameControl(gameControl) {}

    void DispatchMouseEvent(int code, int x, int y) override;
    void OnKey(int character, int symbol, int modifiers) override;
    void Update() override;
    void DrawFrame() override;
    bool IsQuitRequested() override;
    bool TakeDropNextClick() override;
    void SetMuted(bool muted) override;

private:
    TGameControl& m_gameControl;
    bool m_drewFirstFrame = false;
};
