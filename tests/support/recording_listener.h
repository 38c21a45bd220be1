#pragma once

#include <functional>
#include <vector>

#include "base/event_handler_interface.h"
#include "model/core/object_id.h"
#include "model/core/quorvellan_object.h"

// A listener that records every notification; an optional action runs inside each call.
class TRecordingListener : public TEventHandlerInterface {
public:
    struct TCall {
        int eventKind;
        int fieldId;
        bool hasPrevious;    // a previous-target handle was passed
        TObjectId previous;  // its identifier ({-1, -1} for a null handle)

        bool operator==(const TCall&) const = default;
    };

    void OnFieldChanged(int eventKind, int fieldId, const TQuorvellanObject* previous) override {
        calls.push_back(TCall{eventKind, fieldId, previous != nullptr,
                              previous ? previous->GetId() : TObjectId{}});
        if (action) action();
    }

    std::vector<TCall> calls;
    std::function<void()> action;
};
