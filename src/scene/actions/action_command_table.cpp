/*
 * Keeps the handlers in an array indexed by command id.
 */
#include "scene/actions/action_command_table.h"

TActionCommands& TActionCommands::Get() {
    static TActionCommands commands;
    return commands;
}

void TActionCommands::Add(int command, TActionCommandHandler handler) {
    // Ids 0 to 156 fit; others are dropped, which keeps the index within the array.
    if (command < 0 || command > kMaxCommand)
        return;
    m_handlers[static_cast<size_t>(command)] = handler;
}

TActionCommandHandler TActionCommands::Find(int32_t command) const {
    if (command < 0 || command > kMaxCommand)
        return nullptr;
    return m_handlers[static_cast<size_t>(command)];
}
