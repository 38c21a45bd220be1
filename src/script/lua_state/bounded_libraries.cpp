/*
 * Installs the string and list replacements; the table library must already be open.
 */
#include "script/lua_state/bounded_libraries.h"

void ReplaceUnboundedLibraryFunctions(lua_State* L) {
    RegisterBoundedStringFunctions(L);
    RegisterBoundedListFunctions(L);
}
