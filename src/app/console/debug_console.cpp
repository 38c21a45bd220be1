/*
 * Turns key events into edits of the command line, moves in the completion list and paging of the
 * output. OnKey either opens the console or passes a key press on to the handler for that key.
 * Edits of the text go on to the completion steps, while moving the cursor sideways just hides the
 * list. Return first serves an open list; without one it parses and runs the line, stores it in
 * the history and resets the editing state. The cursor counts code points, so it is converted to a
 * byte offset before the line is cut or extended.
 */
#include "app/console/debug_console.h"

#include <algorithm>
#include <climits>

#include "base/text.h"
#include "graphics/fonts/font_list.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/files/container_registry.h"
#include "scene/animations/running_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

// SDL 1.2 key symbols and modifier bits, as the input layer delivers them.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyDelete = 127;
constexpr int kKeyUp = 273;
constexpr int kKeyDown = 274;
constexpr int kKeyRight = 275;
constexpr int kKeyLeft = 276;
constexpr int kKeyHome = 278;
constexpr int kKeyEnd = 279;
constexpr int kKeyPageUp = 280;
constexpr int kKeyPageDown = 281;
constexpr int kModLeftCtrl = 0x40;
constexpr int kModRightCtrl = 0x80;
constexpr int kModLeftAlt = 0x100;
// Key releases come as the symbol plus this.
constexpr int kReleaseOffset = 10000;

}  // namespace

// The list is limited to one row until SetMarginsForScreen supplies a real screen size.
TDebugConsole::TDebugConsole(TGameControlInterface& game) : m_game(game) { Reset(); }

void TDebugConsole::SetMarginsForScreen(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
    const int margin = width >= 1024 ? 30 : width >= 800 ? 20 : 10;
    m_marginX = margin;
    m_marginY = margin;
    UpdateLayout();
}

// A font without letters measures lines 0 high; the console still lays out one row at
// least, so a game with such a first font starts and its console opens.
void TDebugConsole::UpdateLayout() {
    const int h = LineHeight();
    // Three line heights and the margin are kept free: a height of 600, a margin of 20 and lines
    // of 20 give 520 / 20 = 26 rows.
    m_maxRows = std::max(1, (m_screenHeight - 3 * h - m_marginY) / h);
}

// Clears the line and the completion state but leaves visibility, output lines, history and
// settings alone; OnReturn relies on that to keep a command's output. HideList comes last, so the
// list ends up hidden whatever the steps before it did.
void TDebugConsole::Reset() {
    m_inputLine.clear();
    m_cursor = 0;
    m_scrollX = 0;
    m_blinkWatch.Restart();
    m_cursorBlink = true;
    m_command = TConsoleCommand{};
    m_sceneArgument = -1;
    m_outputPage = 0;
    m_grammar = {eKindVerb};
    m_selectedRow = 0;
    m_popupX = 0;
    m_refreshPending = true;
    m_lastTokenIndex = 0;
    FillCandidates(eKindVerb);
    FilterCandidates("");
    HideList();
}

bool TDebugConsole::OnKey(int character, int symbol, int modifiers) {
    if (!m_visible) return OnClosedKey(symbol);
    // Releases are taken, but they type nothing.
    if (symbol < kReleaseOffset && character < kReleaseOffset) {
        OnOpenKey(character, symbol, modifiers);
    }
    return true;
}

bool TDebugConsole::OnClosedKey(int symbol) {
    // The release of Tab arrives as 10009 and does not match, so the Tab that closes the console
    // does not reopen it when let go.
    if (symbol != kKeyTab || Containers().IsComposedGameFile()) return false;
    m_visible = true;
    // Reset hides the list, so ShowVerbs has to follow it. The old output is cleared separately
    // because Reset keeps it.
    Reset();
    m_outputLines.clear();
    ShowVerbs();
    return true;
}

void TDebugConsole::OnOpenKey(int character, int symbol, int modifiers) {
    const bool ctrl = (modifiers & (kModLeftCtrl | kModRightCtrl)) != 0;
    const bool alt = (modifiers & kModLeftAlt) != 0;
    switch (symbol) {
        case kKeyReturn: OnReturn(); return;
        case kKeyTab:
            // An open list has first claim on Tab; the console closes only when no list is shown.
            if (IsListShown()) {
                InsertSelectedCandidate();
            } else {
                m_visible = false;
            }
            return;
        case kKeyEscape: OnEscape(); return;
        case kKeyBackspace: OnDeleteKey(true); return;
        case kKeyDelete: OnDeleteKey(false); return;
        case kKeyLeft: SetCursor(m_cursor - 1); HideList(); return;
        case kKeyRight: SetCursor(m_cursor + 1); HideList(); return;
        case kKeyHome: OnHome(ctrl); return;
        case kKeyEnd: OnEnd(ctrl); return;
        case kKeyUp: alt ? OnHistoryKey(true) : OnRowKey(true); return;
        case kKeyDown: alt ? OnHistoryKey(false) : OnRowKey(false); return;
        case kKeyPageUp: OnPageKey(true); return;
        case kKeyPageDown: OnPageKey(false); return;
        default: break;
    }
    // Control characters (Ctrl with a letter gives 1 to 26) are not text.
    if (character >= 0x20 && character != kKeyDelete) InsertCharacter(char32_t(character));
}

void TDebugConsole::OnReturn() {
    if (IsListShown()) {
        InsertSelectedCandidate();
        return;
    }
    ParseCommand();
    ExecuteCommand();
    // Reset wipes both m_command and m_inputLine, so the command is copied and the line stored
    // before it runs.
    const TConsoleCommand executed = m_command;
    m_history.Add(m_inputLine);
    Reset();
    // After these commands the list stays hidden, as Reset left it. SHOW TEXTURES counts with
    // either value, since only verb and object are compared.
    const bool keepsOutput = executed.verb == eVerbPrint || executed.verb == eVerbHelp ||
                             (executed.verb == eVerbShow && executed.objectCode == eWordTextures);
    if (!keepsOutput) ShowVerbs();
}

// Works in two stages: the first press hides the list, the next one clears the line. The console
// itself stays open.
void TDebugConsole::OnEscape() {
    if (IsListShown()) {
        HideList();
    } else {
        Reset();
    }
}

void TDebugConsole::OnDeleteKey(bool before) {
    const int count = int(Text::CodePointCount(m_inputLine));
    if (before ? m_cursor <= 0 : m_cursor >= count) return;
    // Backspace becomes a Delete one character further left. In "aéb" with the cursor at 2, it
    // moves to 1 and bytes 1 to 3 are cut, both bytes of the é.
    if (before) --m_cursor;
    const size_t from = CursorOffset();
    const size_t to = Text::CodePointOffset(m_inputLine, size_t(m_cursor) + 1);
    m_inputLine.erase(from, to - from);
    if (m_inputLine.empty()) {
        RefreshCompletion();
    } else {
        OnTyping();
    }
}

void TDebugConsole::OnHome(bool ctrl) {
    if (!ctrl) {
        SetCursor(0);
    } else if (m_settings.viewerMode != eViewerOff) {
        m_settings.viewerIndex = 0;
    } else {
        m_outputPage = 0;
    }
}

void TDebugConsole::OnEnd(bool ctrl) {
    if (!ctrl) {
        SetCursor(INT_MAX);
    } else if (m_settings.viewerMode != eViewerOff) {
        m_settings.viewerIndex = INT_MAX;
    } else {
        // INT_MAX stands for the last page; ClampPages below brings it into range.
        m_outputPage = INT_MAX;
    }
    ClampPages();
}

void TDebugConsole::OnHistoryKey(bool previous) {
    std::string line;
    // With no entry in that direction, the typed line and the cursor stay as they are.
    if (!(previous ? m_history.Previous(line) : m_history.Next(line))) return;
    m_inputLine = line;
    SetCursor(INT_MAX);
    HideList();
}

void TDebugConsole::OnRowKey(bool up) {
    if (up) {
        m_selectedRow = std::max(0, m_selectedRow - 1);
    } else if (m_selectedRow < m_shownCount - 1 && m_selectedRow < m_maxRows - 1) {
        ++m_selectedRow;
    }
}

void TDebugConsole::OnPageKey(bool previous) {
    // A reference, so the step below changes the viewer's item or the output page, whichever is in
    // use.
    int& page = m_settings.viewerMode != eViewerOff ? m_settings.viewerIndex : m_outputPage;
    page += previous ? -1 : 1;
    ClampPages();
}

// The output shows at least one line on its last page; a viewer stays on its last item.
void TDebugConsole::ClampPages() {
    const int lines = int(m_outputLines.size());
    const int perPage = LinesPerPage(LineHeight());
    // 25 lines at 10 per page make 2 + 1 = 3 pages, numbered 0 to 2. Empty output still counts as
    // one page, which keeps the upper bound of the clamp from falling below 0.
    const int pages = std::max(1, lines / perPage + (lines % perPage != 0 ? 1 : 0));
    m_outputPage = std::clamp(m_outputPage, 0, pages - 1);
    m_settings.viewerIndex = std::clamp(m_settings.viewerIndex, 0, std::max(0, ViewerItemCount() - 1));
}

// Without a viewer or a renderer the count is 0, and ClampPages then sets the index to 0.
int TDebugConsole::ViewerItemCount() const {
    if (m_settings.viewerMode == eViewerAnimations) return int(GetRunningAnimationCount());
    const TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    return m_settings.viewerMode == eViewerTextures && renderer ? renderer->GetTexturePageCount()
                                                                : 0;
}

int TDebugConsole::LinesPerPage(int lineHeight) const {
    return std::max(1, (m_screenHeight - lineHeight - m_marginY) / lineHeight);
}

void TDebugConsole::InsertCharacter(char32_t character) {
    std::string text;
    Text::AppendCodePoint(text, character);
    // Asked before the insert, because afterwards the token would already contain the new
    // character.
    const bool inQuotedName = IsInQuotedName();
    m_inputLine.insert(CursorOffset(), text);
    ++m_cursor;
    // A blank typed between tokens starts a new one; inside a quoted name it is typing.
    if ((character == ' ' || character == '\t') && !inQuotedName) {
        RefreshCompletion();
    } else {
        OnTyping();
    }
}

bool TDebugConsole::IsInQuotedName() const {
    const ConsoleTokens::TToken token = LocateToken();
    const size_t cursor = CursorOffset();
    if (token.text.empty() || token.text.front() != '"' || cursor == token.start) return false;
    const bool closed = token.text.size() >= 2 && token.text.back() == '"';
    // For "Old key" in quotes, 9 bytes long, offset 8 is still inside and offset 9 is outside. An
    // unclosed name also includes its end, so blanks typed there belong to it.
    return !closed || cursor < token.end;
}

// Accepts out-of-range values: callers pass -1 steps at the start and INT_MAX for the end.
void TDebugConsole::SetCursor(int cursor) {
    m_cursor = std::clamp(cursor, 0, int(Text::CodePointCount(m_inputLine)));
}

size_t TDebugConsole::CursorOffset() const {
    return Text::CodePointOffset(m_inputLine, size_t(m_cursor));
}

TFontList* TDebugConsole::SelectConsoleFont() const {
    TFontList* fonts = m_game.GetFontList();
    if (!fonts) return nullptr;
    // A local copy, so the call cannot change the stored setting through its argument.
    int index = m_settings.fontIndex;
    fonts->SelectFontByIndex(index);
    return fonts;
}

// Also selects the console font as a side effect. The minimum of 1 protects the divisions in
// UpdateLayout and LinesPerPage.
int TDebugConsole::LineHeight() const {
    const TFontList* fonts = SelectConsoleFont();
    return std::max(1, fonts ? fonts->GetLineHeight() : 0);
}
