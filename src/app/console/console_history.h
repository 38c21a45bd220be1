#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The console's last entered lines, oldest first, and the place the Alt+Up and Alt+Down
// keys have reached in them; both ends wrap around.
class TConsoleHistory {
public:
    static constexpr size_t kMaxLines = 25;

    // Appends the line (the oldest goes beyond the limit) and moves the place to the end.
    void Add(const std::string& line);
    // False, with nothing changed, while the history is empty.
    bool Previous(std::string& line);
    bool Next(std::string& line);
    size_t Size() const { return m_lines.size(); }

private:
    std::deque<std::string> m_lines;
    // The size of the list stands for the end, behind the newest line.
    size_t m_position = 0;
};
