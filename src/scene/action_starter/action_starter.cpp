/*
 * Keeps the installed starter in a pointer it does not own, null at first.
 */
#include "scene/action_starter/action_starter.h"

namespace {

TActionStarter* g_actionStarter = nullptr;

}  // namespace

TActionStarter* TActionStarter::Instance() { return g_actionStarter; }

void TActionStarter::SetInstance(TActionStarter* starter) { g_actionStarter = starter; }
