#pragma once

#include <memory>
#include <vector>

#include "script/commands/command.h"

// The commands kept after their call, with a current position (-1 when empty). No command
// of the player asks to be kept, so it stays empty.
class TCommandHistory {
public:
    ~TCommandHistory() { Clear(); }

    // Deletes the commands after the current one, appends the command and makes it current.
    void Push(std::unique_ptr<TCommand> command);
    void RemoveAt(size_t index);
    void TruncateAfterCurrent();
    // From the last to the first.
    void Clear();

    size_t Count() const { return m_commands.size(); }
    int GetCurrentIndex() const { return m_current; }

private:
    std::vector<std::unique_ptr<TCommand>> m_commands;
    int m_current = -1;
};
