#pragma once

#include <string>
#include <vector>

#include "app/console/console_command.h"
#include "app/console/console_history.h"
#include "app/console/console_settings.h"
#include "app/console/console_tokens.h"
#include "base/geometry.h"
#include "model/core/stop_watch.h"

class TFontList;
class TGameControlInterface;
class TQuorvellanObject;

// The in-game debug console: a command line at the top of the screen, the output of the
// last command below it (or one of the viewers of texture pages and running animations),
// and a completion list that follows the cursor. It opens with Tab, only in a game started
// from its project file, and takes every key while it is open. Main thread only.
class TDebugConsole {
public:
    explicit TDebugConsole(TGameControlInterface& game);

    // The margins for the game's screen size, then the layout.
    void SetMarginsForScreen(int width, int height);
    void UpdateLayout();
    void Reset();
    // True when the console took the key: while it is closed only the Tab that opens it.
    bool OnKey(int character, int symbol, int modifiers);
    void Draw();

    // The command steps, as Return runs them.
    void ParseCommand();
    void ExecuteCommand();

    // The completion steps.
    ConsoleTokens::TToken LocateToken() const;
    void BuildCompletionGrammar();
    void FillCandidates(int kind);
    void FilterCandidates(std::string_view prefix);

    bool IsVisible() const { return m_visible; }
    const std::string& GetInputLine() const { return m_inputLine; }
    // In characters.
    int GetCursor() const { return m_cursor; }
    const std::vector<std::string>& GetOutputLines() const { return m_outputLines; }
    int GetOutputPage() const { return m_outputPage; }
    const TConsoleSettings& GetSettings() const { return m_settings; }
    const TConsoleCommand& GetCommand() const { return m_command; }
    // The candidates the completion list shows, empty while it is hidden.
    std::vector<std::string> GetShownCandidates() const;
    int GetSelectedRow() const { return m_selectedRow; }
    int GetMaxRows() const { return m_maxRows; }
    int GetMarginX() const { return m_marginX; }
    int GetMarginY() const { return m_marginY; }

private:
    bool OnClosedKey(int symbol);
    void OnOpenKey(int character, int symbol, int modifiers);
    void OnReturn();
    void OnEscape();
    void OnDeleteKey(bool before);
    void OnHome(bool ctrl);
    void OnEnd(bool ctrl);
    void OnHistoryKey(bool previous);
    void OnRowKey(bool up);
    void OnPageKey(bool previous);
    void InsertCharacter(char32_t character);
    bool IsInQuotedName() const;
    void ClampPages();
    int ViewerItemCount() const;
    void SetCursor(int cursor);
    size_t CursorOffset() const;

    void ShowVerbs();
    void RefreshCompletion();
    void OnTyping();
    void InsertSelectedCandidate();
    void HideList() { m_listShown = false; }
    bool IsListShown() const { return m_listShown && m_shownCount > 0; }
    bool FillFixedCandidates(int kind);
    void FillNameCandidates(int kind);
    void AddNamesOf(int tableId);
    void AddLinkedNames(const TQuorvellanObject& owner, int fieldId);
    void SortCandidates();

    TFontList* SelectConsoleFont() const;
    int LineHeight() const;
    void DrawCommandLine(TFontList& fonts, int lineHeight);
    void DrawOutput(TFontList& fonts, int lineHeight);
    void DrawTextureViewer(TFontList& fonts, int lineHeight);
    void DrawAnimationViewer(TFontList& fonts, int lineHeight);
    void DrawLines(TFontList& fonts, const std::vector<std::string>& lines, TPoint at,
                   int lineHeight);
    void DrawCompletionList(TFontList& fonts, int lineHeight);
    int LinesPerPage(int lineHeight) const;

    TGameControlInterface& m_game;
    bool m_visible = false;
    std::string m_inputLine;
    int m_cursor = 0;
    int m_scrollX = 0;
    TConsoleHistory m_history;
    std::vector<std::string> m_outputLines;
    int m_outputPage = 0;
    TConsoleCommand m_command;
    TConsoleSettings m_settings;
    int m_marginX = 10;
    int m_marginY = 10;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_cursorBlink = true;
    TStopWatch m_blinkWatch;

    std::vector<int> m_grammar;
    std::vector<std::string> m_candidates;
    bool m_listShown = false;
    int m_shownCount = 0;
    int m_firstShown = 0;
    int m_selectedRow = 0;
    int m_maxRows = 1;
    int m_popupX = 0;
    bool m_refreshPending = true;
    int m_lastTokenIndex = 0;
    int m_sceneArgument = -1;
};
