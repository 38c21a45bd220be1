#pragma once

// What a screen object asks of the text shown with it, which the game control owns: a frame
// of it, drawn at the object's alpha. A text that has ended is let go by the object.
class TObjectText {
public:
    virtual ~TObjectText() = default;

    // Steps the text on and draws it; false once it has ended.
    virtual bool DrawWithOwner(float alpha) = 0;
};
