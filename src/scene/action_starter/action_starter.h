#pragma once

class TQuorvellanObject;

// What the screen objects, animations, characters, dialogs and the scene change ask of the
// running-action list, which stands above them: the list implements it and is installed for
// as long as the game control that runs the actions lives.
class TActionStarter {
public:
    virtual ~TActionStarter() = default;

    // Null while no running-action list is installed.
    static TActionStarter* Instance();
    static void SetInstance(TActionStarter* starter);

    // Starts the data action unless it runs already; an empty handle starts nothing.
    virtual void StartAction(const TQuorvellanObject& action) = 0;
    // Starts the data action, or takes the instance already running, and runs a pass of it
    // at once, as the scene change does for the actions of the scene it enters.
    virtual void StartActionAtOnce(const TQuorvellanObject& action) = 0;
    // Stops the running instance of the data action; nothing happens when none runs.
    virtual void StopRunningAction(const TQuorvellanObject& action) = 0;
};
