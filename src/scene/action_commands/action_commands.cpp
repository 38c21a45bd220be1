#include "scene/action_commands/action_commands.h"

#include "scene/action_commands/action_command_groups.h"

const TActionCommands& TActionCommands::Get() {
    static const TActionCommands commands = [] {
        TActionCommands table;
        RegisterActionCommandGroups(table);
        return table;
    }();
    return commands;
}

void TActionCommands::Add(int command, TActionCommandHandler handler) {
    if (command < 0 || command > kMaxCommand)
        return;
    m_handlers[static_cast<size_t>(command)] = handler;
}

TActionCommandHandler TActionCommands::Find(int32_t command) const {
    if (command < 0 || command > kMaxCommand)
        return nullptr;
    return m_handlers[static_cast<size_t>(command)];
}
