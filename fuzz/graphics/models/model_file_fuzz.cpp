// A model file as a game names it: read by the importer with the player's settings, handed
// through the scene file the import helper writes and the player reads back, then made into
// what the player draws from, none of which needs OpenGL: the mesh records, the bounds and
// the animator, evaluated at a few times with the bone matrices of every mesh. The input is
// the file's extension, by which the importer picks its reader, a line break and the file.
// With the extension "qvscene" the file is a scene file as a helper may have written it,
// and the player's own reader makes the scene of it.
//
// The player imports in a helper process, and so does this target: a child process for
// each model file. A crash of the importer library there, as a crafted file can cause, ends
// the child, and the file is refused as the player refuses it; what the player itself runs,
// the reading of the scene file and all that follows, runs here. The helper's allocations
// fail beyond its memory bound and it is stopped after its processor time. In the child an
// allocation beyond the run's own limit fails the same way, as std::bad_alloc, and the first
// file read or allocation after the import's time throws: the importer turns either into a
// refusal. The importer library is built with its own checks, which abort the process that
// fails one: that ends the player's helper, and the player refuses the file; here the check
// throws, and the import is refused.

#include <assimp/cfileio.h>
#include <assimp/cimport.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "graphics/models/model_animator.h"
#include "graphics/models/model_import_settings.h"
#include "graphics/models/model_memory_file.h"
#include "graphics/models/model_mesh.h"
#include "graphics/models/model_scene_reader.h"
#include "graphics/models/model_scene_writer.h"
#include "support/fuzz_support.h"

namespace {

// The run's limit on one allocation (run-fuzz.sh's -malloc_limit_mb).
constexpr size_t kLargestAllocation = size_t(256) << 20;
constexpr size_t kLongestExtension = 8;
constexpr std::string_view kSceneFile = "qvscene";
constexpr double kTimesMs[] = {0.0, 40.0, 1000.0, 123456.0};
constexpr unsigned kAnimationsEvaluated = 4;

using TClock = std::chrono::steady_clock;
// Well within the run's time limit for one input; a child that still runs a little after it
// is stopped.
constexpr auto kImportTime = std::chrono::milliseconds(500);
constexpr unsigned kChildSeconds = 3;
TClock::time_point g_deadline = TClock::time_point::max();
// Some readers go on reading at the end of a file whose end they did not expect, for ever;
// that many reads that find nothing are such a reader's, and end the import at once.
constexpr int kReadsAtTheEnd = 10000;
int g_readsAtTheEnd = 0;

// Once: the importer's clean-up after the refusal may need to read and allocate.
void CheckTime() {
    if (g_deadline == TClock::time_point::max()) return;
    if (TClock::now() < g_deadline && g_readsAtTheEnd < kReadsAtTheEnd) return;
    g_deadline = TClock::time_point::max();
    throw std::runtime_error("The import took too long.");
}

void* Allocate(size_t size) {
    CheckTime();
    void* memory = size <= kLargestAllocation ? std::malloc(size ? size : 1) : nullptr;
    if (!memory) throw std::bad_alloc();
    return memory;
}

// The one file the input holds; the importer's companion files are not there.
struct TFuzzFiles {
    std::string name;
    std::string data;
};

aiFileReadProc g_read = nullptr;

size_t ReadInTime(aiFile* file, char* buffer, size_t size, size_t count) {
    CheckTime();
    const size_t read = g_read(file, buffer, size, count);
    if (read == 0 && size > 0 && count > 0) ++g_readsAtTheEnd;
    return read;
}

aiFile* Open(aiFileIO* io, const char* path, const char*) {
    const TFuzzFiles& files = *reinterpret_cast<TFuzzFiles*>(io->UserData);
    if (!path || files.name != path) return nullptr;
    aiFile* file = OpenModelMemoryFile(files.data);
    g_read = file->ReadProc;
    file->ReadProc = &ReadInTime;
    return file;
}

void Close(aiFileIO*, aiFile* file) { CloseModelMemoryFile(file); }

void EvaluateNode(TModelAnimator& animator, const aiNode& node) {
    for (unsigned m = 0; m < node.mNumMeshes; ++m) animator.GetBoneMatrices(&node, m);
    animator.GetNodeTransform(&node);
    for (unsigned c = 0; c < node.mNumChildren; ++c) EvaluateNode(animator, *node.mChildren[c]);
}

void Animate(const aiScene& scene) {
    if (scene.mNumAnimations == 0) return;
    TModelAnimator animator(scene, 0);
    for (unsigned a = 0; a < std::min(scene.mNumAnimations, kAnimationsEvaluated); ++a) {
        animator.SetAnimation(int(a));
        for (double ms : kTimesMs) {
            animator.Evaluate(ms, 25.0);
            if (scene.mRootNode) EvaluateNode(animator, *scene.mRootNode);
        }
    }
}

void ShowScene(const aiScene& scene, const std::string& name) {
    ComputeModelBounds(scene);
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        TModelMesh mesh;
        BuildModelMesh(*scene.mMeshes[i], int(i), name, mesh);
    }
    Animate(scene);
}

// In the child: the scene file of the imported model, or nothing when it was refused.
std::optional<std::string> Import(TFuzzFiles& files) {
    aiFileIO io{};
    io.OpenProc = &Open;
    io.CloseProc = &Close;
    io.UserData = reinterpret_cast<aiUserData>(&files);
    g_deadline = TClock::now() + kImportTime;
    g_readsAtTheEnd = 0;
    const aiScene* scene = ImportModelScene(files.name, &io);
    g_deadline = TClock::time_point::max();
    if (!scene || !scene->mRootNode) return std::nullopt;
    std::string bytes = WriteModelScene(*scene);
    aiReleaseImport(scene);
    return bytes;
}

// The child's crash is the importer's, which the player's helper contains: it ends the child
// without the fuzzer's report of a crash of its own.
void EndQuietlyOnACrash() {
    __sanitizer_set_death_callback(nullptr);
    for (int number : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) signal(number, SIG_DFL);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
}

[[noreturn]] void RunChild(TFuzzFiles files, int output) {
    alarm(kChildSeconds);
    EndQuietlyOnACrash();
    const std::optional<std::string> scene = Import(files);
    int code = scene ? 0 : 1;
    for (size_t written = 0; scene && written < scene->size();) {
        const ssize_t n = write(output, scene->data() + written, scene->size() - written);
        if (n <= 0) {
            code = 1;
            break;
        }
        written += size_t(n);
    }
    _exit(code);
}

// The scene file a helper would hand back, read by the parent as the player reads it: only
// what a child that ended well wrote.
std::optional<std::string> ImportInChild(TFuzzFiles files) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        RunChild(std::move(files), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string scene;
    char buffer[65536];
    for (ssize_t n; child > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        scene.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return scene;
}

}  // namespace

namespace Assimp {

void aiAssertViolation(const char* expression, const char* file, int line) {
    throw std::runtime_error(std::string("The importer's check failed: ") + expression + " (" +
                             file + ":" + std::to_string(line) + ")");
}

}  // namespace Assimp

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return size <= kLargestAllocation ? std::malloc(size ? size : 1) : nullptr;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return size <= kLargestAllocation ? std::malloc(size ? size : 1) : nullptr;
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    if (newline == std::string::npos || newline == 0 || newline > kLongestExtension) return 0;
    const std::string extension = input.substr(0, newline);
    if (!std::all_of(extension.begin(), extension.end(), [](char c) { return std::isalnum(uint8_t(c)); })) {
        return 0;
    }
    if (extension == kSceneFile) {
        std::string reason;
        const auto scene = ReadModelScene(std::string_view(input).substr(newline + 1), reason);
        if (scene) ShowScene(*scene, "model.qvscene");
        return 0;
    }
    const std::optional<std::string> scene =
        ImportInChild({"model." + extension, input.substr(newline + 1)});
    if (!scene) return 0;
    std::string reason;
    const auto handed = ReadModelScene(*scene, reason);
    if (handed) ShowScene(*handed, "model." + extension);
    return 0;
}
