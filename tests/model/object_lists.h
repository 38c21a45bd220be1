#pragma once

#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

// What the game tests compare: the names, class names and sprites behind an object's fields.

// The names of the objects in the link list, by order.
inline std::vector<std::string> Names(const TQuorvellanObject& owner, int field) {
    TQuorvellanObjectList list;
    owner.GetOrderedLinks(field, list);
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Count(); ++i) names.push_back(list[i].GetName());
    return names;
}

// The class names of the game's interface classes, by order.
inline std::vector<std::string> InterfaceClassNames(const TQuorvellanObject& game) {
    TQuorvellanObjectList classes;
    game.GetOrderedLinks(GameInterfaceClasses, classes);
    std::vector<std::string> classNames;
    for (size_t i = 0; i < classes.Count(); ++i)
        classNames.push_back(classes[i].GetString(InterfaceClassName));
    return classNames;
}

// The name of the interface's class.
inline std::string ClassNameOf(const TQuorvellanObject& interface) {
    return interface.GetLink(InterfaceInterfaceClass).GetString(InterfaceClassName);
}

// The animation's sprite paths, each marked " (flipped)" when its mirroring is not the one
// expected.
inline std::vector<std::string> SpritePaths(const TQuorvellanObject& animation, bool mirrored) {
    std::vector<TSprite> sprites;
    animation.GetSprites(AnimationSprites, sprites);
    std::vector<std::string> paths;
    for (const TSprite& sprite : sprites) {
        paths.push_back(sprite.GetPath() + (sprite.IsMirrored() == mirrored ? "" : " (flipped)"));
    }
    return paths;
}
