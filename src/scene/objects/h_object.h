#pragma once

#include <vector>

#include "base/event_handler_interface.h"
#include "scene/objects/g_object.h"

// The scene object the scene creates: it watches its own fields and the variables its
// condition depends on, and shows or hides, fades and re-scrolls when they change.
class THObject : public TGObject, public TEventHandlerInterface {
public:
    THObject(const TQuorvellanObject& data, TObjectScene& scene);
    ~THObject() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;

    const std::vector<TQuorvellanObject>& GetWatchedConditions() const {
        return m_watchedConditions;
    }

private:
    void WatchConditions();
    void Unwatch();
    void WatchCondition(const TQuorvellanObject& condition, std::vector<TQuorvellanObject>& path);
    void ReportCycle(const TQuorvellanObject& condition,
                     const std::vector<TQuorvellanObject>& path) const;
    void TakeScrollFactorFields();

    std::vector<TQuorvellanObject> m_watchedConditions;
};
