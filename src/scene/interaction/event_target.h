#pragma once

#include <string>

class TObjectEvent;
class TQuorvellanObject;

// What the interaction state asks of a screen object it holds as current or saved, or sends
// an object event to: its data object, its name at the cursor, whether a click walks through
// it, and the event itself. Every screen object is one.
class TEventTarget {
public:
    virtual ~TEventTarget() = default;

    virtual void OnObjectEvent(TObjectEvent* event) = 0;
    virtual bool IsWalkable() = 0;
    virtual std::string GetDisplayName() const = 0;
    virtual const TQuorvellanObject& GetTargetObject() const = 0;
};
