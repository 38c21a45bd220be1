/*
 * Turns a press on a scroll arrow into a new item position on the parent interface, then lets the
 * ordinary button handling run.
 */
#include "scene/buttons/g_scroll_button.h"

#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/buttons/button_clicks.h"

namespace {

constexpr int kButtonScrollUp = 1;

}  // namespace

// The direction is read once, here; a type other than 1 scrolls down.
TGScrollButton::TGScrollButton(const TQuorvellanObject& button, TButtonHolder* holder)
    : THButton(button, holder), m_up(GetInt(ButtonType) == kButtonScrollUp) {}

void TGScrollButton::OnObjectEvent(TObjectEvent* event) {
    if (event && IsButtonClick(event->kind)) {
        TQuorvellanObject interface = GetParent();
        const int32_t step = interface.GetInt(InterfaceScrollStepSize);
        const int32_t position = interface.GetInt(InterfaceItemsScrollPosition);
        // From position 6 with step 3, up writes 3 and down 9. Saturation stops the sum from
        // wrapping round.
        interface.SetInt(InterfaceItemsScrollPosition,
                         m_up ? SaturatedSub(position, step) : SaturatedAdd(position, step),
                         eWriteSet);
    }
    THButton::OnObjectEvent(event);
}
