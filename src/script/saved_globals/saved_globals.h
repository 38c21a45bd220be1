#pragma once

class TQuorvellan;

// The script globals in a savegame: written as objects of the script-variable table while
// the game state is collected, and written back into the Lua state after a load.
void SaveLuaGlobals(TQuorvellan& database);
void RestoreLuaGlobals(TQuorvellan& database);
