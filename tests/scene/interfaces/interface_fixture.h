/*
 * Builds an inventory interface as object-model data, runs a THInterface over it and reports by
 * name what it shows or what a point hits. A test adds buttons, conditions and items first, calls
 * Build to make the runtime from that data, then passes items through ShowItems. The helpers that
 * ask about items or hits dereference the runtime, so they need Build before them and no
 * DestroyRuntime in between. The renderer is a process-wide instance for as long as the fixture
 * lives.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/interfaces/h_interface.h"
#include "scene/objects/g_item.h"
#include "scene/scene_fixture.h"

// An inventory interface built through the object model: an up arrow, item slots in a row
// (30 x 30, 40 pixels apart, from x = 10), a down arrow and the items to show. Each slot may
// hang on a variable condition of its own, so that a test can hide it.
class TInventoryFixture : public TSceneFixture {
public:
    static constexpr int kButtonPlaceholder = 0;
    static constexpr int kButtonScrollUp = 1;
    static constexpr int kButtonScrollDown = 2;
    static constexpr int kButtonCommand = 3;

    // The renderer member is fully constructed before this body runs, so it can be installed
    // before any runtime interface exists.
    TInventoryFixture() {
        TGraphicsInterface::SetInstance(&m_renderer);
        m_interface = Db().Create(eInterfaces, Db().GetGameObject(), GameInterfaces);
        m_interface.SetName("Inventory");
        m_interface.SetInt(InterfaceScrollStepSize, 1, eWriteQuiet);
        m_interface.SetBool(InterfaceVisible, true, eWriteQuiet);
    }
    // The runtime goes first, while the renderer is still installed. The global pointer is then
    // cleared, because m_renderer dies with the fixture and the pointer would dangle.
    ~TInventoryFixture() {
        m_runtime.reset();
        TGraphicsInterface::SetInstance(nullptr);
    }

    TQuorvellanObject AddButton(const char* name, int type, TRect hit) {
        TQuorvellanObject button = Db().Create(eButtons, m_interface, InterfaceButtons);
        button.SetName(name);
        button.SetInt(ButtonType, type, eWriteQuiet);
        // The corners are the last pixels inside the rectangle, hence the -1: {10, 0, 30, 30}
        // gives (10,0), (39,0), (39,29), (10,29).
        button.SetPoints(ButtonPolygon,
                         {{hit.x, hit.y},
                          {hit.x + hit.width - 1, hit.y},
                          {hit.x + hit.width - 1, hit.y + hit.height - 1},
                          {hit.x, hit.y + hit.height - 1}},
                         eWriteQuiet);
        return button;
    }
    // A variable condition, true at first.
    TQuorvellanObject AddVariable(const char* name, bool value = true) {
        TQuorvellanObject variable = Db().Create(eConditions, m_interface, InterfaceConditions);
        variable.SetName(name);
        variable.SetBool(ConditionIsVariable, true, eWriteQuiet);
        variable.SetBool(ConditionValue, value, eWriteQuiet);
        return variable;
    }
    // Writes no operator between the two conditions, so they combine in the way a newly created
    // condition does by default.
    TQuorvellanObject AddCombined(const char* name, const TQuorvellanObject& first,
                                  const TQuorvellanObject& second) {
        TQuorvellanObject combined = Db().Create(eConditions, m_interface, InterfaceConditions);
        combined.SetName(name);
        combined.SetBool(ConditionIsVariable, false, eWriteQuiet);
        combined.SetLink(ConditionCondition1, first, false);
        combined.SetLink(ConditionCondition2, second, false);
        return combined;
    }
    // Arrows at both ends and slots between them; each slot has its own variable condition.
    void AddInventory(int slots) {
        // Meant to run once per fixture: conditions are appended, so after a second call
        // SlotCondition(0) would still give the first call's slot.
        m_up = AddButton("Up", kButtonScrollUp, {0, 0, 8, 30});
        for (int i = 0; i < slots; ++i) {
            TQuorvellanObject slot =
                AddButton(("Slot " + std::to_string(i)).c_str(), kButtonPlaceholder, SlotRect(i));
            TQuorvellanObject shown = AddVariable(("Slot shown " + std::to_string(i)).c_str());
            slot.SetLink(ButtonCondition, shown, false);
            m_slotConditions.push_back(shown);
        }
        // Ten slots just fit before this arrow: slot 9 covers x 370 to 399. An eleventh would
        // start at 410, to the right of it.
        m_down = AddButton("Down", kButtonScrollDown, {400, 0, 8, 30});
    }
    static TRect SlotRect(int slot) { return {10 + 40 * slot, 0, 30, 30}; }
    // Slot 2 starts at x = 90, so its centre is (105, 15).
    static TPoint SlotCentre(int slot) {
        const TRect r = SlotRect(slot);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Only creates the items under the game object; ShowItems hands them to the runtime. Numbering
    // restarts at 0 on each call, so two calls give duplicate names.
    std::vector<TQuorvellanObject> AddItems(int count) {
        std::vector<TQuorvellanObject> items;
        for (int i = 0; i < count; ++i) {
            TQuorvellanObject item = Db().Create(eObjects, Db().GetGameObject(), GameItems);
            item.SetName("Item " + std::to_string(i));
            item.SetBool(ObjectIsItem, true, eWriteQuiet);
            items.push_back(item);
        }
        return items;
    }

    // The object-model data stays, so Build can make a new runtime from it.
    void DestroyRuntime() { m_runtime.reset(); }
    // On a repeated call the new interface is constructed before the old one is destroyed, and
    // references returned earlier become invalid.
    THInterface& Build() {
        m_runtime = std::make_unique<THInterface>(m_interface);
        return *m_runtime;
    }
    void ShowItems(const std::vector<TQuorvellanObject>& items) {
        TQuorvellanObjectList list;
        for (const TQuorvellanObject& item : items) list.Add(item);
        m_runtime->UpdateItems(list);
    }
    // The item shown at index i of the interface's items, by name; "" past the end.
    std::string ItemName(size_t i) const {
        const auto& items = m_runtime->GetItems();
        // Counts hidden items too, unlike ShownItems, so the name returned may belong to an item
        // that is not active.
        return i < items.size() ? items[i]->GetName() : std::string();
    }
    // The names of the items that are shown, in inventory order.
    std::vector<std::string> ShownItems() const {
        std::vector<std::string> names;
        for (const auto& item : m_runtime->GetItems()) {
            if (item->IsActive()) names.push_back(item->GetName());
        }
        return names;
    }
    // What a point on the interface hits, by name; "" for nothing.
    std::string HitAt(TPoint point) const {
        TManagedObject* hit = m_runtime->FindButtonAt(point);
        return hit ? hit->GetName() : std::string();
    }
    // False both for a button that is inactive and for one the runtime does not have.
    bool IsShown(const TQuorvellanObject& button) const {
        TManagedObject* runtime = m_runtime->FindButton(button);
        return runtime && runtime->IsActive();
    }

    TQuorvellanObject& Interface() { return m_interface; }
    THInterface& Runtime() { return *m_runtime; }
    TFakeRenderer& Renderer() { return m_renderer; }
    const TQuorvellanObject& Up() const { return m_up; }
    const TQuorvellanObject& Down() const { return m_down; }
    // The index is not checked: it must be below the number of slots added.
    TQuorvellanObject& SlotCondition(int slot) { return m_slotConditions[size_t(slot)]; }

private:
    TFakeRenderer m_renderer;
    TQuorvellanObject m_interface;
    TQuorvellanObject m_up;
    TQuorvellanObject m_down;
    std::vector<TQuorvellanObject> m_slotConditions;
    std::unique_ptr<THInterface> m_runtime;
};
