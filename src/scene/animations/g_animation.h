#pragma once

#include "base/geometry.h"
#include "model/table_classes/tt_animation.h"

class TPictureIO;

// A running animation: one instance per shown animation, in the running-animation list.
// Only what the game control and its cursor use is here so far; it plays no frames yet, so
// it has no current picture and draws nothing.
class TGAnimation {
public:
    explicit TGAnimation(const TQuorvellanObject& dataAnimation) : m_data(dataAnimation) {}
    virtual ~TGAnimation() = default;

    const TTAnimation& GetDataAnimation() const { return m_data; }
    void SetPosition(TPoint position) { m_position = position; }
    TPoint GetPosition() const { return m_position; }
    TPictureIO* GetCurrentPicture() const { return nullptr; }
    void Draw(float, int, int) {}

private:
    TTAnimation m_data;
    TPoint m_position;
};
