#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The containers and files made by make_containers.py, the independent model of the format,
// and a way to have it read a container the player wrote.
namespace ContainerFixtures {

inline std::string Path(const std::string& name) {
    return std::string(QV_CONTAINER_FIXTURES) + "/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Source(const std::string& name) { return ReadBytes(Path("src/" + name)); }

// One entry as the script stored it, or as it read it.
struct TEntry {
    int index = 0;
    uint64_t offset = 0;  // absolute
    uint64_t storedSize = 0;
    uint64_t uncompressedSize = 0;
    uint32_t flags = 0;
    std::string name;  // the source's name (fixtures only)
};

// The entries the script put into a fixture container.
inline std::vector<TEntry> Manifest(const std::string& container) {
    std::vector<TEntry> entries;
    std::istringstream lines(ReadBytes(Path(container + ".manifest")));
    TEntry entry;
    while (lines >> entry.index >> entry.offset >> entry.storedSize >> entry.uncompressedSize >>
           entry.flags >> entry.name) {
        entries.push_back(entry);
    }
    return entries;
}

inline std::string StoredBytes(const std::string& container, int index) {
    return ReadBytes(Path(container + "." + std::to_string(index) + ".stored"));
}

// Has the script read a container: false when it finds the file malformed. The decoded
// content of entry i lands in outDirectory/i.bin. Names give the keys of hidden PNG sizes.
inline bool OracleRead(const std::string& container, const std::string& keyString,
                       const std::string& outDirectory, std::vector<TEntry>& entries,
                       const std::vector<std::string>& names = {}) {
    std::string command = std::string(QV_CONTAINER_ORACLE) + " read '" + container + "' '" +
                          keyString + "' '" + outDirectory + "'";
    for (const std::string& name : names) command += " '" + name + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string output;
    char chunk[4096];
    while (size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
    bool ok = pclose(pipe) == 0;
    std::istringstream lines(output);
    std::string word;
    TEntry entry;
    entries.clear();
    while (lines >> word) {
        if (word == "entry" && lines >> entry.index >> entry.offset >> entry.storedSize >>
                                   entry.uncompressedSize >> entry.flags) {
            entries.push_back(entry);
        }
    }
    return ok;
}

// Has the script write a container of the files, each stored with its flags.
inline bool OraclePack(const std::string& container, const std::string& keyString,
                       const std::vector<std::pair<uint32_t, std::string>>& files) {
    std::string command =
        std::string(QV_CONTAINER_ORACLE) + " pack '" + container + "' '" + keyString + "'";
    for (const auto& [flags, path] : files) {
        command += " '" + std::to_string(flags) + ":" + path + "'";
    }
    return std::system(command.c_str()) == 0;
}

}  // namespace ContainerFixtures
