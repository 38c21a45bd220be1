#pragma once

class TQuorvellanObject;

// Event kinds a listener registers for. Field changes are the only kind the database sends.
enum TEventKind : int {
    eEventFieldChanged = 1,
};

// What the database calls on a runtime object that watches a data object's fields. The call
// happens synchronously, inside the write that changed the field.
class TEventHandlerInterface {
public:
    virtual ~TEventHandlerInterface() = default;

    // previousTarget is a handle to the object a changed link pointed at before the change
    // (a null handle when that object is gone), or null when the change was not a link's.
    virtual void OnFieldChanged(int eventKind, int fieldId,
                                const TQuorvellanObject* previousTarget) = 0;
};
