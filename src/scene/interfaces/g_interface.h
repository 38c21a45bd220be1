#pragma once

#include <memory>
#include <vector>

#include "graphics/paint/paint_control.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/stop_watch.h"
#include "model/table_classes/tt_interface.h"
#include "scene/buttons/button_holder.h"
#include "scene/geometry/polygon_list.h"

class TGActionArea;
class TGCommand;
class TGItem;
class TGPlaceHolder;
class TGScrollButton;
class THButton;
class TManagedObject;
class TQuorvellanObjectList;

// The runtime object of an interface: a panel drawn over the scene with its background,
// its buttons (commands, inventory arrows, item slots, action areas), the current
// character's items in the slots from the scroll position on, the highlighted active
// command, a fade of its own and optionally the action text. The game control places it
// (origin and view) and hit-tests it.
class TGInterface : public TPaintControl, public TTInterface, public TButtonHolder {
public:
    explicit TGInterface(const TQuorvellanObject& interface);
    ~TGInterface() override;

    void Draw() override;
    bool ContainsPoint(TPoint screen) const;
    // The button under the point; over a filled item slot, the item it shows.
    TManagedObject* FindButtonAt(TPoint screen) const;
    // The button, then the item, of that data object.
    TManagedObject* FindButton(const TQuorvellanObject& data) const;
    // The shown slot that shows the item.
    TGPlaceHolder* FindItemSlot(const TQuorvellanObject& item) const;
    // The items in inventory order; items kept from before keep their screen objects.
    void UpdateItems(const TQuorvellanObjectList& items);
    // Shows the buttons by their conditions and the items by the scroll position.
    void UpdateLayout(bool refreshHover) override;
    void DeactivateButtons();
    // After a savegame was loaded: visibility, animations, fade and active command again.
    void RestoreState();
    void DeleteItems();

    void SetActiveCommand(const TQuorvellanObject& command, bool apply);
    void UpdateVisibility();
    // Fades to the percent (clamped to 0..100) over the milliseconds; 0 at once.
    void StartFade(int percent, int durationMs);
    void UpdateItemVisibility();

    float GetAlpha() const { return m_alpha; }
    const TRect& GetArea() const { return m_area; }
    const std::vector<std::unique_ptr<THButton>>& GetButtons() const { return m_buttons; }
    const std::vector<std::unique_ptr<TGItem>>& GetItems() const { return m_items; }
    TManagedObject* GetActiveCommandButton() const { return m_activeCommand; }
    int GetVisiblePlaceholderCount() const { return m_visiblePlaceholders; }

protected:
    // A scroll position within the items: 0 without items, else 0 to the last item.
    void ClampScrollPosition();

private:
    void CreateButtons();
    void SelectStandardCommand();
    void SetBorder(const std::vector<TPoint>& points);
    void UpdateFade();
    void DrawActionText();
    // The item shown by the slot that has that many shown slots before it; null for none.
    TGItem* ItemOfSlot(int shownSlotsBefore) const;
    bool IsScrollButton(const THButton* button) const;

    float m_alpha = 1.0f;
    float m_fadeStartAlpha = 1.0f;
    float m_fadeTargetAlpha = 1.0f;
    int32_t m_fadeDuration = 0;
    TStopWatch m_fadeTimer;
    TRect m_area;
    TPolygonList m_border;
    TPictureIO m_background;
    std::vector<TGActionArea*> m_actionAreas;
    std::vector<TGCommand*> m_commands;
    std::vector<std::unique_ptr<TGItem>> m_items;
    TGScrollButton* m_scrollUp = nullptr;
    TGScrollButton* m_scrollDown = nullptr;
    std::vector<TGPlaceHolder*> m_placeholders;
    // Every button exactly once, in button order; a second arrow of one direction is kept
    // here too and goes with the others.
    std::vector<std::unique_ptr<THButton>> m_buttons;
    TManagedObject* m_activeCommand = nullptr;
    int m_visiblePlaceholders = 0;
};
