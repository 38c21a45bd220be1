#pragma once

#include <string>

#include "model/core/quorvellan_object.h"

// A handle onto a Scenes object.
class TTScene : public TQuorvellanObject {
public:
    TTScene() = default;
    explicit TTScene(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // The scene's name in the current language.
    std::string GetNameText() const;
};

// A handle onto an Objects object: a scene object or an item.
class TTObject : public TQuorvellanObject {
public:
    TTObject() = default;
    explicit TTObject(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // The object's name in the current language, or its own name when that is empty.
    std::string GetNameText() const;
};

// A handle onto a Points object: a way point.
class TTPoint : public TQuorvellanObject {
public:
    TTPoint() = default;
    explicit TTPoint(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};
