#pragma once

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "app/shell/main_loop_target.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/interfaces/g_interface.h"

// The fixture game played through the game control's mouse input, as the main loop sends it.
namespace FixtureInput {

// Where things are on the fixture game's screen: the panel lies at the bottom, over the
// hall, with its commands, the inventory's two slots between the arrows, and the hall's
// chest above it.
constexpr TPoint kUse{25, 220};
constexpr TPoint kLook{70, 220};
constexpr TPoint kUp{115, 220};
constexpr TPoint kSlot1{145, 220};
constexpr TPoint kSlot2{185, 220};
constexpr TPoint kDown{215, 220};
constexpr TPoint kChest{170, 135};
constexpr TPoint kFloor{120, 80};
constexpr TPoint kPanelBackground{300, 210};

// The fixture game's cursors.
constexpr int kArrowCursor = 0;
constexpr int kHandCursor = 1;

// The panel, its commands and the items.
constexpr int kPanel = 500;
constexpr int kUseCommand = 500;
constexpr int kLookCommand = 501;
constexpr int kKey = 500;
constexpr int kCoin = 501;
constexpr int kRope = 502;
constexpr int kChestObject = 503;

enum TInput { eMove, eLeft, eRight, eDouble, eHoldRelease, eHold };

}  // namespace FixtureInput

// The loaded fixture game with its first scene shown and the panel's Look active.
class TFixtureInput {
public:
    bool Start(const std::string& language = "") {
        if (!m_game.LoadAndInit(language)) return false;
        THGameControl& control = m_game.Control();
        control.RegisterHandler();
        control.StartGame();
        DeleteRunningActions();
        // The panel's standard command is the active one, whatever the other interfaces say.
        TQuorvellanObject panel = Object(eInterfaces, FixtureInput::kPanel);
        panel.ClearLink(InterfaceActiveCommand, false);
        panel.SetLink(InterfaceActiveCommand, Object(eButtons, FixtureInput::kLookCommand), true);
        return true;
    }
    ~TFixtureInput() { DeleteRunningActions(); }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        m_game.Game().GetObject({id, table}, object, true);
        return object;
    }

    // The hero carries the items; its interfaces show them, as its field watching does.
    void GiveItems(const std::vector<int>& ids) {
        TQuorvellanObjectList items;
        for (int id : ids) items.Add(Object(eObjects, id));
        TGCharacter* hero = m_game.Control().GetCurrentCharacter();
        hero->SetLinks(CharacterItems, items, false);
        for (TGInterface* shown : hero->GetInterfaces()) shown->UpdateItems(items);
    }

    void Send(FixtureInput::TInput input, TPoint at) {
        static const int kCodes[] = {eMouseMove,        eMouseLeftUp,          eMouseRightUp,
                                     eMouseDoubleClick, eMouseLeftUpAfterHold, eMouseLeftHold};
        m_game.Control().DispatchMouseEvent(kCodes[input], at);
    }

    // The names of the data actions running now, in the order they were started.
    static std::vector<std::string> RunningActions() {
        std::vector<std::string> names;
        for (size_t i = 0; i < CountRunningActions(); ++i) {
            names.push_back(GetRunningAction(i)->GetLink(ActionSavedObject).GetName());
        }
        return names;
    }

    // A global action of the game made for the test; no key starts it.
    TQuorvellanObject AddGameAction(const std::string& name) {
        TQuorvellanObject action;
        m_game.Game().CreateObject(action, eActions, m_game.GameObject(), GameActions);
        action.SetName(name);
        action.SetInt(ActionExecutionType, 0, eWriteQuiet);
        return action;
    }

    TLoadedGame m_game;
};
