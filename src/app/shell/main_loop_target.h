#pragma once

// Mouse codes the main loop hands to the game, one pending button code per frame.
enum TMouseCode : int {
    eMouseNone = 0,
    eMouseMove = 1,
    eMouseDoubleClick = 2,
    eMouseLeftDown = 3,
    eMouseLeftUp = 4,
    eMouseLeftUpAfterHold = 5,
    eMouseLeftHold = 6,
    eMouseRightDown = 8,
    eMouseRightUp = 9,
};

// What the main loop drives: the master control of the running game.
class TMainLoopTarget {
public:
    virtual ~TMainLoopTarget() = default;
    virtual void DispatchMouseEvent(int code, int x, int y) = 0;
    // Character, SDL 1.2 key symbol and modifier bits; releases arrive with 10000 added.
    virtual void OnKey(int character, int symbol, int modifiers) = 0;
    virtual void Update() = 0;
    virtual void DrawFrame() = 0;
    virtual bool IsQuitRequested() = 0;
    // Returns the drop-next-click flag and clears it.
    virtual bool TakeDropNextClick() = 0;
    virtual void SetMuted(bool muted) = 0;
};
