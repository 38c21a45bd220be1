/*
 * Turns signals and mouse codes into the game control's calls and draws each frame from the bottom
 * layer up: main control, interfaces, then texts, dialog, console, cursor and action text. A
 * loading frame takes a path of its own and is drawn only while the loading control exists. A
 * quake moves the main control's scroll position just for the drawing of a frame, and the exact
 * position saved beforehand is put back at its end. The sound system may arrive late: it is held
 * as pending until the first caller asks for it.
 */
#include "app/master_control/master_control.h"

#include <optional>

#include "app/cursor_control/cursor_control.h"
#include "app/cursor_control/loading_control.h"
#include "app/master_control/click_kind.h"
#include "app/shell/main_loop_target.h"
#include "base/random_generator.h"
#include "base/saturated_int.h"
#include "graphics/fonts/font_list.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/pending_sound.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/interfaces/g_interface.h"

// The cursor control is given m_objectEvent, which the class declares earlier, so it is already
// constructed here.
TMasterControl::TMasterControl()
    : m_cursorControl(std::make_unique<TCursorControl>(m_objectEvent)),
      m_loadingControl(std::make_unique<TLoadingControl>()),
      m_fontList(std::make_unique<TFontList>()) {}

TMasterControl::~TMasterControl() {
    m_cursorControl.reset();
    m_loadingControl.reset();
    m_fontList.reset();
    m_soundInterface.reset();
    // The plain pointers go before the owned interfaces, so the active list is empty by the time
    // interfaces are freed.
    m_activeInterfaces.clear();
    m_allInterfaces.clear();
}

// The reply type is 0 for each message, also for one of an unknown type, which is otherwise
// ignored.
void TMasterControl::OnSignal(const TSignalMessage& message, TSignalMessage& reply) {
    reply.type = 0;
    switch (message.type) {
        case eSignalLoadProgress: DrawLoadingFrame(message); break;
        case eSignalUpdateGame: Update(); break;
        case eSignalDrawInterfaces: DrawInterfaces(); break;
        case eSignalDrawFrame: DrawFrame(false); break;
        default: break;
    }
}

void TMasterControl::DrawLoadingFrame(const TSignalMessage& message) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!m_loadingControl || !renderer) return;
    // Progress is set before the changed area is asked for, so that the area can take the new step
    // into account.
    m_loadingControl->SetProgress(message.value1, message.value2);
    // Every step presents a whole frame; between steps only the status picture moves, so a
    // renderer that keeps the last frame need not draw the rest of it again.
    const std::optional<TRect> changed =
        m_loadingControl->GetChangedArea(renderer->GetPresentedFrames());
    if (changed) {
        renderer->BeginFrameWithin(*changed);
    } else {
        renderer->BeginFrame();
    }
    m_loadingControl->Draw();
    renderer->EndFrame();
    // Read after EndFrame, so the control gets the count as it stands once this frame is done; the
    // next step passes the then current count to GetChangedArea.
    m_loadingControl->SetPresentedFrame(renderer->GetPresentedFrames());
}

// The position is stored before the handler runs, so a handler that calls GetMousePosition gets
// this event's position. An unknown code still updates it.
void TMasterControl::DispatchMouseEvent(int code, TPoint position) {
    m_mousePosition = position;
    m_mousePositionKnown = true;
    switch (code) {
        case eMouseMove: OnMouseMove(position); break;
        // A double click arrives as a mouse-up of its own kind; it causes no OnMouseDown call
        // here.
        case eMouseDoubleClick: OnMouseUp(eClickDouble); break;
        case eMouseLeftDown: OnMouseDown(eClickLeft); break;
        case eMouseLeftUp: OnMouseUp(eClickLeft); break;
        case eMouseLeftUpAfterHold: OnMouseUp(eClickHoldRelease); break;
        case eMouseLeftHold: OnMouseHold(position); break;
        case eMouseRightDown: OnMouseDown(eClickRight); break;
        case eMouseRightUp: OnMouseUp(eClickRight); break;
        default: break;
    }
}

// Without a main control the frame is still begun and ended when beginAndEnd is set, but none of
// the layers is drawn into it.
void TMasterControl::DrawFrame(bool beginAndEnd) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return;
    if (m_quakeActive && m_mainControl) ShakeMainControl();
    if (beginAndEnd) renderer->BeginFrame();
    if (m_mainControl) {
        m_mainControl->Draw();
        DrawInterfaces();
        DrawOverlays();
    }
    if (beginAndEnd) renderer->EndFrame();
    // The exact position goes back, not the whole pixels: a scroll slower than a pixel per
    // frame must go on while the screen shakes.
    if (m_quakeActive && m_mainControl) m_mainControl->SetScrollPositionExact(m_quakeRestore);
}

// The offset is subtracted from the position that DrawFrame restores after each frame, so shakes
// do not add up: at scroll 100 an offset of -3 draws at 103, and the next frame starts from 100
// again. The offset is renewed only when more than m_quakeSpeed has elapsed, so a larger value
// shakes more slowly.
void TMasterControl::ShakeMainControl() {
    m_quakeRestore = m_mainControl->GetScrollPositionExact();
    if (m_quakeStopWatch.GetElapsed() > m_quakeSpeed) {
        NewQuakeOffset();
        m_quakeStopWatch.Restart();
    }
    TPoint scroll = m_mainControl->GetScrollPosition();
    m_mainControl->SetScrollPosition(
        {SaturatedSub(scroll.x, m_quakeOffset.x), SaturatedSub(scroll.y, m_quakeOffset.y)});
}

// Texts, dialog, console, cursor and action text, from bottom to top. The dialog is drawn
// before the action text is decided on, since drawing it is what shows the cursor.
void TMasterControl::DrawOverlays() {
    if (m_mainControl->IsVisible() && !DrawTexts()) {
        MakeCurrent();
        int mode = m_game->GetGameObject().GetInt(GameDrawActionText);
        bool dialog = DrawDialog();
        // Action text needs a non-zero mode, a visible cursor and no dialog. It is drawn last so
        // that it lies over the cursor; in the other cases the code below draws console and cursor
        // alone.
        if (!dialog && mode != 0 && m_cursorControl->IsVisible()) {
            DrawConsole();
            m_cursorControl->Draw();
            DrawActionText(mode);
            return;
        }
    } else {
        MakeCurrent();
    }
    DrawConsole();
    if (m_cursorControl->IsVisible()) m_cursorControl->Draw();
}

// The font is chosen right before the text: the console draws in a font of its own.
void TMasterControl::DrawActionText(int mode) {
    m_fontList->SelectFont(m_game->GetGameObject().GetLink(GameActionTextFont));
    std::string text = m_objectEvent.GetActionText();
    // Measured only after SelectFont, because the extent has to belong to the font the text is
    // drawn in.
    TTextExtent extent = m_fontList->GetTextExtent(text);
    m_fontList->DrawText(text, 0, ActionTextPosition(mode, extent.width, extent.height), 1.0f);
}

// Mode 1 follows the cursor, mode 2 centres the text in the game's rectangle, and another mode
// gives the top left corner.
TPoint TMasterControl::ActionTextPosition(int mode, int width, int height) const {
    if (mode == 1) {
        TPoint position = m_cursorControl->GetDrawPosition();
        // Text that would cross the right edge is moved left until it ends there: with a game
        // width of 800, x 750 and a text width of 100, x becomes 700. The sum is taken in 64 bits
        // so that it cannot overflow.
        if (int64_t{position.x} + width > m_gameWidth)
            position.x = SaturatedSub(m_gameWidth, width);
        if (int64_t{position.y} + height > m_gameHeight)
            position.y = SaturatedSub(m_gameHeight, height);
        return position;
    }
    if (mode == 2) {
        TRect rect = m_game->GetGameObject().GetRect(GameActionTextRect);
        // Only x is centred; y is the rectangle's top. With x 100, width 200 and a text width of
        // 60 the result is 100 + 100 - 30 = 170.
        return {SaturateToInt32(int64_t{rect.x} + (rect.width >> 1) - (width >> 1)), rect.y};
    }
    return {};
}

void TMasterControl::DrawInterfaces() {
    // Checked here as well as in DrawFrame, since a signal can call this method directly.
    if (!m_mainControl) return;
    TQuorvellanObject game = m_game->GetGameObject();
    TQuorvellanObject scene = game.GetLink(GameCurrentScene);
    if (game.GetBool(GameHideInterfaces) || scene.IsEmpty()) return;
    if (game.GetBool(GameAutoHideInterfacesInMenu) && scene.GetBool(SceneIsMenu)) return;
    // Last to first: the first interface of the list is on top, as it is the first hit.
    for (auto it = m_activeInterfaces.rbegin(); it != m_activeInterfaces.rend(); ++it) {
        (*it)->Draw();
    }
}

// A call during a quake replaces its force and speed and restarts the interval. The force must be
// stored before NewQuakeOffset reads it.
void TMasterControl::StartQuake(int force, int speed) {
    m_quakeForce = force;
    m_quakeActive = true;
    m_quakeSpeed = speed > 0 ? speed : 1;
    NewQuakeOffset();
    m_quakeStopWatch.Restart();
}

// From -force to force - 1 on each axis, drawn from the game's one random sequence. Twice
// the game's force need not fit an int.
void TMasterControl::NewQuakeOffset() {
    // A force of zero would make the range zero, and a remainder by zero is undefined. Such a
    // quake stays active but shifts nothing.
    if (m_quakeForce <= 0) {
        m_quakeOffset = {};
        return;
    }
    TRandomGenerator& random = TRandomGenerator::Game();
    // A force of 3 gives a range of 6, so remainders 0 to 5 become offsets -3 to 2.
    const int64_t range = 2 * int64_t{m_quakeForce};
    m_quakeOffset.x = SaturateToInt32(random.Next() % range - m_quakeForce);
    m_quakeOffset.y = SaturateToInt32(random.Next() % range - m_quakeForce);
}

void TMasterControl::GetGameSize(int& width, int& height) const {
    width = m_gameWidth;
    height = m_gameHeight;
}

void TMasterControl::SetGameSize(int width, int height) {
    m_gameWidth = width;
    m_gameHeight = height;
}

// The caller gets a list of its own, but the interfaces stay owned by this class.
std::vector<TGInterface*> TMasterControl::GetAllInterfaces() const {
    std::vector<TGInterface*> interfaces;
    for (const auto& interface : m_allInterfaces) interfaces.push_back(interface.get());
    return interfaces;
}

void TMasterControl::GetMousePosition(int& x, int& y) const {
    x = m_mousePosition.x;
    y = m_mousePosition.y;
}

// Reading clears the flag, so several DropNextClick calls before one take drop a single click.
bool TMasterControl::TakeDropNextClick() {
    bool drop = m_dropNextClick;
    m_dropNextClick = false;
    return drop;
}

// From here on GetLoadingControl returns null and load progress signals draw nothing.
void TMasterControl::DeleteLoadingControl() { m_loadingControl.reset(); }

TSoundInterface* TMasterControl::GetSoundInterface() const {
    // The pending object is dropped once taken, so later calls return the stored result at once,
    // null included.
    if (m_pendingSound) {
        m_soundInterface = m_pendingSound->Take();
        m_pendingSound.reset();
    }
    return m_soundInterface.get();
}

void TMasterControl::SetSoundInterface(std::unique_ptr<TSoundInterface> sound) {
    // A pending interface left here would replace the new one at the next GetSoundInterface call.
    m_pendingSound.reset();
    m_soundInterface = std::move(sound);
}

void TMasterControl::SetSoundInterface(std::unique_ptr<TPendingSound> pending) {
    // The old interface is released now, not when the pending one is taken.
    m_soundInterface.reset();
    m_pendingSound = std::move(pending);
}
