#pragma once

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"

// What the skipping of a cutscene hands to the interpreter and reads back: the character and
// the scene that are to be current after the skip, and the scenes whose background music the
// skipped parts changed.
struct TCutsceneSkipState {
    TQuorvellanObject character;
    TQuorvellanObject scene;
    TQuorvellanObjectList musicScenes;
    // The skip goes on from an earlier frame: what the parts before the stored index started
    // was ended when it began.
    bool resumed = false;

    // Adds the scene to the music list unless it is there already.
    void AddMusicScene(const TQuorvellanObject& changed);
    bool HasMusicScene(const TQuorvellanObject& changed) const;
};
