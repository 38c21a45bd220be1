/*
 * Makes a uniquely named directory under the system's temporary path on construction and removes
 * the whole tree on destruction, while the other methods join names relative to it onto its path.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh directory for one test, removed with everything in it afterwards.
class TTempDirectory {
public:
    TTempDirectory() {
        // mkdtemp replaces the six X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvtest.XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TTempDirectory() {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other still uses it.
    TTempDirectory(const TTempDirectory&) = delete;
    TTempDirectory& operator=(const TTempDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    // The directory with a trailing "/", as the player keeps its directories.
    std::string Slashed() const { return m_path + "/"; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    void Write(const std::string& name, const std::string& content) const {
        // A name such as "a/b.txt" needs "a" made first.
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        std::ofstream(File(name), std::ios::binary) << content;
    }
    // A missing file reads as empty, just like an empty one; Exists tells them apart.
    std::string Read(const std::string& name) const {
        std::ifstream file(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

private:
    std::string m_path;
};
