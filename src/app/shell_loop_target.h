#pragma once

#include "app/main_loop_target.h"

class TGraphicsInterface;

// Drives the window while no game control runs the game: it shows each frame and takes
// input without acting on it.
class TShellLoopTarget : public TMainLoopTarget {
public:
    explicit TShellLoopTarget(TGraphicsInterface& renderer) : m_renderer(renderer) {}

    void DispatchMouseEvent(int, int, int) override {}
    void OnKey(int, int, int) override {}
    void Update() override {}
    void DrawFrame() override;
    bool IsQuitRequested() override { return false; }
    bool TakeDropNextClick() override { return false; }
    void SetMuted(bool) override {}

private:
    TGraphicsInterface& m_renderer;
};
