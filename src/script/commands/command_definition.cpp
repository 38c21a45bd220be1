/*
 * Builds up a command's syntax, keeping the mandatory arguments as a leading run described by a
 * single count.
 */
#include "script/commands/command_definition.h"

#include "base/log.h"

bool TCommandDefinition::AddArgument(int type, bool mandatory) {
    // The count falls behind the list once an optional argument is in. After one mandatory and one
    // optional argument it is 1 of 2, so a further mandatory one leaves it at 1.
    bool optionalBefore = m_mandatoryCount < m_argumentTypes.size();
    m_argumentTypes.push_back(type);
    if (mandatory && optionalBefore) {
        LogError("Can't add mandatory argument after optional argument (argument added as "
                 "optional).");
    } else if (mandatory) {
        ++m_mandatoryCount;
    }
    return true;
}

void TCommandDefinition::AddArgumentDoc(const std::string& name, const std::string& description) {
    // Docs match arguments by position, so an argument has to be added before its doc.
    if (m_argumentDocs.size() >= m_argumentTypes.size()) {
        LogWarning("Can't add doc, no undocumented arguments present");
        return;
    }
    m_argumentDocs.emplace_back(name, description);
}

void TCommandDefinition::AddReturnDoc(const std::string& name, const std::string& description) {
    m_returnDocs.emplace_back(name, description);
}

void TCommandDefinition::Clear() {
    m_flags.clear();
    m_argumentTypes.clear();
    m_mandatoryCount = 0;
}
