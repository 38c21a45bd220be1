#pragma once

class TQuorvellan;

// The script globals in a savegame: written as objects of the script-variable table while
// the game state is collected, and written back into the Lua state after a load. Booleans,
// numbers, strings and tables (as trees of entries) are kept; functions, userdata, the
// predefined globals and tables marked with a field "_temporary_" are not. The save fails,
// with what it wrote left in the table for the caller to remove, when the globals take more
// room than a savegame gives them or Lua runs out of memory.
bool SaveLuaGlobals(TQuorvellan& database);
void RestoreLuaGlobals(TQuorvellan& database);
