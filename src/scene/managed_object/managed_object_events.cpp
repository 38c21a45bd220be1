/*
 * Turns one object event into at most one started action, a walk to the object or a default
 * reaction. TDispatch translates the event into search keys and compares them with the object's
 * actions; if nothing is found, it retries as a left click and then with the used item's own
 * actions. The outcome collects in one TObjectEventResult, which OnNoAction reads last to react
 * and to reset the active command.
 */
#include <array>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_action.h"
#include "scene/geometry/angle.h"
#include "scene/interaction/executing_character.h"
#include "scene/interaction/object_event.h"
#include "scene/managed_object/managed_object.h"
#include "scene/action_starter/action_starter.h"

namespace {

// Search keys that are no execution type: a command click and a combined command click,
// both not immediate; they find actions of type 6.
constexpr int kKeyCommandClick = 10;
constexpr int kKeyCombinedCommandClick = 11;
constexpr int kTypeActionCommand = 6;
constexpr int kTypeActionCommandIm = 17;
constexpr int kCommandTypeGive = 2;

// GameCommandBehaviour.
constexpr int kSetStdCommandAlways = 0;
// With a value other than these two, OnNoAction leaves the active command as it is.
constexpr int kSetStdCommandOnSuccess = 2;

using TKeyList = std::vector<int>;

bool IsEnterOrLeave(int kind) { return kind == eObjectEventEnter || kind == eObjectEventLeave; }

// Keys whose match turns the character towards the object when the game asks for it.
bool AlignsCharacter(int key) {
    return key == 13 || key == 15 || key == 16 || key == 18 || key == 19 || key == 20;
}

// The keys of the item's own actions that stand for one key of the object's list.
void AddItemKeys(int key, TKeyList& keys) {
    // Keys not listed add nothing. The left click keys 7, 3, 25, 20, 26 of a picked item become
    // 27, 25, 28, 26.
    switch (key) {
        case 3: keys.insert(keys.end(), {27, 25}); break;
        case 20: keys.insert(keys.end(), {28, 26}); break;
        case kKeyCombinedCommandClick: keys.insert(keys.end(), {23, 21}); break;
        case 19: keys.insert(keys.end(), {24, 22}); break;
        default: break;
    }
}

// One action's fields as the matching step compares them.
struct TActionKey {
    int type = 0;
    bool fixtureAny = false;
    bool fixtureNone = false;
    bool commandMatches = false;
    bool itemMatches = false;

    TActionKey(const TQuorvellanObject& action, const TObjectEvent& event) {
        const TQuorvellanObject fixture = action.GetLink(ActionFixture);
        type = action.GetInt(ActionExecutionType);
        fixtureAny = fixture.IsAnyObject();
        fixtureNone = fixture.IsEmpty() && !fixtureAny;
        // An any-object fixture matches even an empty item; the keys that rely on this are
        // collected only for events with an item.
        itemMatches = fixtureAny || (!fixture.IsEmpty() && fixture == event.item);
        const TTButton command(action.GetLink(ActionCommand));
        // Without a command in the event nothing matches, not even an action whose own command is
        // empty. Otherwise the action names the command itself or a group that contains it.
        commandMatches = !event.command.IsEmpty() &&
                         ((command.IsCommandButton() && command == event.command) ||
                          IsInGroup(command, event.command));
    }

    static bool IsInGroup(const TTButton& group, const TQuorvellanObject& command) {
        TQuorvellanObjectList members;
        group.GetLinks(ButtonGroup, 0, members);
        for (size_t i = 0; i < members.Count(); ++i) {
            if (members[i] == command) return true;
        }
        return false;
    }

    // Whether the key finds this action; anyItem tells that an any-object fixture counts.
    bool Matches(int key, bool& anyItem) const {
        anyItem = false;
        switch (key) {
            case kKeyCommandClick:
                // The fixture must be missing here, so that clicking with a command alone does not
                // start an action that needs an item as well.
                return type == kTypeActionCommand && commandMatches && fixtureNone;
            case kKeyCombinedCommandClick:
                return type == kTypeActionCommand && commandMatches && itemMatches;
            case 18: return type == kTypeActionCommandIm && commandMatches && fixtureNone;
            case 19: return type == kTypeActionCommandIm && commandMatches && itemMatches;
            case 21: case 22: case 23: case 24:
                // Set before the match is known; Match reads it only after a true result.
                anyItem = fixtureAny;
                return type == key && commandMatches && itemMatches;
            case 25: case 26: case 27: case 28:
                anyItem = fixtureAny;
                return type == key && itemMatches;
            case 3: case 20: return type == key && itemMatches;
            // The remaining keys, such as those for enter, leave and plain clicks, depend on the
            // execution type alone.
            default: return type == key;
        }
    }
};

}  // namespace

// The steps of one object event: the search keys of the event, the walk over a list of
// actions, and the retries.
class TManagedObject::TDispatch {
public:
    // The menu state and the game object are read once, so all steps of the event agree on them
    // even if an action changes the scene.
    TDispatch(TManagedObject& object, TObjectEvent& event)
        : m_object(object), m_event(event), m_isMenu(object.IsMenuScene()),
          m_game(object.GameObject()) {
        m_keys.reserve(8);
    }

    void Run() {
        // Runs before the keys are collected, so changes an override makes to the event still
        // count.
        m_object.BeforeObjectEvent(&m_event);
        CollectKeys();
        TExecutingCharacter* character = m_event.character;
        if (!IsEnterOrLeave(m_event.kind) && !m_object.m_noApproach && character &&
            m_object.IsNear(*character)) {
            m_object.TurnCharacter(*character);
        }
        // Remembered before matching, because a started action may switch the active command
        // itself; OnNoAction then must not reset it.
        const TQuorvellanObject commandBefore = m_game.GetLink(GameActiveCommand);
        TQuorvellanObjectList actions;
        m_object.GetActions(actions);
        Match(actions, m_keys, m_event);
        if (NothingFound()) RetryAsLeftClick(actions);
        if (NothingFound()) TryItemActions();
        m_result.commandChanged = !(m_game.GetLink(GameActiveCommand) == commandBefore);
        // Despite its name it is also called after an action was found, since it starts the
        // approach and resets the command.
        if (!m_object.m_noDefaultReaction && !m_isMenu) m_object.OnNoAction(&m_event, m_result);
    }

private:
    // A pending approach counts as found, otherwise a fallback could start a different action
    // before the character arrives.
    bool NothingFound() const { return !m_result.executed && !m_result.approach; }

    void CollectKeys() {
        TObjectEventResult& r = m_result;
        // CollectKeys can run twice for one event, so flags of the first pass are cleared.
        r.reactNear = r.itemDropped = r.enterOrLeave = false;
        // An object that needs no approach counts as near from anywhere, so its actions start
        // without a walk.
        r.near = m_object.m_noApproach ||
                 (m_event.character && m_object.IsNear(*m_event.character));
        // Menus get a reduced set: a double click searches for 12 and 13 in a normal scene, but
        // only for 13 in a menu.
        auto keyUnlessMenu = [&](int key) {
            if (!m_isMenu) m_keys.push_back(key);
        };
        switch (m_event.kind) {
            case eObjectEventDoubleClick: keyUnlessMenu(12); m_keys.push_back(13); break;
            case eObjectEventHoldRelease: keyUnlessMenu(14); m_keys.push_back(15); break;
            case eObjectEventRightClick: keyUnlessMenu(0); m_keys.push_back(16); break;
            case eObjectEventEnter: m_keys.push_back(1); r.enterOrLeave = true; break;
            case eObjectEventLeave: m_keys.push_back(2); r.enterOrLeave = true; break;
            case eObjectEventLeftClick: CollectLeftClickKeys(); break;
            default: break;
        }
        // With the standard command and no item, a click next to the object that finds no action
        // stays without comment and leaves the command alone.
        if ((m_event.command.IsStandardCommand() && m_event.item.IsEmpty()) || m_isMenu) {
            r.reactNear = false;
        }
    }

    void CollectLeftClickKeys() {
        m_keys.push_back(7);
        if (m_isMenu) return;
        m_result.reactNear = m_result.near;
        if (m_event.item.IsEmpty()) {
            m_keys.insert(m_keys.end(), {kKeyCommandClick, 18});
        } else if (m_event.itemPicked) {
            // Marks the item as dropped on the object, which lets OnNoAction try GiveItem without
            // a give command.
            m_result.itemDropped = true;
            m_keys.insert(m_keys.end(), {3, 25, 20, 26});
        } else {
            m_keys.insert(m_keys.end(), {kKeyCombinedCommandClick, 21, 19, 22});
        }
    }

    // A double click or a long press that found nothing is tried as a left click.
    void RetryAsLeftClick(const TQuorvellanObjectList& actions) {
        const int kind = m_event.kind;
        if (kind != eObjectEventDoubleClick && kind != eObjectEventHoldRelease) return;
        // The kind is changed only for the search and restored below, as the event belongs to the
        // caller. The left click keys remain in m_keys, so TryItemActions can translate them; the
        // keys 12 to 15 have no item counterpart.
        m_event.kind = eObjectEventLeftClick;
        m_keys.clear();
        CollectKeys();
        Match(actions, m_keys, m_event);
        m_event.kind = kind;
    }

    // The used item's own actions, with the item standing for this object.
    void TryItemActions() {
        if (m_event.item.IsEmpty() || !m_object.m_itemActionsAllowed) return;
        TKeyList itemKeys;
        for (int key : m_keys) AddItemKeys(key, itemKeys);
        // Enter, leave and right click end here, because none of their keys has an item
        // counterpart.
        if (itemKeys.empty()) return;
        TQuorvellanObjectList actions;
        m_event.item.GetLinks(ObjectActions, 1, actions);
        // Only the copy gets this object as its item, so fixtures are compared with the object
        // while OnNoAction still sees the item really used.
        TObjectEvent copy = m_event;
        copy.item = TTObject(m_object);
        Match(actions, itemKeys, copy);
    }

    void Match(const TQuorvellanObjectList& actions, const TKeyList& keys,
               const TObjectEvent& event) {
        bool done = false;
        // Actions form the outer loop, so the first fitting action in the list wins, whatever the
        // order of the keys.
        for (size_t i = 0; i < actions.Count() && !done; ++i) {
            const TActionKey action(actions[i], event);
            for (int key : keys) {
                bool anyItem = false;
                if (!action.Matches(key, anyItem)) continue;
                if (anyItem) m_result.anyItemMatched = true;
                done = Accept(actions[i], action, key, event);
                if (done) break;
            }
        }
    }

    // A matching action: started now, or the character walks first. An any-object action
    // that would need the walk lets the search go on.
    bool Accept(const TQuorvellanObject& action, const TActionKey& key, int searchKey,
                const TObjectEvent& event) {
        bool done = true;
        m_result.executionType = key.type;
        if (m_result.near || IsImmediateExecutionType(searchKey)) {
            m_result.executed = true;
        } else if (!key.fixtureAny) {
            m_result.approach = true;
        } else {
            // Neither flag is set, so later actions and the fallbacks still get their turn.
            done = false;
        }
        TExecutingCharacter* character = event.character;
        if (character && !m_object.m_noApproach &&
            m_game.GetBool(GameAlignCharacterOnImExecution) && AlignsCharacter(searchKey)) {
            // The walk is stopped before the position is read. From (100, 200) to an object at
            // (150, 200), Angle receives (50, 0).
            character->StopWalking(true);
            const TPoint from = character->GetCharacterPosition();
            const TPoint to = m_object.m_position;
            character->GetCharacterObject().SetInt(
                CharacterDirection, Angle(float(to.x - from.x), float(to.y - from.y)), eWriteSet);
        }
        if (m_result.executed) TActionStarter::Instance()->StartAction(action);
        return done;
    }

    TManagedObject& m_object;
    TObjectEvent& m_event;
    const bool m_isMenu;
    TQuorvellanObject m_game;
    TKeyList m_keys;
    TObjectEventResult m_result;
};

void TManagedObject::OnObjectEvent(TObjectEvent* event) {
    if (!event) return;
    TDispatch(*this, *event).Run();
}

// The event must not be null. The first half reacts if no action was started, the second decides
// whether the command returns to the standard one.
void TManagedObject::OnNoAction(TObjectEvent* event, TObjectEventResult& result) {
    TExecutingCharacter* character = event->character;
    if (!result.executed) {
        if (result.reactNear) {
            const bool give = event->command.GetInt(ButtonCommandType) == kCommandTypeGive;
            // A refused or unsuitable gift falls through to the character's comment.
            const bool given =
                (give || result.itemDropped) && !event->item.IsEmpty() && GiveItem(event);
            if (!given && character) character->SayComment(event->command);
        } else if (!result.enterOrLeave && !result.near && character) {
            // Begins the walk for an action that Accept marked as approach, and also for a click
            // from afar that matched nothing.
            SetAsDestination(*character, *event);
        }
    }
    // A walk is no answer yet: command and item are kept for the arrival.
    const bool answered = (result.executed && !result.enterOrLeave) ||
                          (!result.executed && result.reactNear);
    if (result.commandChanged || !answered) return;
    if (!event->itemPicked) event->item = TTObject();
    const int behaviour = GameObject().GetInt(GameCommandBehaviour);
    // After a started action both values reset the command; after a mere reaction only
    // kSetStdCommandAlways does.
    const bool reset = result.executed ? (behaviour == kSetStdCommandAlways ||
                                          behaviour == kSetStdCommandOnSuccess)
                                       : (behaviour == kSetStdCommandAlways &&
                                          !result.anyItemMatched);
    if (!reset) return;
    TQuorvellanObject commandInterface = event->command.GetParent();
    if (!commandInterface.IsEmpty()) {
        const TQuorvellanObject standard = commandInterface.GetLink(InterfaceStandardCommand);
        if (standard.IsEmpty()) {
            commandInterface.ClearLink(InterfaceActiveCommand, true);
        } else {
            commandInterface.SetLink(InterfaceActiveCommand, standard, true);
        }
    }
    // Reached only on a reset, so a setting that keeps the command also keeps the picked item in
    // hand.
    if (event->itemPicked) event->ReleaseItem(true);
}
