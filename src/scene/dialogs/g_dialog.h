#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "graphics/pictures/picture_io.h"
#include "model/table_classes/tt_dialog.h"

// The dialog box: a handle onto the shown dialog, empty when none is shown. It lists the
// dialog's available parts in the current character's dialog area with the character's
// dialog fonts, scrolls with two arrows and highlights the line under the mouse; a click on
// a line builds the game's dialog action (the player's line, the answer, the part's own
// action and what follows) and starts it.
class TGDialog : public TTDialog {
public:
    TGDialog() = default;
    TGDialog(const TGDialog&) = delete;
    TGDialog& operator=(const TGDialog&) = delete;

    bool IsShown() const { return !IsEmpty(); }
    void SetDialog(const TQuorvellanObject& dialog);
    void Reset();
    bool HasSelection() const { return m_selected != -1; }
    void OnMouseMove(TPoint point);
    void OnClick();
    void Draw();
    // The character up the dialog's parents who answers; the dialog itself without parents.
    TQuorvellanObject GetOwnerCharacter() const;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<TRect>& GetLineRects() const { return m_lineRects; }
    int GetSelected() const { return m_selected; }
    const TRect& GetArea() const { return m_area; }
    bool CanScrollUp() const { return m_canScrollUp; }
    bool CanScrollDown() const { return m_canScrollDown; }

private:
    bool IsPartShown(const TQuorvellanObject& part) const;
    std::string PartText(const TQuorvellanObject& part) const;
    void LayoutLines();
    void UpdateScrollFlags();
    bool IsInsideArea(const TRect& rect) const;
    void Scroll(bool up);
    void ChoosePart(const TQuorvellanObject& part);

    std::vector<std::string> m_lines;
    std::vector<TRect> m_lineRects;
    std::vector<TQuorvellanObject> m_parts;
    int m_selected = -1;
    TQuorvellanObject m_activeFont;
    TQuorvellanObject m_inactiveFont;
    TQuorvellanObject m_character;
    TRect m_area;
    int m_lineSpacing = 0;
    TPictureIO m_scrollUpActive;
    TPictureIO m_scrollUpInactive;
    TPictureIO m_scrollDownActive;
    TPictureIO m_scrollDownInactive;
    TPictureIO m_background;
    bool m_canScrollUp = false;
    bool m_canScrollDown = false;
    bool m_hoverUp = false;
    bool m_hoverDown = false;
    int m_scrollOffset = 0;
};
