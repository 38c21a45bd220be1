/*
 * Keeps a non-owning pointer to the installed game control, null until SetInstance is given one.
 */
#include "scene/game_control_interface/game_control_interface.h"

namespace {

TGameControlInterface* g_gameControl = nullptr;

}  // namespace

TGameControlInterface* TGameControlInterface::Instance() { return g_gameControl; }

void TGameControlInterface::SetInstance(TGameControlInterface* control) {
    g_gameControl = control;
}
