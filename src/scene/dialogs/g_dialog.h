#pragma once

#include "base/geometry.h"
#include "model/table_classes/tt_dialog.h"

// The dialog box: a handle onto the shown dialog, empty when none is shown. Only what the
// game control calls is here so far; it draws no lines yet, so none is ever selected.
class TGDialog : public TTDialog {
public:
    TGDialog() = default;

    bool IsShown() const { return !IsEmpty(); }
    void Show(const TQuorvellanObject& dialog) { Attach(&dialog); }
    void Reset() { Clear(false); }
    bool IsLineSelected() const { return false; }
    // Selects the line under the point; no line is shown yet.
    void OnMouseMove(TPoint) {}
    // Chooses the selected line or scrolls; no line is shown yet.
    void OnClick() {}
    void Draw() {}
};
