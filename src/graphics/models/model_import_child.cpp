#include "graphics/models/model_import_child.h"

#include <assimp/cimport.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "graphics/models/model_import_protocol.h"
#include "graphics/models/model_import_settings.h"
#include "graphics/models/model_memory_file.h"
#include "graphics/models/model_scene_format.h"
#include "graphics/models/model_scene_writer.h"
#include "platform/process_bounds.h"

namespace {

constexpr int kPlayer = STDIN_FILENO;
constexpr int kExitRefused = 1;
constexpr int kExitUnusable = 2;

bool SendAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(kPlayer, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

bool ReceiveAll(char* data, size_t size) {
    while (size > 0) {
        const ssize_t got = read(kPlayer, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

bool ReceiveLine(std::string& line) {
    line.clear();
    char c = 0;
    while (line.size() < ModelImport::kMaxLine) {
        if (!ReceiveAll(&c, 1)) return false;
        if (c == '\n') return true;
        line.push_back(c);
    }
    return false;
}

// A player that no longer answers has ended or given the import up.
[[noreturn]] void LostThePlayer() { _exit(kExitUnusable); }

void SendMessage(std::string_view word, const std::string& text) {
    std::string line(word);
    for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    line.push_back('\n');
    if (!SendAll(line.data(), line.size())) LostThePlayer();
}

// Made before it may be needed: when no memory is left under the bound nothing more can be
// allocated, and the import ends from the handler, before anything unwinds.
std::string g_outOfMemory;

void OutOfMemory() {
    SendAll(g_outOfMemory.data(), g_outOfMemory.size());
    _exit(kExitRefused);
}

// What the player answered, by name: the importer opens a file once for each reader that
// looks at it, and within one import the answers do not change.
std::map<std::string, bool> g_exists;
std::map<std::string, std::string> g_fetched;

// The bytes of a file the player said is there; none when it has gone since.
std::string Fetch(const std::string& name) {
    if (const auto fetched = g_fetched.find(name); fetched != g_fetched.end()) {
        return fetched->second;
    }
    SendMessage(ModelImport::kOpen, name);
    std::string answer;
    if (!ReceiveLine(answer)) LostThePlayer();
    if (answer == ModelImport::kNone) return {};
    size_t size = 0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), size);
    if (error != std::errc() || end != answer.data() + answer.size()) LostThePlayer();
    std::string data(size, '\0');
    if (!ReceiveAll(data.data(), size)) LostThePlayer();
    return g_fetched.emplace(name, std::move(data)).first->second;
}

bool Exists(const std::string& name) {
    if (const auto known = g_exists.find(name); known != g_exists.end()) return known->second;
    SendMessage(ModelImport::kExists, name);
    std::string answer;
    if (!ReceiveLine(answer)) LostThePlayer();
    if (answer != ModelImport::kNone && answer != ModelImport::kYes) LostThePlayer();
    return g_exists.emplace(name, answer == ModelImport::kYes).first->second;
}

// The importer also opens a file only to see whether it is there (and closes it unread),
// so the player is asked only that, and the bytes come when the importer reads.
aiFile* Open(aiFileIO*, const char* path, const char* mode) {
    if (!path || !mode || std::strchr(mode, 'w') || std::strchr(mode, 'a')) return nullptr;
    const std::string name = path;
    if (name.find_first_of("\r\n") != std::string::npos) return nullptr;
    if (!Exists(name)) return nullptr;
    return OpenModelMemoryFile([name] { return Fetch(name); });
}

void Close(aiFileIO*, aiFile* file) { CloseModelMemoryFile(file); }

// The scene file is made anew: a file already in its place is not written through.
std::string WriteSceneFile(const aiScene& scene, const char* path) {
    const std::string bytes = WriteModelScene(scene);
    if (bytes.size() > ModelScene::kMaxFileBytes) {
        return "The imported scene takes more than " +
               std::to_string(ModelScene::kMaxFileBytes >> 20) + " MiB.";
    }
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return std::string("The imported scene could not be written: ") + strerror(errno);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = write(file, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        written += size_t(wrote);
    }
    const bool closed = close(file) == 0;
    if (written < bytes.size() || !closed) {
        return std::string("The imported scene could not be written: ") + strerror(errno);
    }
    return {};
}

// The job, once the player has one: the name to import and the scene file to write.
bool ReceiveJob(std::string& name, std::string& sceneFile) {
    if (!ReceiveLine(name) || !name.starts_with(ModelImport::kImport)) return false;
    if (!ReceiveLine(sceneFile) || !sceneFile.starts_with(ModelImport::kScene)) return false;
    name.erase(0, ModelImport::kImport.size());
    sceneFile.erase(0, ModelImport::kScene.size());
    return !name.empty() && !sceneFile.empty();
}

bool ParsePid(const char* text, pid_t& pid) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, pid);
    return error == std::errc() && stop == end && pid > 0;
}

}  // namespace

int RunModelImportChild(int argc, char** argv) {
    pid_t parent = 0;
    if (argc != 2 || !ParsePid(argv[1], parent)) return kExitUnusable;
    const uint64_t memory = ModelImport::kMemoryMiB * 1024 * 1024;
    if (!BoundThisProcess({memory, ModelImport::kCpuSeconds, ModelScene::kMaxFileBytes}, parent)) {
        return kExitUnusable;
    }
    g_outOfMemory = std::string(ModelImport::kFail) + "The import needs more than " +
                    std::to_string(ModelImport::kMemoryMiB) + " MiB of memory.\n";
    std::set_new_handler(OutOfMemory);
    std::string name, sceneFile;
    if (!ReceiveJob(name, sceneFile)) return kExitUnusable;
    aiFileIO io{};
    io.OpenProc = &Open;
    io.CloseProc = &Close;
    const aiScene* scene = ImportModelScene(name, &io);
    if (!scene) {
        SendMessage(ModelImport::kFail, aiGetErrorString());
        return kExitRefused;
    }
    const std::string failed = scene->mRootNode ? WriteSceneFile(*scene, sceneFile.c_str())
                                                : "The imported scene has no nodes.";
    aiReleaseImport(scene);
    if (!failed.empty()) {
        SendMessage(ModelImport::kFail, failed);
        return kExitRefused;
    }
    SendMessage(ModelImport::kDone, "");
    return 0;
}
