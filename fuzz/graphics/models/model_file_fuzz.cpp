// A model file as a game names it: read by the importer with the player's settings, handed
// through the scene file the import helper writes and the player reads back, then made into
// what the player draws from, none of which needs OpenGL: the mesh records, the bounds and
// the animator, evaluated at a few times with the bone matrices of every mesh. The input is
// the file's extension, by which the importer picks its reader, a line break and the file.
// With the extension "qvscene" the file is a scene file as a helper may have written it,
// and the player's own reader makes the scene of it.
//
// The player imports in a helper process whose allocations fail beyond its memory bound and
// which is stopped after its processor time. Here an allocation beyond the run's own limit
// fails the same way, as std::bad_alloc, and the first file read or allocation after the
// import's time throws: the importer turns either into a refusal, as the player's bounds
// make a refusal of a file that would take the memory or never end. The importer library is
// built with its own checks, which abort the process that fails one: that ends the player's
// helper, and the player refuses the file; here the check throws, and the import is refused.

#include <assimp/cfileio.h>
#include <assimp/cimport.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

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
// Well within the run's time limit for one input.
constexpr auto kImportTime = std::chrono::milliseconds(500);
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
    TFuzzFiles files{"model." + extension, input.substr(newline + 1)};
    aiFileIO io{};
    io.OpenProc = &Open;
    io.CloseProc = &Close;
    io.UserData = reinterpret_cast<aiUserData>(&files);
    g_deadline = TClock::now() + kImportTime;
    g_readsAtTheEnd = 0;
    const aiScene* scene = ImportModelScene(files.name, &io);
    g_deadline = TClock::time_point::max();
    if (!scene) return 0;
    std::string reason;
    const auto handed = scene->mRootNode ? ReadModelScene(WriteModelScene(*scene), reason) : nullptr;
    aiReleaseImport(scene);
    if (handed) ShowScene(*handed, files.name);
    return 0;
}
