#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/interaction/object_event.h"
#include "app/master_control/loading_screen_info.h"
#include "base/geometry.h"
#include "base/signal_slot.h"
#include "graphics/paint/paint_control.h"
#include "model/core/stop_watch.h"

class TCursorControl;
class TFontList;
class TGInterface;
class TLoadingControl;
class TPendingSound;
class TQuorvellanGame;
class TQuorvellanObject;
class TSoundInterface;

// The base of the game control: it owns what every frame needs (cursor and loading
// controls, sound system, font list, interaction state), keeps the frame-wide flags, draws
// a frame's layers in their fixed order and answers the signals through which the database
// loader and the scene transitions ask for loading frames, updates and drawing.
class TMasterControl : public TSignalSlot, public TPaintControl {
public:
    TMasterControl();
    ~TMasterControl() override;

    void OnSignal(const TSignalMessage& message, TSignalMessage& reply) override;

    virtual void Update() = 0;
    // Each reports whether it drew what holds the interaction (a dialog, a current text).
    virtual bool DrawDialog() = 0;
    virtual bool DrawTexts() = 0;
    virtual void DrawConsole() = 0;
    virtual void OnMouseDown(int kind) = 0;
    virtual void OnMouseMove(TPoint position) = 0;
    virtual void OnMouseUp(int kind) = 0;
    virtual void OnMouseHold(TPoint position) = 0;
    // Character, key symbol (SDL 1.2 numbering) and modifier bits.
    virtual void OnKey(int character, int symbol, int modifiers) = 0;

    // A mouse code of the main loop becomes the game control's call.
    void DispatchMouseEvent(int code, TPoint position);

    // One frame: with beginAndEnd it owns the frame and swaps the buffers; without, a scene
    // transition owns it. Before the game is initialised there is no main control and
    // nothing is drawn.
    void DrawFrame(bool beginAndEnd);
    void DrawInterfaces();

    void StartQuake(int force, int speed);
    void StopQuake() { m_quakeActive = false; }
    bool IsQuakeActive() const { return m_quakeActive; }
    TPoint GetQuakeOffset() const { return m_quakeOffset; }

    // True when the movie was played. Sound handling 0 pauses the sounds, 1 pauses and
    // resumes them, 2 releases them.
    bool PlayVideo(const std::string& path, bool fullScreen, int soundHandling);
    void SetVideosEnabled(bool enabled) { m_videosEnabled = enabled; }

    TQuorvellanGame* GetGame() const { return m_game; }
    TObjectEvent* GetObjectEvent() { return &m_objectEvent; }
    void GetGameSize(int& width, int& height) const;
    TPaintControl* GetMainControl() const { return m_mainControl; }
    TCursorControl* GetCursorControl() const { return m_cursorControl.get(); }
    TLoadingControl* GetLoadingControl() const { return m_loadingControl.get(); }
    TFontList* GetFontList() const { return m_fontList.get(); }
    // Null while no sound system is there; then nothing plays.
    // Null without sound. A pending interface is waited for by the first call.
    TSoundInterface* GetSoundInterface() const;
    void SetSoundInterface(std::unique_ptr<TSoundInterface> sound);
    void SetSoundInterface(std::unique_ptr<TPendingSound> pending);
    std::vector<TGInterface*> GetAllInterfaces() const;
    std::vector<TGInterface*> GetActiveInterfaces() const { return m_activeInterfaces; }
    void GetMousePosition(int& x, int& y) const;
    // False until the first mouse event: before it the position is only a default.
    bool IsMousePositionKnown() const { return m_mousePositionKnown; }
    bool IsMouseAtEdge() const { return m_mouseAtEdge; }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    void SetScrollSpeed(float pixelsPerMs) { m_scrollSpeed = pixelsPerMs; }

    void RequestQuit() { m_quit = true; }
    bool IsQuitRequested() const { return m_quit; }
    void DropNextClick() { m_dropNextClick = true; }
    bool TakeDropNextClick();

    void SetLoadingScreenInfo(const TLoadingScreenInfo& info) { m_loadingScreenInfo = info; }
    const TLoadingScreenInfo& GetLoadingScreenInfo() const { return m_loadingScreenInfo; }

protected:
    void SetGame(TQuorvellanGame* game) { m_game = game; }
    void SetGameSize(int width, int height);
    void SetMainControl(TPaintControl* control) { m_mainControl = control; }
    void SetMouseAtEdge(bool atEdge) { m_mouseAtEdge = atEdge; }
    void DeleteLoadingControl();
    std::vector<std::unique_ptr<TGInterface>>& AllInterfaces() { return m_allInterfaces; }
    std::vector<TGInterface*>& ActiveInterfaces() { return m_activeInterfaces; }

private:
    void DrawLoadingFrame(const TSignalMessage& message);
    void ShakeMainControl();
    void DrawOverlays();
    void DrawActionText(int mode);
    TPoint ActionTextPosition(int mode, int width, int height) const;
    void NewQuakeOffset();

    TQuorvellanGame* m_game = nullptr;
    TObjectEvent m_objectEvent;
    int m_gameWidth = 0;
    int m_gameHeight = 0;
    TPaintControl* m_mainControl = nullptr;
    std::vector<std::unique_ptr<TGInterface>> m_allInterfaces;
    std::vector<TGInterface*> m_activeInterfaces;
    TLoadingScreenInfo m_loadingScreenInfo;
    TStopWatch m_quakeStopWatch;
    std::unique_ptr<TCursorControl> m_cursorControl;
    std::unique_ptr<TLoadingControl> m_loadingControl;
    // Both change when the pending interface is taken, which any reader may be first to do.
    mutable std::unique_ptr<TSoundInterface> m_soundInterface;
    mutable std::unique_ptr<TPendingSound> m_pendingSound;
    std::unique_ptr<TFontList> m_fontList;
    float m_scrollSpeed = 0.0f;
    bool m_quit = false;
    bool m_dropNextClick = false;
    TPoint m_mousePosition;
    bool m_mousePositionKnown = false;
    bool m_mouseAtEdge = true;
    bool m_quakeActive = false;
    int m_quakeForce = 0;
    int m_quakeSpeed = 0;
    TPoint m_quakeOffset;
    TRenderPointF m_quakeRestore;
    bool m_videosEnabled = true;
};
