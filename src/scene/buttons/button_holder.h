#pragma once

// What a button asks of the interface that holds it: a button that appears or disappears
// during play has the buttons laid out again.
class TButtonHolder {
public:
    virtual ~TButtonHolder() = default;

    // Shows the buttons by their conditions; with refreshHover, the hover is tested again.
    virtual void UpdateLayout(bool refreshHover) = 0;
};
