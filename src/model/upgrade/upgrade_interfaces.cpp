#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"
#include "model/upgrade/upgrade_steps.h"

// Interfaces used to belong to the characters; the game holds them now, each in one of the
// interface classes. An interface a character owns is copied into the game and the old one
// deleted. Every link into an old interface, its buttons, conditions, values and whatever
// else it owns, wherever in the game it is, then names the copy, so that nothing that
// pointed there is lost; an interface that several characters list is copied once and
// stays shared.

namespace {

using TObjectKey = std::pair<int32_t, int32_t>;
using TCopyMap = std::map<TObjectKey, TQuorvellanObject>;

enum TClassIndex : size_t { eMainClass = 0, eInventoryClass = 1, eMiscellaneousClass = 4 };

TObjectKey KeyOf(const TQuorvellanObject& object) {
    return {object.GetId().tableId, object.GetId().objectId};
}

// Pairs every object of the original tree with its copy: a copy has its children in the
// original's order.
void MapTree(const TQuorvellanObject& original, const TQuorvellanObject& copy, TCopyMap& map) {
    map[KeyOf(original)] = copy;
    TQuorvellanObjectList originals;
    TQuorvellanObjectList copies;
    original.GetChildren(originals);
    copy.GetChildren(copies);
    for (size_t i = 0; i < originals.Count() && i < copies.Count(); ++i) {
        MapTree(originals[i], copies[i], map);
    }
}

TQuorvellanObject Mapped(const TCopyMap& map, const TQuorvellanObject& object) {
    auto found = map.find(KeyOf(object));
    return found == map.end() ? object : found->second;
}

bool OwnsAnyOf(const TQuorvellanObject& source, int field, const TQuorvellanObjectList& targets) {
    for (size_t i = 0; i < targets.Count(); ++i) {
        if (source.GetDataGroup()->HoldsParentLink(field, targets[i].GetId()))
            return true;
    }
    return false;
}

// Rewrites one plain link, or one link list, that names an original. The characters' lists
// of interfaces are rewritten last, and a list that owns objects is left alone: writing it
// again would delete them.
void RemapLink(TQuorvellanGame& model, const TLinkRecord& record, const TCopyMap& map) {
    TQuorvellanObject source;
    if (record.field == CharacterInterfaces || !model.GetObject(record.source, source, false)) {
        return;
    }
    if (source.GetFieldType(record.field) == eValueLink) {
        TQuorvellanObject target = source.GetLink(record.field);
        if (target.GetId() == record.target)
            source.SetLink(record.field, Mapped(map, target), false);
        return;
    }
    TQuorvellanObjectList targets;
    source.GetLinks(record.field, 0, targets);
    if (OwnsAnyOf(source, record.field, targets))
        return;
    TQuorvellanObjectList remapped;
    for (size_t i = 0; i < targets.Count(); ++i) remapped.Add(Mapped(map, targets[i]));
    source.SetLinks(record.field, remapped, false);
}

void RemapReferences(TQuorvellanGame& model, const TCopyMap& map) {
    for (const auto& [key, copy] : map) {
        std::vector<TLinkRecord> records;
        model.GetReferrers(TObjectId{key.second, key.first}, records);
        for (const TLinkRecord& record : records) RemapLink(model, record, map);
    }
}

// The class of the k-th interface of a character (k from 1); an interface that several
// characters list keeps the class its first character gave it.
size_t ClassIndexFor(size_t k) {
    return k == 1 ? eMainClass : k == 2 ? eInventoryClass : eMiscellaneousClass;
}

struct TCharacterInterfaces {
    TQuorvellanObject character;
    std::vector<TQuorvellanObject> interfaces;     // by order
    std::vector<TQuorvellanObject> newInterfaces;  // the same with the copies in their places
};

std::vector<TCharacterInterfaces> CollectCharacterInterfaces(TQuorvellanGame& model) {
    std::vector<TCharacterInterfaces> result;
    TQuorvellanObjectList characters;
    model.GetObjects(eCharacters, characters, false);
    for (size_t i = 0; i < characters.Count(); ++i) {
        TCharacterInterfaces entry{characters[i], {}, {}};
        TQuorvellanObjectList interfaces;
        characters[i].GetOrderedLinks(CharacterInterfaces, interfaces);
        for (size_t k = 0; k < interfaces.Count(); ++k) entry.interfaces.push_back(interfaces[k]);
        result.push_back(std::move(entry));
    }
    return result;
}

// Copies each interface that a character owns into the game, once.
std::vector<TQuorvellanObject> CopyOwnedInterfaces(TQuorvellanGame& model,
                                                   const std::vector<TCharacterInterfaces>& all,
                                                   TCopyMap& map) {
    std::vector<TQuorvellanObject> originals;
    TQuorvellanObject game = model.GetGameObject();
    for (const TCharacterInterfaces& entry : all) {
        for (const TQuorvellanObject& interface : entry.interfaces) {
            if (interface.GetParent().GetId().tableId != eCharacters)
                continue;
            if (map.count(KeyOf(interface)))
                continue;
            TQuorvellanObject copy;
            model.DuplicateObject(copy, interface, game, GameInterfaces);
            if (copy.IsEmpty())
                continue;
            MapTree(interface, copy, map);
            originals.push_back(interface);
        }
    }
    return originals;
}

void AssignClasses(std::vector<TCharacterInterfaces>& all, const TCopyMap& map,
                   const std::vector<TQuorvellanObject>& classes) {
    std::vector<TObjectKey> assigned;
    for (TCharacterInterfaces& entry : all) {
        for (size_t k = 0; k < entry.interfaces.size(); ++k) {
            TQuorvellanObject interface = Mapped(map, entry.interfaces[k]);
            entry.newInterfaces.push_back(interface);
            if (std::find(assigned.begin(), assigned.end(), KeyOf(interface)) != assigned.end()) {
                continue;
            }
            assigned.push_back(KeyOf(interface));
            interface.SetLink(InterfaceInterfaceClass, classes[ClassIndexFor(k + 1)], false);
        }
    }
}

// Emptying a character's list deletes the interfaces it owned.
void ReplaceCharacterLists(TQuorvellanGame& model, std::vector<TCharacterInterfaces>& all,
                           std::vector<TQuorvellanObject>& originals) {
    for (TCharacterInterfaces& entry : all) {
        TQuorvellanObjectList interfaces;
        for (const TQuorvellanObject& interface : entry.newInterfaces) interfaces.Add(interface);
        entry.character.SetLinks(CharacterInterfaces, interfaces, false);
    }
    for (TQuorvellanObject& original : originals) {
        if (!original.IsEmpty())
            model.DeleteObject(original);
    }
}

TQuorvellanObject ClassOrMiscellaneous(const std::vector<TQuorvellanObject>& classes,
                                       const TQuorvellanObject& interfaceClass) {
    return interfaceClass.IsEmpty() ? classes[eMiscellaneousClass] : interfaceClass;
}

// The interface commands name an interface class now instead of an interface or a number.
void ConvertInterfaceCommands(TQuorvellanGame& model,
                              const std::vector<TQuorvellanObject>& classes) {
    ForEachObject(model, eActionParts, [&classes](TQuorvellanObject& part) {
        int32_t command = part.GetInt(ActionPartCommand);
        if (command == 56 || command == 112) {
            int32_t a = part.GetInt(ActionPartInt);
            TQuorvellanObject interface = part.GetLink(ActionPartLink);
            TQuorvellanObject target =
                interface.IsEmpty()
                    ? classes[a == 1   ? eMainClass
                              : a == 2 ? eInventoryClass
                                       : eMiscellaneousClass]
                    : ClassOrMiscellaneous(classes, interface.GetLink(InterfaceInterfaceClass));
            part.SetLink(ActionPartLink, target, false);
            part.SetInt(ActionPartInt, part.GetInt(ActionPartAltInt), eWriteQuiet);
            part.SetInt(ActionPartAltInt, command == 112 ? part.GetInt(ActionPartAltInt2) : 0,
                        eWriteQuiet);
            part.SetInt(ActionPartAltInt2, 0, eWriteQuiet);
        } else if (command == 90) {
            part.ClearLink(ActionPartAltLink, false);
            part.SetInt(ActionPartInt, 0, eWriteQuiet);
        }
    });
}

}  // namespace

void UpgradeBelow114(TQuorvellanGame& model) {
    std::vector<TQuorvellanObject> classes = CreateInterfaceClasses(model.GetGameObject());
    std::vector<TCharacterInterfaces> all = CollectCharacterInterfaces(model);
    TCopyMap map;
    std::vector<TQuorvellanObject> originals = CopyOwnedInterfaces(model, all, map);
    AssignClasses(all, map, classes);
    RemapReferences(model, map);
    ReplaceCharacterLists(model, all, originals);
    ConvertInterfaceCommands(model, classes);
}
