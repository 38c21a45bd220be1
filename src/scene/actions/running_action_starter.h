#pragma once

#include "scene/action_starter/action_starter.h"

// The running-action list as the units below it start and stop actions. It installs itself
// for as long as it lives; the game control holds one.
class TRunningActionStarter : public TActionStarter {
public:
    TRunningActionStarter() { SetInstance(this); }
    ~TRunningActionStarter() override { SetInstance(nullptr); }
    TRunningActionStarter(const TRunningActionStarter&) = delete;
    TRunningActionStarter& operator=(const TRunningActionStarter&) = delete;

    void StartAction(const TQuorvellanObject& action) override;
    void StartActionAtOnce(const TQuorvellanObject& action) override;
    void StopRunningAction(const TQuorvellanObject& action) override;
};
