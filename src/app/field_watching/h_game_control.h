#pragma once

#include "app/game_control/game_control.h"
#include "base/event_handler_interface.h"

// The game control that start-up creates: it watches the fields of the game object that
// actions, scripts and the console write, and turns their changes into calls on the running
// game. A notified write reaches it inside the write.
class THGameControl : public TGameControl, public TEventHandlerInterface {
public:
    explicit THGameControl(TQuorvellanGame& game) : TGameControl(game) {}
    ~THGameControl() override;

    // After the game is initialised, so that the initialisation's own writes reach no one.
    void RegisterHandler();

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;

private:
    void OnActiveCommandChanged(const TQuorvellanObject& command);
    void ApplyScrollPosition(TPoint position);
};
