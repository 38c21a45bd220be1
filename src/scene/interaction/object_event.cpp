#include "scene/interaction/object_event.h"

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

namespace {

// ButtonUse: what a command may be used on.
constexpr int kUseOnAll = 0;
constexpr int kUseOnCharacters = 1;
constexpr int kUseOnObjects = 2;

}  // namespace

void TObjectEvent::ForgetObject(const TManagedObject* object) {
    if (m_currentObject == object) m_currentObject = nullptr;
    if (m_savedObject == object) m_savedObject = nullptr;
}

void TObjectEvent::StoreDestination(const TQuorvellanObject& game) const {
    TQuorvellanObject target = game;
    if (command.IsEmpty()) {
        target.ClearLink(GameDestinationCommand, true);
    } else {
        target.SetLink(GameDestinationCommand, command, true);
    }
    if (item.IsEmpty()) {
        target.ClearLink(GameDestinationItem, true);
    } else {
        target.SetLink(GameDestinationItem, item, true);
    }
    target.SetBool(GameDestinationItemPicked, itemPicked, eWriteQuiet);
    target.SetInt(GameDestinationEvent, kind, eWriteQuiet);
}

void TObjectEvent::GetHitTestFilter(const TQuorvellanObject& game,
                                    TSceneHitTestFilter& filter) const {
    if (command.IsEmpty()) {
        filter.objects = true;
        filter.characters = false;
        return;
    }
    const int use = command.GetInt(ButtonUse);
    if (use != kUseOnAll && use != kUseOnCharacters && use != kUseOnObjects) return;
    filter.objects = use != kUseOnCharacters;
    filter.characters = use != kUseOnObjects;
    filter.excludedCharacter = TQuorvellanObject();
    if (use != kUseOnObjects && !command.GetBool(ButtonUseOnCurrentCharacter)) {
        filter.excludedCharacter = game.GetLink(GameCurrentCharacter);
    }
}
