#include "scripting.h"

void InitScripting(TQuorvellanGame*, const std::string&) {}

void ShutdownScripting() {}

void RunLuaString(const std::string&) {}
