/*
 * Keeps a bounded list of entered lines and steps through it with wrap-around in both directions.
 */
#include "app/console/console_history.h"

void TConsoleHistory::Add(const std::string& line) {
    m_lines.push_back(line);
    if (m_lines.size() > kMaxLines) m_lines.pop_front();
    m_position = m_lines.size();
}

bool TConsoleHistory::Previous(std::string& line) {
    if (m_lines.empty()) return false;
    m_position = (m_position == 0 || m_position > m_lines.size()) ? m_lines.size() - 1
                                                                  : m_position - 1;
    line = m_lines[m_position];
    return true;
}

bool TConsoleHistory::Next(std::string& line) {
    if (m_lines.empty()) return false;
    // After Add the position equals the size, say 3, so Next gives index 0, the oldest line, and
    // Previous index 2.
    m_position = m_position + 1 >= m_lines.size() ? 0 : m_position + 1;
    line = m_lines[m_position];
    return true;
}
