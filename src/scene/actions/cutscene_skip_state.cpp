/*
 * Keeps the list of scenes with changed music free of duplicates by searching it from the start
 * before each append.
 */
#include "scene/actions/cutscene_skip_state.h"

void TCutsceneSkipState::AddMusicScene(const TQuorvellanObject& changed) {
    if (!HasMusicScene(changed))
        musicScenes.Add(changed);
}

bool TCutsceneSkipState::HasMusicScene(const TQuorvellanObject& changed) const {
    for (size_t i = 0; i < musicScenes.Count(); ++i) {
        if (musicScenes[i] == changed)
            return true;
    }
    return false;
}
