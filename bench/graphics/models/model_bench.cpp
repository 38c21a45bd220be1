// A skinned model of 5,040 triangles on 30 bones, drawn frame by frame through its
// animation handle (key evaluation, bone matrices, the lit program into the multisampled
// target and the resolve), against a bare loop drawing the same mesh arrays with the same
// shaders and the same bone matrices into a target of the same kind. Loading it, and a
// large one of about 100,000 vertices, through the model cache as the game does (the import
// helper, its scene file read back, mesh records, programs, targets, first render), polled
// until the model can be drawn, is measured against the importer's own import of the same
// file with the same settings and the model's three programs compiled. The import through
// the helper alone is measured against the importer's own in this process and in a process
// of its own, and so is the scene file's part of it (written and read back).
//
// Each iteration runs the bare side and ours, so both see the same machine load; the time
// reported is ours, the counters give both and their ratio.
#include <GL/glew.h>
#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <array>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "graphics/models/gl_model_cache.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animation_handle.h"
#include "graphics/models/model_animator.h"
#include "graphics/models/model_import.h"
#include "graphics/models/model_import_settings.h"
#include "graphics/models/model_import_spare.h"
#include "graphics/models/model_scene_reader.h"
#include "graphics/models/model_scene_writer.h"
#include "graphics/models/model_shaders.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "platform/child_process.h"
#include "support/bench_check.h"
#include "support/bench_display.h"
#include "support/paired_run.h"

namespace {

constexpr int kSize = TModelRenderTargets::kSize;

// The game database the outfit lives in, and the outfit showing the benchmark's model.
struct TOutfit {
    TOutfit() : game(TQuorvellanGame::eKeepRandomSequence) {
        TQuorvellanObject character;
        game.CreateObject(character, eCharacters, TQuorvellanObject(), -1);
        game.CreateObject(outfit, eOutfits, character, CharacterOutfits);
        outfit.SetPath(OutfitModel, QV_BENCH_MODEL, eWriteQuiet);
        outfit.SetInt(OutfitModelScaleFactor, 100, eWriteQuiet);
        outfit.SetInt(OutfitAmbientLightColor, 0x404040, eWriteQuiet);
        outfit.SetInt(OutfitLightColor, 0x808080, eWriteQuiet);
        outfit.SetFloat(OutfitLightPosZ, 1.0f, eWriteQuiet);
        // The bare loop draws the lit mesh alone.
        outfit.SetBool(OutfitModelShowOutline, false, eWriteQuiet);
        outfit.SetBool(OutfitModelShowShadow, false, eWriteQuiet);
    }
    TQuorvellanGame game;
    TQuorvellanObject outfit;
};

TOutfit& Outfit() {
    static TOutfit outfit;
    return outfit;
}

// Asks for the model as an animation does each frame until the cache has it or refused it;
// between two asks the game would draw a frame. The helper is the build's.
TModelLoad LoadUntilDrawable(TGLModelCache& cache, const char* file) {
    TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    TModelLoad load;
    while ((load = cache.LoadModel(file, Outfit().outfit, {})) == eModelLoading) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return load;
}

// The bare drawing: one program, one multisampled target resolved into one texture, the
// mesh's arrays and the bone matrices as they were after the model's last frame.
struct TBareModel {
    explicit TBareModel(TModel3D& model) : mesh(*model.GetMeshes()[0]) {
        program = Compile(kSkinningVertexShader, kLitFragmentShader);
        glGenRenderbuffersEXT(2, renderbuffers);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffers[0]);
        const int samples = TBenchDisplay::Get().renderer->ClampSampleCount(5);
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_RGBA8, kSize, kSize);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffers[1]);
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_DEPTH_COMPONENT,
                                            kSize, kSize);
        glGenFramebuffersEXT(2, framebuffers);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffers[0]);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, renderbuffers[0]);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, renderbuffers[1]);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffers[1]);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        projection = model.GetCamera().GetProjectionMatrix();
        view = model.GetCamera().GetViewMatrix();
        modelMatrix = model.GetModelMatrix();
        const aiScene& scene = *model.GetScene();
        const aiNode* node = scene.mRootNode->FindNode("Tube");
        const auto& matrices = model.GetAnimator()->GetBoneMatrices(node, 0);
        bones.assign(TModelAnimator::kMaxBones * 16, 0.0f);
        for (size_t b = 0; b < TModelAnimator::kMaxBones; ++b) {
            aiMatrix4x4 m = b < matrices.size() ? matrices[b] : aiMatrix4x4();
            m.Transpose();
            std::copy(&m.a1, &m.a1 + 16, &bones[b * 16]);
        }
    }
    ~TBareModel() {
        glDeleteProgram(program);
        glDeleteFramebuffersEXT(2, framebuffers);
        glDeleteRenderbuffersEXT(2, renderbuffers);
        glDeleteTextures(1, &texture);
    }

    static GLuint Compile(const char* vertex, const char* fragment) {
        GLuint p = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex},
                                    std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(p, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(p);
        return p;
    }

    void Frame() {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glUseProgram(program);
        auto uniform = [&](const char* name) { return glGetUniformLocation(program, name); };
        glUniformMatrix4fv(uniform("projectionMatrix"), 1, GL_FALSE, glm::value_ptr(projection));
        glUniformMatrix4fv(uniform("viewMatrix"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(uniform("modelMatrix"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
        glUniform3f(uniform("lightPosition"), 0, 0, 1);
        glUniform4f(uniform("lightAmbientColor"), 0.25f, 0.25f, 0.25f, 1);
        glUniform4f(uniform("lightDiffuseColor"), 0.5f, 0.5f, 0.5f, 1);
        glUniform1i(uniform("useTexture"), 0);
        glUniformMatrix4fv(uniform("boneMatrices"), TModelAnimator::kMaxBones, GL_FALSE,
                           bones.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffers[0]);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const std::array<std::pair<const char*, std::pair<int, const float*>>, 4> arrays = {{
            {"inPosition", {4, mesh.positions.data()}},
            {"inNormal", {3, mesh.normals.data()}},
            {"inColor", {4, mesh.colours.data()}},
            {"inBoneWeights", {4, mesh.boneWeights.data()}},
        }};
        std::vector<GLuint> enabled;
        for (const auto& [name, array] : arrays) {
            const GLint at = glGetAttribLocation(program, name);
            if (at < 0) continue;
            glEnableVertexAttribArray(GLuint(at));
            glVertexAttribPointer(GLuint(at), array.first, GL_FLOAT, GL_FALSE, 0, array.second);
            enabled.push_back(GLuint(at));
        }
        const GLint indices = glGetAttribLocation(program, "inBoneIndices");
        glEnableVertexAttribArray(GLuint(indices));
        glVertexAttribIPointerEXT(GLuint(indices), 4, GL_INT, 0, mesh.boneIndices.data());
        enabled.push_back(GLuint(indices));
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.faces.size()), GL_UNSIGNED_INT,
                       mesh.faces.data());
        for (GLuint at : enabled) glDisableVertexAttribArray(at);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffers[0]);
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, framebuffers[1]);
        glBlitFramebufferEXT(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_COLOR_BUFFER_BIT,
                             GL_LINEAR);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glUseProgram(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glFrontFace(GL_CCW);
        glFinish();
    }

    const TModelMesh& mesh;
    GLuint program = 0;
    GLuint renderbuffers[2] = {};
    GLuint framebuffers[2] = {};
    GLuint texture = 0;
    glm::mat4 projection, view, modelMatrix;
    std::vector<float> bones;
};

// The pixels of a model's output texture that the model covers.
int CoveredPixels(GLuint texture) {
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    int covered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] != 0;
    return covered;
}

// Both sides drew the tube, about as large: its pose differs, its size does not.
bool DrewTheSameModel(GLuint ours, GLuint bare) {
    const int oursCovered = CoveredPixels(ours);
    const int bareCovered = CoveredPixels(bare);
    return bareCovered > kSize * kSize / 100 && oursCovered > bareCovered / 2 &&
           oursCovered < bareCovered * 2;
}

void BM_DrawSkinnedModel(benchmark::State& state) {
    TBenchDisplay& display = TBenchDisplay::Get();
    if (!BenchCheck(state, display.ready, "no OpenGL display")) return;
    TGraphicsInterface::SetInstance(display.renderer.get());
    TGLModelCache cache;
    if (!BenchCheck(state, TGLModelCache::CheckGLSupport() &&
                               LoadUntilDrawable(cache, QV_BENCH_MODEL) == eModelLoaded,
                    "the model did not load")) {
        return;
    }
    auto* handle = static_cast<TModelAnimationHandle*>(
        cache.CreateAnimation(QV_BENCH_MODEL, 0, Outfit().outfit));
    handle->SetTicksPerSecond(1000);
    handle->SetDirection(-90);
    handle->Render(0);
    {
        TBareModel bare(*handle->GetModel());
        int32_t ms = 0;
        RunPaired(state, [&] { bare.Frame(); },
                  [&] {
                      handle->Render(ms += 16);
                      glFinish();
                  });
        BenchCheck(state, DrewTheSameModel(GLuint(handle->GetModel()->GetTexture()), bare.texture),
                   "the two sides did not draw the same model");
    }
    cache.ReleaseAnimation(handle);
    TGraphicsInterface::SetInstance(nullptr);
}
BENCHMARK(BM_DrawSkinnedModel)->UseManualTime()->Unit(benchmark::kMillisecond);

// The importer's own import of the file with the player's settings.
bool ImportBare(const char* file) {
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, AI_CONFIG_IMPORT_TER_MAKE_UVS, 1);
    aiSetImportPropertyFloat(properties, AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
    aiSetImportPropertyInteger(properties, AI_CONFIG_PP_SBP_REMOVE, 3);
    aiSetImportPropertyInteger(properties, AI_CONFIG_GLOB_MEASURE_TIME, 1);
    aiSetImportPropertyInteger(properties, AI_CONFIG_PP_SBBC_MAX_BONES, 60);
    const aiScene* scene = aiImportFileExWithProperties(
        file, 0x3F9ECB | aiProcess_SplitByBoneCount, nullptr, properties);
    aiReleasePropertyStore(properties);
    const bool imported = scene && scene->mNumMeshes > 0;
    aiReleaseImport(scene);
    return imported;
}

// Through the helper, polled until its scene is read back.
bool ImportThroughHelper(const char* file, TModelImportSpare& spare) {
    TModelImport import(file, nullptr);
    TModelImport::TState result = import.Start(&spare);
    while (result == TModelImport::eRunning) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        result = import.Poll();
    }
    const aiScene* scene = import.TakeScene();
    const bool handed = result == TModelImport::eImported && scene && scene->mNumMeshes > 0;
    aiReleaseImport(scene);
    return handed;
}

// The import alone, through the helper until its scene is read back, without what the model
// makes of it for drawing.
void BM_ImportThroughHelper(benchmark::State& state, const char* file) {
    // Only for the paired run's check of the GL state, which nothing here touches.
    if (!BenchCheck(state, TBenchDisplay::Get().ready, "no OpenGL display")) return;
    TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    // A helper ready for the import, as the game's imports have.
    TModelImportSpare spare;
    bool imported = true;
    bool handed = true;
    RunPaired(
        state, [&] { imported = ImportBare(file) && imported; },
        [&] { handed = ImportThroughHelper(file, spare) && handed; });
    BenchCheck(state, imported, "the bare import failed");
    BenchCheck(state, handed, "the helper's import failed");
}
BENCHMARK_CAPTURE(BM_ImportThroughHelper, small, QV_BENCH_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportThroughHelper, large, QV_BENCH_LARGE_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The importer's own import in a process started ahead for it (cold_import_probe.cpp).
class TColdImport {
public:
    explicit TColdImport(const char* file) { m_probe.Start(QV_PROBE_PATH, {file}); }
    // Tells it to go and waits, as the game's polls would, until it has ended.
    bool Run() {
        int status = -1;
        if (send(m_probe.GetSocket(), "g", 1, MSG_NOSIGNAL) != 1) return false;
        while (!m_probe.HasEnded(status)) std::this_thread::sleep_for(std::chrono::microseconds(100));
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    TChildProcess m_probe;
};

// The same import through the helper against the importer's own in a process of its own,
// both cold: the helper is one process per import, so its memory is never that of an
// import before, as the bare import's in this process is. The next bare process is started
// on our side, which pays its start.
void BM_ImportThroughHelperVsCold(benchmark::State& state, const char* file) {
    if (!BenchCheck(state, TBenchDisplay::Get().ready, "no OpenGL display")) return;
    TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    TModelImportSpare spare;
    auto cold = std::make_unique<TColdImport>(file);
    bool imported = true;
    bool handed = true;
    RunPaired(
        state, [&] { imported = cold->Run() && imported; },
        [&] {
            cold = std::make_unique<TColdImport>(file);
            handed = ImportThroughHelper(file, spare) && handed;
        });
    BenchCheck(state, imported, "the bare import failed");
    BenchCheck(state, handed, "the helper's import failed");
}
BENCHMARK_CAPTURE(BM_ImportThroughHelperVsCold, small, QV_BENCH_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportThroughHelperVsCold, large, QV_BENCH_LARGE_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the scene file adds to an import: the helper writes it, the player reads it back,
// against the import itself.
void BM_SceneFileRoundTrip(benchmark::State& state, const char* file) {
    if (!BenchCheck(state, TBenchDisplay::Get().ready, "no OpenGL display")) return;
    const aiScene* scene = ImportModelScene(file, nullptr);
    if (!BenchCheck(state, scene != nullptr, "the bare import failed")) return;
    bool imported = true;
    bool read = true;
    size_t bytes = 0;
    RunPaired(
        state, [&] { imported = ImportBare(file) && imported; },
        [&] {
            const std::string written = WriteModelScene(*scene);
            std::string reason;
            const auto back = ReadModelScene(written, reason);
            read = read && back && back->mNumMeshes == scene->mNumMeshes;
            bytes = written.size();
        });
    aiReleaseImport(scene);
    state.counters["scene_mib"] = double(bytes) / double(1 << 20);
    BenchCheck(state, imported, "the bare import failed");
    BenchCheck(state, read, "the scene file was not read back");
}
BENCHMARK_CAPTURE(BM_SceneFileRoundTrip, large, QV_BENCH_LARGE_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What a model needs for drawing beyond its scene that costs most: its three programs, as
// the model compiles them (the lit, toon and shadow pass).
bool CompileBarePrograms() {
    bool linked = true;
    for (auto [vertex, fragment] : {std::pair{kSkinningVertexShader, kLitFragmentShader},
                                    std::pair{kSkinningVertexShader, kToonFragmentShader},
                                    std::pair{kShadowVertexShader, kShadowFragmentShader}}) {
        const GLuint program = TBareModel::Compile(vertex, fragment);
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        linked = linked && status == GL_TRUE;
        glDeleteProgram(program);
    }
    glFinish();
    return linked;
}

void BM_LoadSkinnedModel(benchmark::State& state, const char* file) {
    TBenchDisplay& display = TBenchDisplay::Get();
    if (!BenchCheck(state, display.ready, "no OpenGL display")) return;
    TGraphicsInterface::SetInstance(display.renderer.get());
    TGLModelCache cache;
    bool loaded = TGLModelCache::CheckGLSupport();
    bool imported = true;
    RunPaired(
        state, [&] { imported = ImportBare(file) && CompileBarePrograms() && imported; },
        [&] {
            loaded = LoadUntilDrawable(cache, file) == eModelLoaded && loaded;
            // The first render is queued: drawable means drawn.
            glFinish();
            loaded = loaded && cache.Find(file) && !cache.Find(file)->GetMeshes().empty() &&
                     cache.Find(file)->GetMeshes()[0];
            cache.RemoveModel(file);
        });
    BenchCheck(state, imported, "the bare import failed");
    BenchCheck(state, loaded, "the model did not load");
    TGraphicsInterface::SetInstance(nullptr);
}
BENCHMARK_CAPTURE(BM_LoadSkinnedModel, small, QV_BENCH_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSkinnedModel, large, QV_BENCH_LARGE_MODEL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
