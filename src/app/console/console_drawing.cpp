/*
 * Paints the debug console for one frame: the command line at the top margin, under it the output
 * page or one of two viewers, and the completion list over them. Draw chooses the font and line
 * height once and hands both to each part. Drawing also moves state along: the command line
 * updates the scroll offset, the cursor blink and the x position of the list. The command line
 * therefore has to be drawn before the list.
 */
#include <fmt/printf.h>

#include <algorithm>

#include "app/console/console_listings.h"
#include "app/console/debug_console.h"
#include "graphics/fonts/font_list.h"
#include "graphics/renderer/graphics_interface.h"
#include "scene/animations/running_animations.h"

namespace {

constexpr int kBlinkMs = 400;
constexpr int kListColour = 0x000000;
constexpr float kListAlpha = 0.7f;
// Colours are in the 0x00BBGGRR order of the console's settings, so this is a red, not a blue.
constexpr int kSelectedColour = 0x0000D0;
constexpr float kSelectedAlpha = 0.9f;
constexpr int kFrameColour = 0xA0A0A0;

}  // namespace

void TDebugConsole::Draw() {
    if (!m_visible) return;
    TFontList* fonts = SelectConsoleFont();
    if (!fonts || !TGraphicsInterface::Instance()) return;
    const int h = LineHeight();
    // DrawOutput turns m_outputPage into an iterator without a check of its own, so the page has
    // to be in range by then.
    ClampPages();
    DrawCommandLine(*fonts, h);
    switch (m_settings.viewerMode) {
        case eViewerTextures: DrawTextureViewer(*fonts, h); break;
        case eViewerAnimations: DrawAnimationViewer(*fonts, h); break;
        default: DrawOutput(*fonts, h); break;
    }
    // Drawn last so that it lies over the output.
    if (IsListShown()) DrawCompletionList(*fonts, h);
}

// The line scrolls by half a screen when the cursor comes near either edge.
void TDebugConsole::DrawCommandLine(TFontList& fonts, int h) {
    const int width = m_screenWidth;
    const int promptWidth = fonts.GetTextExtent("> ").width;
    const std::string_view beforeCursor = std::string_view(m_inputLine).substr(0, CursorOffset());
    const int cursorWidth = promptWidth + fonts.GetTextExtent(beforeCursor).width;
    // With a width of 800 a cursor at 650 is beyond 640, so the scroll grows by 400 and the cursor
    // lands at 250. That is above the lower bound of 160, so the line does not jump straight back.
    // One step is made per frame; a cursor far outside takes several frames to come into view.
    if (cursorWidth - m_scrollX > 0.8 * width) {
        m_scrollX += width / 2;
    } else if (cursorWidth - m_scrollX < 0.2 * width && m_scrollX > 0) {
        m_scrollX = std::max(0, m_scrollX - width / 2);
    }
    TGraphicsInterface::Instance()->FillRect({0, m_marginY, width, h},
                                             m_settings.commandBackgroundColor,
                                             m_settings.commandBackgroundAlpha);
    const int x = m_marginX - m_scrollX;
    fonts.DrawText(">", 0, {x, m_marginY}, m_settings.textAlpha);
    fonts.DrawText(m_inputLine, 0, {x + promptWidth, m_marginY}, m_settings.textAlpha);
    if (m_blinkWatch.GetElapsed() >= kBlinkMs) {
        m_cursorBlink = !m_cursorBlink;
        m_blinkWatch.Restart();
    }
    if (m_cursorBlink) fonts.DrawText("_", 0, {x + cursorWidth, m_marginY}, m_settings.textAlpha);
    // The list takes its place from the cursor once per refresh and keeps it in later frames, even
    // when the cursor moves on.
    if (m_refreshPending) {
        m_popupX = x + cursorWidth;
        m_refreshPending = false;
    }
}

void TDebugConsole::DrawOutput(TFontList& fonts, int h) {
    const int lines = int(m_outputLines.size());
    if (lines == 0) return;
    const int perPage = LinesPerPage(h);
    // Rounds up: 45 lines at 20 per page give 2 + 1 = 3 pages. LinesPerPage has to return at least
    // 1 because it is the divisor.
    const int pages = lines / perPage + (lines % perPage != 0 ? 1 : 0);
    const std::string page = fmt::sprintf("Page %d/%d", m_outputPage + 1, pages);
    fonts.DrawText(page, 0, {m_screenWidth - m_marginX - fonts.GetTextExtent(page).width, m_marginY},
                   m_settings.textAlpha);
    const int first = m_outputPage * perPage;
    const auto begin = m_outputLines.begin() + first;
    const std::vector<std::string> shown(begin, begin + std::min(perPage, lines - first));
    DrawLines(fonts, shown, {m_marginX, m_marginY + h}, h);
}

void TDebugConsole::DrawTextureViewer(TFontList& fonts, int h) {
    TGraphicsInterface& renderer = *TGraphicsInterface::Instance();
    const int index = m_settings.viewerIndex;
    const int top = m_marginY + h;
    DrawLines(fonts, {fmt::sprintf("Texture Index: %d/%d", index + 1, ViewerItemCount())},
              {m_marginX, top}, h);
    TPoint position{m_marginX + 1, top + h + 1};
    std::string caption;
    // position.y is read again after this call to place the caption, so the two steps cannot be
    // swapped.
    if (!renderer.DrawTexturePage(index, position, m_settings.backgroundColor,
                                  m_settings.backgroundAlpha, caption)) {
        caption = "Texture Is Empty";
    }
    DrawLines(fonts, {caption}, {m_marginX, position.y + 1}, h);
}

void TDebugConsole::DrawAnimationViewer(TFontList& fonts, int h) {
    const int index = m_settings.viewerIndex;
    const int top = m_marginY + h;
    DrawLines(fonts, {fmt::sprintf("Animation: %d/%d", index + 1, ViewerItemCount())},
              {m_marginX, top}, h);
    TPoint position{m_marginX + 1, top + h + 1};
    std::vector<std::string> details;
    DrawRunningAnimationPreview(size_t(index), position, m_settings.backgroundColor,
                                m_settings.backgroundAlpha, true, details);
    details.emplace_back();
    details.push_back(ConsoleListings::AnimationTotalLine());
    DrawLines(fonts, details, {m_marginX, position.y + 1}, h);
}

// Lines on the output background, one line height apart.
void TDebugConsole::DrawLines(TFontList& fonts, const std::vector<std::string>& lines, TPoint at,
                              int h) {
    TGraphicsInterface::Instance()->FillRect({0, at.y, m_screenWidth, int(lines.size()) * h},
                                             m_settings.backgroundColor,
                                             m_settings.backgroundAlpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        fonts.DrawText(lines[i], 0, {at.x, at.y + int(i) * h}, m_settings.textAlpha);
    }
}

// Matches beyond the rows that fit are not offered; a last row "..." says there are more.
void TDebugConsole::DrawCompletionList(TFontList& fonts, int h) {
    TGraphicsInterface& renderer = *TGraphicsInterface::Instance();
    const int rows = std::min(m_shownCount, m_maxRows);
    const bool more = m_shownCount > m_maxRows;
    int width = 0;
    for (int i = 0; i < rows; ++i) {
        width = std::max(width, fonts.GetTextExtent(m_candidates[size_t(m_firstShown + i)]).width);
    }
    // One pixel on each side, as the text starts at x + 1.
    width += 2;
    const int x = m_popupX;
    const int y = m_marginY + h + 2;
    // The extra row is part of the frame: 12 matches with m_maxRows at 10 give 11 rows, 10 names
    // and the dots.
    renderer.DrawRect({x - 1, y - 1, width + 2, (rows + (more ? 1 : 0)) * h + 2}, kFrameColour,
                      1.0f);
    for (int i = 0; i < rows; ++i) {
        // m_selectedRow counts from the first shown row, not from the start of m_candidates.
        const bool selected = i == m_selectedRow;
        renderer.FillRect({x, y + i * h, width, h}, selected ? kSelectedColour : kListColour,
                          selected ? kSelectedAlpha : kListAlpha);
        fonts.DrawText(m_candidates[size_t(m_firstShown + i)], 0, {x + 1, y + i * h}, 1.0f);
    }
    if (more) {
        renderer.FillRect({x, y + rows * h, width, h}, kFrameColour, 1.0f);
        fonts.DrawText("...", 0, {x + 1, y + rows * h}, 1.0f);
    }
}
