#pragma once

#include <string>

// The interaction state: the current command, the item in use and the object under the
// cursor. Only what the master and game controls call is here so far; no object is ever
// current yet, so no object is active and there is no action text.
class TObjectEvent {
public:
    bool IsCurrentObjectActive() const { return false; }
    std::string GetActionText() const { return {}; }
    void ClearCurrentObject() {}
    void Reset() {}
    void ReleaseItem(bool) {}
    void RestoreSavedObject() {}
};
