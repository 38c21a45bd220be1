#pragma once

#include <string>

#include "model/table_classes/tt_interface.h"
#include "model/table_classes/tt_scene.h"
#include "scene/interaction/hit_test_filter.h"

class TGCharacter;
class TManagedObject;

enum TObjectEventKind : int {
    eObjectEventNone = 0,
    eObjectEventLeftClick = 1,
    eObjectEventRightClick = 2,
    eObjectEventDoubleClick = 3,
    eObjectEventHoldRelease = 4,
    eObjectEventEnter = 5,
    eObjectEventLeave = 6,
};

// The interaction state (the current command, the item in use, the object under the cursor)
// and the record sent to a screen object as an object event, copied by value when it is
// sent. The master and game controls own one; the screen objects read the record. Only what
// they call is here so far: no object is made current yet, so no object is active and there
// is no action text.
class TObjectEvent {
public:
    int kind = eObjectEventNone;
    TTButton command;
    TTObject item;
    bool itemPicked = false;
    TGCharacter* character = nullptr;

    bool IsCurrentObjectActive() const { return false; }
    std::string GetActionText() const { return {}; }
    void ClearCurrentObject() {}
    void Reset() {}
    void ReleaseItem(bool) {}
    void RestoreSavedObject() {}

    TManagedObject* GetCurrentObject() const { return m_currentObject; }
    TManagedObject* GetSavedObject() const { return m_savedObject; }
    // A screen object that goes is no longer current or saved.
    void ForgetObject(const TManagedObject* object);
    // Before a character walks to an object: the command, item and kind to run on arrival
    // go into the game object.
    void StoreDestination(const TQuorvellanObject& game) const;
    // What the scene's hit test may find for the command held here.
    void GetHitTestFilter(const TQuorvellanObject& game, TSceneHitTestFilter& filter) const;

private:
    TManagedObject* m_currentObject = nullptr;
    TManagedObject* m_savedObject = nullptr;
};
