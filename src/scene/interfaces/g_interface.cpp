/*
 * Builds an interface's buttons from its data, shows a scrolling list of items in its placeholder
 * slots, finds what lies under a point, and fades and draws the whole. The button list owns the
 * buttons in stored order; the lists by kind and the scroll pointers only refer into it.
 * UpdateLayout decides which buttons show and counts the shown slots, and UpdateItemVisibility and
 * Draw depend on that count. An item belongs to no fixed slot: its index is the scroll position
 * plus the number of shown slots before it, and drawing and searching must count alike.
 */
#include "scene/interfaces/g_interface.h"

#include <algorithm>

#include "base/saturated_int.h"
#include "graphics/fonts/font_list.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/buttons/g_action_area.h"
#include "scene/buttons/g_command.h"
#include "scene/buttons/g_placeholder.h"
#include "scene/buttons/g_scroll_button.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/geometry/point_in_polygon.h"
#include "scene/interaction/object_event.h"
#include "scene/objects/g_item.h"

namespace {

// ButtonType.
constexpr int kButtonPlaceholder = 0;
constexpr int kButtonScrollUp = 1;
constexpr int kButtonScrollDown = 2;
constexpr int kButtonCommand = 3;
constexpr int kButtonActionArea = 4;
constexpr int kButtonCommandInGroup = 6;

// Typed, because AddButton cannot deduce its list type from a bare nullptr.
std::vector<TGScrollButton*>* const kNoList = nullptr;

// The first list takes ownership; kinds gets a plain pointer, which stays valid when the owning
// list grows because the button itself does not move.
template <typename TButton, typename TList>
TButton* AddButton(std::vector<std::unique_ptr<THButton>>& buttons, const TQuorvellanObject& data,
                   TGInterface* owner, TList* kinds) {
    auto button = std::make_unique<TButton>(data, owner);
    TButton* added = button.get();
    buttons.push_back(std::move(button));
    if (kinds) kinds->push_back(added);
    return added;
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. The sums use 64 bits
// so that a rectangle near the largest coordinate does not wrap.
bool InRect(TPoint point, const TRect& rect) {
    return point.x >= rect.x && point.y >= rect.y && int64_t(point.x) < int64_t(rect.x) + rect.width &&
           int64_t(point.y) < int64_t(rect.y) + rect.height;
}

}  // namespace

TGInterface::TGInterface(const TQuorvellanObject& interface) : TTInterface(interface) {
    CreateButtons();
}

// The buttons go before the items: a button's removal may ask the interface for its items.
TGInterface::~TGInterface() {
    // The plain pointers go first, so that a button being deleted cannot lead the interface to one
    // already gone.
    m_scrollUp = nullptr;
    m_scrollDown = nullptr;
    m_actionAreas.clear();
    m_commands.clear();
    m_placeholders.clear();
    m_activeCommand = nullptr;
    m_buttons.clear();
    DeleteItems();
}

void TGInterface::CreateButtons() {
    UpdateVisibility();
    // Must come before SetActiveCommand below, which reads the InterfaceActiveCommand link that
    // this may write.
    SelectStandardCommand();
    m_background.Assign(GetSprite(InterfaceSprite));
    SetViewSize(0, 0);
    SetAreaSize(0, 0);
    m_area = {};
    std::vector<TPoint> border;
    GetPoints(InterfaceBorder, border);
    SetBorder(border);
    TQuorvellanObjectList buttons;
    GetOrderedLinks(InterfaceButtons, buttons);
    for (size_t i = 0; i < buttons.Count(); ++i) {
        const TQuorvellanObject& data = buttons[i];
        if (data.IsEmpty()) continue;
        // A type without a case here, such as 5, makes no button.
        switch (data.GetInt(ButtonType)) {
            case kButtonPlaceholder:
                AddButton<TGPlaceHolder>(m_buttons, data, this, &m_placeholders);
                break;
            case kButtonScrollUp:
                m_scrollUp = AddButton<TGScrollButton>(m_buttons, data, this, kNoList);
                break;
            case kButtonScrollDown:
                m_scrollDown = AddButton<TGScrollButton>(m_buttons, data, this, kNoList);
                break;
            case kButtonCommand:
            case kButtonCommandInGroup:
                AddButton<TGCommand>(m_buttons, data, this, &m_commands);
                break;
            case kButtonActionArea:
                AddButton<TGActionArea>(m_buttons, data, this, &m_actionAreas);
                break;
            default:
                break;
        }
    }
    // Needs the finished command list. With apply off it marks the button without touching the
    // game or the character. UpdateLayout follows, since it may have to replace a command whose
    // button is hidden.
    SetActiveCommand(GetLink(InterfaceActiveCommand), false);
    UpdateLayout(true);
    // Written back to itself so that those watching the field hear its starting value.
    SetInt(InterfaceItemsScrollPosition, GetInt(InterfaceItemsScrollPosition), eWriteForced);
}

void TGInterface::SelectStandardCommand() {
    TQuorvellanObject command = GetLink(InterfaceStandardCommand);
    if (command.IsEmpty()) {
        TQuorvellanObjectList buttons;
        GetOrderedLinks(InterfaceButtons, buttons);
        // Without a standard command, the first command button in stored order is taken. If there
        // is none either, the active command link stays as it was.
        for (size_t i = 0; i < buttons.Count() && command.IsEmpty(); ++i) {
            if (TTButton(buttons[i]).IsCommandButton()) command = buttons[i];
        }
    }
    if (!command.IsEmpty()) SetLink(InterfaceActiveCommand, command, false);
}

void TGInterface::SetBorder(const std::vector<TPoint>& points) {
    SplitPolygons(points, m_border);
    // An empty border leaves m_area alone, and ContainsPoint then goes by that rectangle only.
    if (!m_border.IsEmpty()) m_area = GetPolygonsRect(m_border);
}

void TGInterface::UpdateLayout(bool refreshHover) {
    // The sprite must be loaded before its size is read, as view, area and hit rectangle all come
    // from it.
    m_background.EnsureLoaded(false);
    const int width = m_background.GetWidth();
    const int height = m_background.GetHeight();
    SetViewSize(width, height);
    SetAreaSize(width, height);
    m_area = {0, 0, width, height};
    m_visiblePlaceholders = 0;
    for (const auto& button : m_buttons) {
        if (button->IsEmpty()) {
            button->SetActive(false);
            continue;
        }
        // Scroll buttons are left to UpdateItemVisibility, because they depend on the scroll
        // position as well as on their condition.
        if (!IsScrollButton(button.get())) {
            button->SetActive(TTButton(*button).CheckCondition());
        }
        if (button->GetInt(ButtonType) == kButtonPlaceholder && button->IsActive()) {
            // Must be complete before UpdateItemVisibility, which works out the last shown item
            // from it.
            ++m_visiblePlaceholders;
        }
    }
    // Runs after the loop, when each button's new state is known.
    if (m_activeCommand && !m_activeCommand->IsActive()) SelectNextCommand();
    UpdateItemVisibility();
    if (!refreshHover) return;
    if (TGameControlInterface* control = TGameControlInterface::Instance()) control->RefreshHover();
}

bool TGInterface::IsScrollButton(const THButton* button) const {
    return button == m_scrollUp || button == m_scrollDown;
}

// With position 2, three shown slots and six items, items 2 to 4 show. Scroll up is on because 2
// is at least 1, and scroll down because 4 is below 5. Without slots, last is one below first and
// no item shows.
void TGInterface::UpdateItemVisibility() {
    const int64_t first = GetInt(InterfaceItemsScrollPosition);
    const int64_t last = first + m_visiblePlaceholders - 1;
    const int64_t count = int64_t(m_items.size());
    if (m_scrollUp) m_scrollUp->SetActive(first >= 1 && TTButton(*m_scrollUp).CheckCondition());
    if (m_scrollDown) {
        m_scrollDown->SetActive(last < count - 1 && TTButton(*m_scrollDown).CheckCondition());
    }
    for (int i = 0; i < count; ++i) m_items[size_t(i)]->SetActive(first <= i && i <= last);
}

// A step size of 0 or less cannot step back, so the position then goes to the last item:
// otherwise the slots would stay empty until the player scrolls.
void TGInterface::UpdateItems(const TQuorvellanObjectList& items) {
    std::vector<std::unique_ptr<TGItem>> updated;
    for (size_t i = 0; i < items.Count(); ++i) {
        // Items still listed keep their TGItem and with it their state. A moved entry leaves null
        // behind, hence the test before the comparison; a second listing of the same item finds no
        // match left and gets an object of its own.
        auto kept = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) {
            return item && *item == items[i];
        });
        if (kept != m_items.end()) {
            updated.push_back(std::move(*kept));
            continue;
        }
        auto item = std::make_unique<TGItem>(items[i], true);
        // A new item starts at the interface's present opacity, since UpdateFade passes nothing on
        // once the fade has ended.
        item->StartFade(int(m_alpha * 100.0f), 0);
        updated.push_back(std::move(item));
    }
    // What is left of the old list is no longer listed; its objects forget themselves.
    m_items.swap(updated);
    // Deleted only after the swap, so an object that asks the interface during its removal meets
    // the new list, which has no null entries.
    updated.clear();
    const int count = int(m_items.size());
    int position = GetInt(InterfaceItemsScrollPosition);
    const int step = GetInt(InterfaceScrollStepSize);
    if (count == 0) {
        position = 0;
    } else if (step > 0) {
        // As many whole steps back as bring the position below the count.
        if (position >= count) {
            // Position 10 with 5 items and step 3 gives (5 / 3 + 1) * 3 = 6 back, so position 4.
            // Whole steps keep the position in line with those the scroll buttons reach.
            const int64_t back = ((int64_t{position} - count) / step + 1) * step;
            position = int(position - back);
        }
        // A large step can overshoot: position 2 with one item and step 3 gives -1. A negative
        // stored position ends here too.
        position = std::max(position, 0);
    } else {
        // The count is at least 1 here, which std::clamp needs for its bounds to be in order.
        position = std::clamp(position, 0, count - 1);
    }
    // Written before the visibility update, which reads the position back from the field.
    SetInt(InterfaceItemsScrollPosition, position, eWriteQuiet);
    UpdateItemVisibility();
}

// Unlike UpdateItems, this ignores the step size and goes straight to the last item when the
// position is past the end.
void TGInterface::ClampScrollPosition() {
    const int count = int(m_items.size());
    const int position = GetInt(InterfaceItemsScrollPosition);
    if (position < 0 || count == 0) {
        SetInt(InterfaceItemsScrollPosition, 0, eWriteQuiet);
    } else if (position >= count) {
        SetInt(InterfaceItemsScrollPosition, count - 1, eWriteQuiet);
    }
}

void TGInterface::SetActiveCommand(const TQuorvellanObject& command, bool apply) {
    m_activeCommand = nullptr;
    for (TGCommand* button : m_commands) {
        // The hover look marks the active command. An empty command matches no button, so it
        // switches the mark off everywhere and leaves m_activeCommand null.
        const bool active = !command.IsEmpty() && *button == command;
        button->SetHover(active);
        if (active && !m_activeCommand) m_activeCommand = button;
    }
    if (!apply || command.IsEmpty()) return;
    TQuorvellanObject game = GetModel() ? GetModel()->GetGameObject() : TQuorvellanObject();
    TQuorvellanObject character = game.GetLink(GameCurrentCharacter);
    // The command is kept with the current character as well as with the game.
    if (!character.IsEmpty()) character.SetLink(CharacterActiveCommand, command, false);
    game.SetLink(GameActiveCommand, command, true);
}

void TGInterface::UpdateVisibility() {
    const bool visible = GetBool(InterfaceVisible);
    // Without a change nothing is laid out again, so a caller that needs a new layout must call
    // UpdateLayout itself.
    if (IsVisible() == visible) return;
    SetVisible(visible);
    if (visible) {
        UpdateLayout(true);
        return;
    }
    // Hiding switches everything off without asking the conditions; showing again lets
    // UpdateLayout work out each state afresh.
    for (const auto& button : m_buttons) button->SetActive(false);
    for (const auto& item : m_items) item->SetActive(false);
}

// The visible flag is left alone, so UpdateVisibility sees no change afterwards and will not
// switch the buttons back on by itself.
void TGInterface::DeactivateButtons() {
    for (const auto& button : m_buttons) {
        button->SetActive(false);
        button->ReleaseAllAnimations();
    }
    for (const auto& item : m_items) item->SetActive(false);
}

void TGInterface::RestoreState() {
    UpdateVisibility();
    for (const auto& button : m_buttons) button->RestartAnimation();
    for (const auto& item : m_items) item->RestartAnimation();
    for (const auto& button : m_buttons) button->ReattachRunningAnimations();
    // Two fades in this order: the first has no duration and sets the stored opacity at once, the
    // second starts from there. With 30 stored, 100 as the goal and 2000 ms, the fade resumes at
    // 30 percent.
    StartFade(GetInt(InterfaceVisibility), 0);
    StartFade(GetInt(InterfaceDestVisibility), GetInt(InterfaceTimeToDestVisibility));
    SetActiveCommand(GetLink(InterfaceActiveCommand), false);
}

void TGInterface::DeleteItems() { m_items.clear(); }

void TGInterface::StartFade(int percent, int durationMs) {
    // Starting from the present opacity lets a new fade take over a running one without a jump.
    m_fadeStartAlpha = m_alpha;
    m_fadeTargetAlpha = float(std::clamp(percent, 0, 100)) / 100.0f;
    m_fadeDuration = durationMs;
    m_fadeTimer.Restart();
    // Without a duration the result must be there at once; a timed fade moves on with each Draw.
    if (durationMs <= 0) UpdateFade();
}

void TGInterface::UpdateFade() {
    // The exact comparison works because the end of a fade assigns the target value itself. It
    // also spares buttons and items a new StartFade on each frame.
    if (m_alpha == m_fadeTargetAlpha) return;
    const int32_t elapsed = m_fadeTimer.GetElapsed();
    if (m_fadeDuration > 0 && elapsed < m_fadeDuration) {
        // From 0 to 1 over 2000 ms, 500 ms give progress 0.25 and pass 25 percent to buttons and
        // items.
        const float progress = float(elapsed) / float(m_fadeDuration);
        m_alpha = m_fadeStartAlpha + progress * (m_fadeTargetAlpha - m_fadeStartAlpha);
    } else {
        m_alpha = m_fadeTargetAlpha;
    }
    const int percent = int(m_alpha * 100.0f);
    for (const auto& button : m_buttons) button->StartFade(percent, 0);
    for (const auto& item : m_items) item->StartFade(percent, 0);
}

bool TGInterface::ContainsPoint(TPoint screen) const {
    if (!IsVisible()) return false;
    const TPoint origin = GetOrigin();
    // Saturated, so a point far outside stays far away instead of wrapping round into the area.
    const TPoint point{SaturatedSub(screen.x, origin.x), SaturatedSub(screen.y, origin.y)};
    if (!InRect(point, m_area)) return false;
    return m_border.IsEmpty() || PointInPolygons(point, m_border);
}

TGItem* TGInterface::ItemOfSlot(int shownSlotsBefore) const {
    // Scroll position 4 with two shown slots before gives item 6. A slot beyond the list, or a
    // negative position, gives null.
    const int64_t index = int64_t{GetInt(InterfaceItemsScrollPosition)} + shownSlotsBefore;
    if (index < 0 || index >= int64_t(m_items.size())) return nullptr;
    return m_items[size_t(index)].get();
}

// Only shown slots count, as in Draw: a slot hidden by its condition shows no item, so the
// items move up into the slots after it.
TManagedObject* TGInterface::FindButtonAt(TPoint screen) const {
    if (!IsVisible()) return nullptr;
    const TPoint point = ScreenToArea(screen);
    int shownSlots = 0;
    for (const auto& button : m_buttons) {
        const bool slot = button->GetInt(ButtonType) == kButtonPlaceholder;
        // The first match in stored order wins. Draw goes through the buttons backwards, so this
        // is the one on top.
        if (button->ContainsPoint(point)) {
            if (!slot) return button.get();
            // A filled slot yields its item, an empty one the placeholder itself. The count is
            // raised after this test, so it holds just the slots before this one.
            TGItem* item = ItemOfSlot(shownSlots);
            return item ? static_cast<TManagedObject*>(item) : button.get();
        }
        if (slot && button->IsActive()) ++shownSlots;
    }
    return nullptr;
}

// Looks at all buttons and then all items, including those not shown now.
TManagedObject* TGInterface::FindButton(const TQuorvellanObject& data) const {
    for (const auto& button : m_buttons) {
        if (*button == data) return button.get();
    }
    for (const auto& item : m_items) {
        if (*item == data) return item.get();
    }
    return nullptr;
}

TGPlaceHolder* TGInterface::FindItemSlot(const TQuorvellanObject& item) const {
    int shownSlots = 0;
    // This list has the same order as the placeholders among all buttons, so the slot numbers
    // agree with FindButtonAt. An item scrolled out of view has no slot and gives null.
    for (TGPlaceHolder* slot : m_placeholders) {
        if (!slot->IsActive()) continue;
        const TGItem* shown = ItemOfSlot(shownSlots++);
        if (shown && *shown == item) return slot;
    }
    return nullptr;
}

void TGInterface::Draw() {
    if (!IsVisible() || IsEmpty()) return;
    // Comes before any drawing, so that background, buttons and items share one opacity in a
    // frame.
    UpdateFade();
    MakeCurrent();
    m_background.Draw(m_alpha, -1);
    // Going backwards, slots are numbered from the end: three shown slots get 2, 1 and 0. Hidden
    // ones are skipped without counting, so the total must match the active placeholders.
    int shownSlots = m_visiblePlaceholders;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        THButton& button = **it;
        if (button.GetInt(ButtonType) != kButtonPlaceholder) {
            button.Draw();
            continue;
        }
        if (!button.IsActive()) continue;
        button.Draw();
        TGItem* item = ItemOfSlot(--shownSlots);
        if (!item) continue;
        const TRect& slot = button.GetRect();
        // The item is placed at the middle of its slot: x 100 and width 41 give 120.
        item->SetDragPosition({SaturateToInt32(int64_t{slot.x} + slot.width / 2),
                               SaturateToInt32(int64_t{slot.y} + slot.height / 2)});
        item->Draw();
    }
    if (GetBool(InterfaceDrawActionText)) DrawActionText();
}

void TGInterface::DrawActionText() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TFontList* fonts = control ? control->GetFontList() : nullptr;
    TObjectEvent* event = control ? control->GetObjectEvent() : nullptr;
    if (!fonts || !event) return;
    // The font must be selected before the text is measured, as the width depends on it.
    fonts->SelectFont(GetLink(InterfaceActionTextFont));
    const std::string text = event->GetActionText();
    const TRect rect = GetRect(InterfaceActionTextRect);
    const int width = fonts->GetTextExtent(text).width;
    // Centres the text: x 100, width 200 and a text of 80 start at 160. A text of 300 starts at
    // 50, so it sticks out equally on both sides.
    const int32_t x = SaturateToInt32(int64_t{rect.x} + (rect.width >> 1) - (width >> 1));
    fonts->DrawText(text, 0, {x, rect.y}, m_alpha);
}
