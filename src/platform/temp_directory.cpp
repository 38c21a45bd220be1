#include "platform/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/log.h"
#include "base/path.h"

namespace TempDirectory {

namespace {

std::string ParentDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp && Paths::IsAbsolute(tmp)) return Paths::Normalize(tmp);
    return "/tmp";
}

// Made on first use; its destructor runs at exit and removes the directory.
class TPrivateDirectory {
public:
    TPrivateDirectory() {
        std::string pattern = ParentDirectory() + "/qvplayer-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            m_path = name.data();
        } else {
            LogError("Could not create a private temporary directory in '%s'", ParentDirectory());
        }
    }
    ~TPrivateDirectory() {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TPrivateDirectory(const TPrivateDirectory&) = delete;
    TPrivateDirectory& operator=(const TPrivateDirectory&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

std::string PrivatePath() {
    static TPrivateDirectory directory;
    return directory.Path();
}

}  // namespace TempDirectory
