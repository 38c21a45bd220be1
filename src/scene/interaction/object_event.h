#pragma once

#include <string>

#include "model/table_classes/tt_interface.h"
#include "model/table_classes/tt_scene.h"
#include "scene/interaction/hit_test_filter.h"

class TEventTarget;
class TExecutingCharacter;

enum TObjectEventKind : int {
    eObjectEventNone = 0,
    eObjectEventLeftClick = 1,
    eObjectEventRightClick = 2,
    eObjectEventDoubleClick = 3,
    eObjectEventHoldRelease = 4,
    eObjectEventEnter = 5,
    eObjectEventLeave = 6,
};

// The object event of a mouse release kind of the game control (left 0, right 1, double 3,
// release after a long press 4); eObjectEventNone for any other kind.
int MouseButtonToEventType(int clickKind);

// The interaction state (the current command, the item in use, the object under the cursor,
// the character that carries the command out) and the record sent to a screen object as an
// object event, copied by value when it is sent. The master control owns one; it mirrors its
// state into the game object so that actions, scripts and savegames see it. The screen
// object pointers are cleared before their objects are deleted (ForgetObject).
class TObjectEvent {
public:
    int kind = eObjectEventNone;
    TTButton command;
    TTObject item;
    bool itemPicked = false;
    TExecutingCharacter* character = nullptr;

    // After a command ran: no kind, the item dropped unless it hangs on the cursor, the
    // current character (when it stands on the shown scene) and the game's active command.
    void Reset();
    void ClearCurrentObject();
    // A hover change: the old object gets a leave event, the new one an enter event.
    void SetCurrentObject(TEventTarget* object);
    // A screen object that goes is no longer current or saved.
    void ForgetObject(const TEventTarget* object);
    // The current object receives this record with that kind; nothing without one.
    void SendEvent(int eventKind);
    // The item in use, hung on the cursor when pickUp is set.
    void SetItem(const TQuorvellanObject& newItem, bool pickUp);
    // Drops the item in use; with onlyPicked, only an item that hangs on the cursor.
    void ReleaseItem(bool onlyPicked);
    // Drops the item in use when it is the given one.
    void ReleaseItemIf(const TQuorvellanObject& usedItem);
    // Before a character walks to an object: the command, item and kind to run on arrival
    // go into the game object.
    void StoreDestination(const TQuorvellanObject& game) const;
    // The stored interaction runs on the screen object reached (nothing for null).
    void ExecuteDestination(TEventTarget* reached);
    // The executing character has reached the object: the stored interaction runs on it.
    void OnCharacterArrived(TExecutingCharacter* arrived, const TQuorvellanObject& object);
    void SaveCurrentObject();
    // The saved object follows GameSavedObject.
    void RestoreSavedObject();
    // The saved object becomes current and is clicked.
    void ActivateSavedObject();

    bool HasNoCurrentObject() const;
    // A current object that is not a placeholder button: the cursor shows its active form.
    bool IsCurrentObjectActive() const;
    // A walkable current object with the standard command of the command's interface and no
    // item hanging on the cursor: a click walks through it.
    bool IsWalkThrough() const;
    // A handle to the current object's data object; empty when there is none.
    TQuorvellanObject GetCurrentObjectHandle() const;
    TEventTarget* GetCurrentObject() const { return m_currentObject; }
    TEventTarget* GetSavedObject() const { return m_savedObject; }
    // What the scene's hit test may find for the command held here.
    void GetHitTestFilter(const TQuorvellanObject& game, TSceneHitTestFilter& filter) const;
    // Command, item, conjunction and object names in the current language, as shown at the
    // cursor ("Use key with door"); empty in a menu scene.
    std::string GetActionText() const;

private:
    TEventTarget* m_currentObject = nullptr;
    TEventTarget* m_savedObject = nullptr;
};
