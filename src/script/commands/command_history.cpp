/*
 * Keeps kept commands in order and deletes them through RemoveAt, so BeforeRemove runs while the
 * command is still in the list.
 */
#include "script/commands/command_history.h"

void TCommandHistory::Push(std::unique_ptr<TCommand> command) {
    TruncateAfterCurrent();
    m_commands.push_back(std::move(command));
    m_current = static_cast<int>(m_commands.size()) - 1;
}

void TCommandHistory::RemoveAt(size_t index) {
    if (index >= m_commands.size()) return;
    m_commands[index]->BeforeRemove();
    m_commands.erase(m_commands.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing the last command gives -1, the empty position.
    if (m_current >= static_cast<int>(m_commands.size())) {
        m_current = static_cast<int>(m_commands.size()) - 1;
    }
}

void TCommandHistory::TruncateAfterCurrent() {
    while (static_cast<int>(m_commands.size()) > m_current + 1) {
        RemoveAt(m_commands.size() - 1);
    }
}

void TCommandHistory::Clear() {
    // With -1 the truncation keeps nothing.
    m_current = -1;
    TruncateAfterCurrent();
}
