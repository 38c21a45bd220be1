#pragma once

class TQuorvellan;

// What every game gets at load time, whatever its data version: empty object sprites go,
// unplaced scene objects stand on their scene's first way point, random values are drawn,
// the scroll distances follow the window size and mirrored animations are rebuilt from the
// animations they mirror. False, with an error, for a game with scenes but no first
// character.
bool CompleteLoadedGame(TQuorvellan& model);
