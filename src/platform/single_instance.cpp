#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "base/path.h"

namespace {

std::string RuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && Paths::Exists(runtime)) return runtime;
    return "/tmp";
}

}  // namespace

TSingleInstanceChecker::TSingleInstanceChecker(const std::string& name) {
    m_path = Paths::Join(RuntimeDirectory(), Paths::SanitizeComponent(name) + "-" +
                                                 std::to_string(getuid()) + ".lock");
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) m_anotherRunning = true;
}

TSingleInstanceChecker::~TSingleInstanceChecker() {
    if (m_fd >= 0) close(m_fd);
}
