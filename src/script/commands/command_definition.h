#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// One flag of a command: a value passed by name in a table {flags = ..., name = value} as
// the last argument.
struct TCommandFlag {
    std::string name;
    std::string alternativeName;
    bool mandatory = false;
    int type = 0;
    std::string help;
};

// The syntax of one script command: the type of each argument, how many of the leading
// ones are mandatory, its flags, and help texts (kept, shown nowhere).
class TCommandDefinition {
public:
    using TDoc = std::pair<std::string, std::string>;

    // A mandatory argument after an optional one stays optional, with an error.
    bool AddArgument(int type, bool mandatory);
    // Documents the next argument that has no doc yet.
    void AddArgumentDoc(const std::string& name, const std::string& description);
    void AddReturnDoc(const std::string& name, const std::string& description);
    void AddFlag(const TCommandFlag& flag) { m_flags[flag.name] = flag; }
    void SetDescription(const std::string& group, const std::string& description) {
        m_group = group;
        m_description = description;
    }
    // No flags, no arguments.
    void Clear();

    const std::vector<int>& GetArgumentTypes() const { return m_argumentTypes; }
    size_t GetMandatoryCount() const { return m_mandatoryCount; }
    const std::map<std::string, TCommandFlag>& GetFlags() const { return m_flags; }
    const std::string& GetGroup() const { return m_group; }
    const std::string& GetDescription() const { return m_description; }
    const std::vector<TDoc>& GetArgumentDocs() const { return m_argumentDocs; }
    const std::vector<TDoc>& GetReturnDocs() const { return m_returnDocs; }

private:
    std::vector<int> m_argumentTypes;
    size_t m_mandatoryCount = 0;
    std::map<std::string, TCommandFlag> m_flags;
    std::string m_group;
    std::string m_description;
    std::vector<TDoc> m_argumentDocs;
    std::vector<TDoc> m_returnDocs;
};
