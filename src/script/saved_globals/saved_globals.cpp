#include "script/saved_globals/saved_globals.h"

// There is no Lua state yet, so there are no globals to keep.
void SaveLuaGlobals(TQuorvellan&) {}

void RestoreLuaGlobals(TQuorvellan&) {}
