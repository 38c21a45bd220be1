#pragma once

#include <vector>

#include "base/event_handler_interface.h"
#include "scene/buttons/button_holder.h"
#include "scene/buttons/m_button.h"

// A button of an interface with its field watching: a change of a variable its condition
// depends on lays the interface out again, so the button appears or disappears during play.
class THButton : public TMButton, public TEventHandlerInterface {
public:
    THButton(const TQuorvellanObject& button, TButtonHolder* holder);
    ~THButton() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;

    // Registers on every variable condition below the condition; the chain holds the
    // combined conditions being descended, to stop at a cycle.
    void WatchCondition(const TQuorvellanObject& condition,
                        std::vector<TQuorvellanObject>& chain);
    void UnwatchConditions();
    const std::vector<TQuorvellanObject>& GetWatchedConditions() const {
        return m_watchedConditions;
    }

private:
    void WatchOwnCondition();

    TButtonHolder* m_holder = nullptr;
    std::vector<TQuorvellanObject> m_watchedConditions;
};
