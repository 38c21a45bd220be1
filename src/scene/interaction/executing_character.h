#pragma once

#include "base/geometry.h"

class TObjectEvent;
class TQuorvellanObject;

// What the interaction asks of the character that carries a command out, and what the
// screen object the command is for asks of it: its data object and where it stands, to
// stop its walk, to comment on a command it finds nothing for, and to walk to another
// character the command is for. Every runtime character is one.
class TExecutingCharacter {
public:
    virtual ~TExecutingCharacter() = default;

    virtual TQuorvellanObject& GetCharacterObject() = 0;
    virtual const TQuorvellanObject& GetCharacterObject() const = 0;
    virtual TPoint GetCharacterPosition() const = 0;
    virtual void StopWalking(bool updateIdle) = 0;
    // One of the comments for the command, spoken by the character.
    virtual void SayComment(const TQuorvellanObject& command) = 0;
    // The walk to the target for an interaction; the event (when given, else the game's
    // interaction state) keeps what to do on arrival.
    virtual void WalkToCharacter(TExecutingCharacter& target, const TObjectEvent* event) = 0;
};
