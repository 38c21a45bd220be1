#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "graphics/models/gl_model_cache.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animation_handle.h"
#include "graphics/models/model_cache.h"
#include "graphics/models/model_import.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/renderer_display_fixture.h"
#include "model/core/value_kind.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

namespace {

constexpr int kSize = TModelRenderTargets::kSize;

std::string Fixture(const char* name) { return std::string(QV_MODEL_FIXTURES) + "/" + name; }

// The model's output texture, top row first as the picture is drawn.
struct TRendered {
    std::vector<uint8_t> rgba;

    explicit TRendered(int64_t texture) : rgba(size_t(kSize) * kSize * 4) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * kSize + x) * 4]; }
    bool Opaque(int x, int y) const { return At(x, y)[3] > 0; }
    int CountOpaque() const {
        int n = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
        return n;
    }
    // The smallest rectangle round every pixel that is not transparent.
    TRect OpaqueBox() const {
        int left = kSize, top = kSize, right = -1, bottom = -1;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!Opaque(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

class ModelDisplayTest : public TInstalledRendererDisplayTest {
protected:
    void SetUp() override {
        TInstalledRendererDisplayTest::SetUp();
        TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    }
    void TearDown() override {
        TModelCache::Destroy();
        TInstalledRendererDisplayTest::TearDown();
    }

    // An outfit lit straight from the front, without outline or shadow unless asked for.
    TQuorvellanObject Outfit(const std::string& model) {
        TQuorvellanObject character = m_db.Create(eCharacters, {}, -1);
        TQuorvellanObject outfit = m_db.Create(eOutfits, character, CharacterOutfits);
        outfit.SetPath(OutfitModel, model, eWriteQuiet);
        outfit.SetInt(OutfitModelScaleFactor, 100, eWriteQuiet);
        outfit.SetInt(OutfitCameraAngle, 0, eWriteQuiet);
        outfit.SetFloat(OutfitLightPosX, 0.0f, eWriteQuiet);
        outfit.SetFloat(OutfitLightPosY, 0.0f, eWriteQuiet);
        outfit.SetFloat(OutfitLightPosZ, 1.0f, eWriteQuiet);
        outfit.SetInt(OutfitAmbientLightColor, 0x404040, eWriteQuiet);
        outfit.SetInt(OutfitLightColor, 0x808080, eWriteQuiet);
        outfit.SetBool(OutfitModelShowOutline, false, eWriteQuiet);
        outfit.SetBool(OutfitModelShowShadow, false, eWriteQuiet);
        return outfit;
    }

    TModelCache& Cache() {
        TModelCache* cache = TModelCache::Get();
        EXPECT_NE(cache, nullptr);
        return *cache;
    }

    // Asks for the model as the game does once a frame, until it is loaded or refused.
    TModelLoad LoadModel(const TQuorvellanObject& outfit) {
        TModelLoad load;
        while ((load = Cache().LoadModel(outfit.GetPath(OutfitModel), outfit, {})) ==
               eModelLoading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return load;
    }

    TModelAnimationHandle* Load(const TQuorvellanObject& outfit, int index = 0) {
        const std::string key = outfit.GetPath(OutfitModel);
        if (!Cache().Contains(key) && LoadModel(outfit) != eModelLoaded) return nullptr;
        return static_cast<TModelAnimationHandle*>(Cache().CreateAnimation(key, index, outfit));
    }

    TGameTestDatabase m_db;
};

TEST_F(ModelDisplayTest, ModelsAreSharedByFileAndGoWithTheirLastHandle) {
    TQuorvellanObject first = Outfit(Fixture("gnome.gltf"));
    TQuorvellanObject second = Outfit(Fixture("gnome.gltf"));
    TModelAnimationHandle* a = Load(first, 0);
    TModelAnimationHandle* b = Load(second, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetModel(), b->GetModel());
    EXPECT_EQ(a->GetName(), "Idle");
    EXPECT_EQ(b->GetName(), "Wave");
    EXPECT_NE(a->GetPicture(), nullptr);
    const std::string key = first.GetPath(OutfitModel);
    Cache().ReleaseAnimation(a);
    EXPECT_TRUE(Cache().Contains(key));
    Cache().ReleaseAnimation(b);
    EXPECT_FALSE(Cache().Contains(key));
    Cache().ReleaseAnimation(nullptr);
}

TEST_F(ModelDisplayTest, AHandleLastsItsAnimationsTicksAtItsSpeed) {
    struct TCase {
        int index;
        double ticksPerSecond;
        int32_t durationMs;
    };
    // The wave is 1500 ticks long. A speed that makes it last beyond the time the game
    // counts gives the longest time there is, and one backwards the shortest.
    const TCase cases[] = {{1, 1000, 1500},  {1, 750, 2000},         {1, 0, 100000},
                           {7, 25, 0},       {1, 1e-9, INT32_MAX},   {1, -1e-9, INT32_MIN},
                           {1, 1e-300, INT32_MAX}};
    TQuorvellanObject outfit = Outfit(Fixture("gnome.gltf"));
    for (const TCase& c : cases) {
        TModelAnimationHandle* handle = Load(outfit, c.index);
        ASSERT_NE(handle, nullptr);
        handle->SetTicksPerSecond(c.ticksPerSecond);
        EXPECT_EQ(handle->GetDurationMs(), c.durationMs) << c.index << " " << c.ticksPerSecond;
        Cache().ReleaseAnimation(handle);
    }
    TModelAnimationHandle* none = Load(outfit, 7);
    EXPECT_EQ(none->GetIndex(), -1);
    EXPECT_EQ(none->GetPicture(), nullptr);
    none->Render(100);
    Cache().ReleaseAnimation(none);
}

// Loading a file again replaces the entry; the replaced model stays for its own handles and
// goes with the last of them, leaving the new entry alone.
TEST_F(ModelDisplayTest, AReplacedModelGoesWithItsOwnLastHandle) {
    TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
    const std::string key = outfit.GetPath(OutfitModel);
    TModelAnimationHandle* old = Load(outfit);
    ASSERT_EQ(LoadModel(outfit), eModelLoaded);
    TModelAnimationHandle* fresh = Load(outfit);
    EXPECT_NE(old->GetModel(), fresh->GetModel());
    Cache().ReleaseAnimation(old);
    EXPECT_TRUE(Cache().Contains(key));
    Cache().ReleaseAnimation(fresh);
    EXPECT_FALSE(Cache().Contains(key));
}

TEST_F(ModelDisplayTest, HandlesKeptPastTheEndOfTheCacheHoldNoPicture) {
    TModelAnimationHandle* handle = Load(Outfit(Fixture("gnome.gltf")));
    ASSERT_NE(handle, nullptr);
    TModelCache::Destroy();
    EXPECT_EQ(handle->GetModel(), nullptr);
    EXPECT_EQ(handle->GetPicture(), nullptr);
    handle->Render(10);
    EXPECT_EQ(TModelCache::Current(), nullptr);
}

// Refused once with the importer's reason, and then remembered: a second outfit animation
// on the file neither imports it again nor says so again.
TEST_F(ModelDisplayTest, AFileThatCannotBeImportedIsRefusedOnce) {
    TLogCapture log(eLogWarning);
    TQuorvellanObject outfit = Outfit(Fixture("missing.gltf"));
    const std::string key = outfit.GetPath(OutfitModel);
    EXPECT_EQ(LoadModel(outfit), eModelRefused);
    EXPECT_EQ(Cache().LoadModel(key, outfit, {}), eModelRefused);
    EXPECT_FALSE(Cache().Contains(key));
    // The file it could not open is not a warning of its own.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: Loading of model \"" + key +
                                                    "\" failed. Unable to open file \"" + key +
                                                    "\"."});
}

// The standing animation asks for the model's first animation; a file without it shows
// nothing, and the log says which animation of which file is missing, once.
TEST_F(ModelDisplayTest, AnAnimationTheFileDoesNotHaveIsToldOnce) {
    TTempDirectory dir;
    dir.Write("still.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    struct TCase {
        std::string file;
        int index;
        int count;
    };
    const TCase cases[] = {{dir.File("still.obj"), 0, 0}, {Fixture("gnome.gltf"), 5, 2}};
    for (const TCase& c : cases) {
        TQuorvellanObject outfit = Outfit(c.file);
        TLogCapture log(eLogWarning);
        TModelAnimationHandle* first = Load(outfit, c.index);
        TModelAnimationHandle* second = Load(outfit, c.index);
        ASSERT_TRUE(first && second) << c.file;
        EXPECT_EQ(first->GetPicture(), nullptr);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{fmt::format(
                                   "Warning: Model \"{}\" has no animation {} (it has {}): the "
                                   "animation asking for it shows nothing.",
                                   c.file, c.index, c.count)});
        Cache().ReleaseAnimation(first);
        Cache().ReleaseAnimation(second);
    }
}

// A compiled game keeps a glTF and its buffer file as two entries without names; the game
// names each by its virtual path, and the model finds its buffer through that name.
TEST_F(ModelDisplayTest, AModelInsideTheGameFileFindsItsCompanionThroughTheGamesPaths) {
    TTempDirectory dir;
    std::filesystem::create_directories(dir.File("game"));
    for (const char* name : {"cube.gltf", "cube.bin"}) {
        std::filesystem::copy_file(Fixture("outside/") + name, dir.File("game/") + name);
    }
    TComposedFile packed;
    packed.Setup(-1, eContainerMain, true);
    std::string model, buffer;
    ASSERT_TRUE(packed.AddFile(dir.File("game/cube.gltf"), 0, true, model));
    ASSERT_TRUE(packed.AddFile(dir.File("game/cube.bin"), 0, true, buffer));
    ASSERT_TRUE(packed.Write(dir.File("game.qvg"), kGameKeyString));
    // Only the game file holds them now.
    std::filesystem::remove_all(dir.File("game"));
    ASSERT_TRUE(Containers().InitMainContainer(dir.File("game.qvg"), kGameKeyString));

    TQuorvellanObject outfit = Outfit(model);
    {
        TLogCapture log;
        EXPECT_EQ(Load(outfit), nullptr) << "the buffer is not named by the game";
    }
    // The refusal is remembered while the cache lives.
    TModelCache::Destroy();
    TQuorvellanObject part = m_db.Create(eActionParts, {}, -1);
    part.SetPath(ActionPartPath, buffer, eWriteQuiet);
    TModelAnimationHandle* handle = Load(outfit);
    ASSERT_NE(handle, nullptr);
    handle->SetDirection(-90);
    handle->Render(0);
    EXPECT_GT(TRendered(handle->GetModel()->GetTexture()).CountOpaque(), 0);
    Cache().ReleaseAnimation(handle);
}

// Colour = base x ambient + base x diffuse x N.L; the front face looks at the light.
TEST_F(ModelDisplayTest, AFaceTowardsTheLightShowsItsColourLitByAmbientAndDiffuseLight) {
    TModelAnimationHandle* handle = Load(Outfit(Fixture("cube.gltf")));
    ASSERT_NE(handle, nullptr);
    handle->SetDirection(-90);
    handle->Render(0);
    const TRendered shown(handle->GetModel()->GetTexture());
    const float light = (64.0f + 128.0f) / 255.0f;
    const uint8_t* centre = shown.At(kSize / 2, kSize / 2);
    EXPECT_NEAR(centre[0], 0.8f * light * 255.0f, 3.0f);
    EXPECT_NEAR(centre[1], 0.4f * light * 255.0f, 3.0f);
    EXPECT_NEAR(centre[2], 0.2f * light * 255.0f, 3.0f);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(shown.At(0, 0)[3], 0) << "the corners stay transparent";
    EXPECT_EQ(shown.At(kSize - 1, kSize - 1)[3], 0);
    Cache().ReleaseAnimation(handle);
}

TEST_F(ModelDisplayTest, TheOutlineIsDrawnInItsColourRoundTheModel) {
    TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
    outfit.SetBool(OutfitModelShowOutline, true, eWriteQuiet);
    outfit.SetInt(OutfitModelOutlineColor, 0x00FF00, eWriteQuiet);
    outfit.SetInt(OutfitModelOutlineWidth, 40, eWriteQuiet);
    TModelAnimationHandle* handle = Load(outfit);
    ASSERT_NE(handle, nullptr);
    handle->Render(0);
    const TRendered shown(handle->GetModel()->GetTexture());
    int x = 0;
    while (x < kSize && !shown.Opaque(x, kSize / 2)) ++x;
    ASSERT_LT(x, kSize);
    const uint8_t* edge = shown.At(x + 1, kSize / 2);
    EXPECT_LT(edge[0], 60);
    EXPECT_GT(edge[1], 200);
    EXPECT_LT(edge[2], 60);
    Cache().ReleaseAnimation(handle);
}

TEST_F(ModelDisplayTest, TheShadowIsABlobBelowTheModelAsOpaqueAsItsTranslucencyAllows) {
    auto opaqueWith = [&](bool shadow, int translucency) {
        // Small, he stands in the middle of his shadow, which is as large at any scale.
        TQuorvellanObject outfit = Outfit(Fixture("gnome.gltf"));
        outfit.SetInt(OutfitModelScaleFactor, 30, eWriteQuiet);
        outfit.SetInt(OutfitCameraAngle, 40, eWriteQuiet);
        outfit.SetBool(OutfitModelShowShadow, shadow, eWriteQuiet);
        outfit.SetInt(OutfitModelShadowTranslucency, translucency, eWriteQuiet);
        TModelAnimationHandle* handle = Load(outfit);
        handle->Render(0);
        const int count = TRendered(handle->GetModel()->GetTexture()).CountOpaque();
        Cache().ReleaseAnimation(handle);
        return count;
    };
    const int without = opaqueWith(false, 0);
    EXPECT_GT(opaqueWith(true, 0), without + 100);
    EXPECT_EQ(opaqueWith(true, 100), without);
}

TEST_F(ModelDisplayTest, TheBonesMoveTheModelBetweenFrames) {
    TModelAnimationHandle* handle = Load(Outfit(Fixture("gnome.gltf")), 1);
    ASSERT_NE(handle, nullptr);
    handle->SetTicksPerSecond(1000);
    handle->Activate();
    handle->Render(0);
    const TRendered resting(handle->GetModel()->GetTexture());
    handle->Render(300);
    const TRendered waving(handle->GetModel()->GetTexture());
    EXPECT_NE(resting.rgba, waving.rgba);
    // The raised arm reaches out beyond the model at rest.
    EXPECT_NE(waving.OpaqueBox(), resting.OpaqueBox());
    Cache().ReleaseAnimation(handle);
}

// The rectangle the runtime hit-tests and places texts by holds all of the model drawn, and
// follows it when it turns.
TEST_F(ModelDisplayTest, TheScreenRectangleHoldsTheModelAndFollowsItsTurns) {
    TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
    outfit.SetInt(OutfitModelScaleFactor, 60, eWriteQuiet);
    outfit.SetInt(OutfitCameraAngle, 20, eWriteQuiet);
    TModelAnimationHandle* handle = Load(outfit);
    ASSERT_NE(handle, nullptr);
    for (int direction : {-90, -45}) {
        handle->SetDirection(direction);
        handle->Render(0);
        const TRect box = TRendered(handle->GetModel()->GetTexture()).OpaqueBox();
        const TRect rect = handle->GetScreenRect({0, 0, kSize, kSize});
        EXPECT_LE(rect.x, box.x) << direction;
        EXPECT_LE(rect.y, box.y) << direction;
        EXPECT_GE(rect.x + rect.width, box.x + box.width) << direction;
        EXPECT_GE(rect.y + rect.height, box.y + box.height) << direction;
        EXPECT_LE(rect.width, box.width + 60) << direction;
        EXPECT_LE(rect.height, box.height + 80) << direction;
    }
    Cache().ReleaseAnimation(handle);
}

TEST_F(ModelDisplayTest, TexturesKeepTheirAlphaAndMustBeNoMoreThanTheMaterials) {
    TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
    TModelAnimationHandle* handle = Load(outfit);
    ASSERT_NE(handle, nullptr);
    TModel3D& model = *handle->GetModel();
    {
        TLogCapture log;
        model.SetTextures({Fixture("texture.png"), Fixture("texture.png")});
        EXPECT_EQ(model.GetTextures(), std::vector<GLuint>{0});
        ASSERT_EQ(log.Lines().size(), 1u);
    }
    model.SetTextures({Fixture("texture.png")});
    ASSERT_NE(model.GetTextures()[0], 0u);
    uint8_t texels[16] = {};
    glBindTexture(GL_TEXTURE_2D, model.GetTextures()[0]);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    const uint8_t expected[16] = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    EXPECT_TRUE(std::equal(texels, texels + 16, expected));
    Cache().ReleaseAnimation(handle);
}

// What the 2D renderer draws after a model is what it draws without one.
TEST_F(ModelDisplayTest, TheFrameAfterAModelIsTheFrameWithoutIt) {
    TModelAnimationHandle* handle = Load(Outfit(Fixture("gnome.gltf")), 1);
    ASSERT_NE(handle, nullptr);
    const std::vector<uint8_t> pixels = Pattern(64, 48, 4);
    std::unique_ptr<TSpriteGraphics> picture = Create(pixels, 64, 48, 4);
    auto frame = [&](bool withModel) {
        m_renderer->BeginFrame();
        if (withModel) handle->Render(200);
        Draw(*picture, 10, 20);
        m_renderer->DrawPolygons({{200, 100}, {260, 100}, {230, 160}}, 0x3080C0, 0.75f);
        m_renderer->DrawLine({5, 200}, {300, 190}, 0x00FF00, 1.0f);
        m_renderer->EndFrame();
        return m_windowPixels;
    };
    const std::vector<uint8_t> without = frame(false);
    const std::vector<uint8_t> with = frame(true);
    EXPECT_TRUE(without == with);
    for (GLuint a = 0; a < 16; ++a) {
        GLint enabled = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << "vertex attribute array " << a;
    }
    m_renderer->FreeGraphics(std::move(picture));
    Cache().ReleaseAnimation(handle);
}

// Two characters wearing one model: each is drawn where it stands, and each keeps that
// place for its hit tests, whichever was drawn last.
TEST_F(ModelDisplayTest, TwoHandlesOnOneModelKeepTheirOwnDrawPlaces) {
    TModelAnimationHandle* first = Load(Outfit(Fixture("cube.gltf")));
    TModelAnimationHandle* second = Load(Outfit(Fixture("cube.gltf")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->GetModel(), second->GetModel());
    m_renderer->BeginFrame();
    const TPoint places[2] = {{10, 20}, {300, 40}};
    TModelAnimationHandle* handles[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        handles[i]->Render(0);
        TPictureIO* picture = handles[i]->GetPicture();
        ASSERT_NE(picture, nullptr);
        picture->SetPosition(places[i], 25);
        picture->Draw(1.0f, -1);
    }
    m_renderer->EndFrame();
    for (int i = 0; i < 2; ++i) {
        const TRect drawn = handles[i]->GetPicture()->GetLastDrawRect();
        EXPECT_EQ((TPoint{drawn.x, drawn.y}), places[i]) << "handle " << i;
        EXPECT_EQ(drawn.width, kSize / 4);
    }
    Cache().ReleaseAnimation(first);
    EXPECT_NE(second->GetPicture()->GetGraphics(), nullptr) << "the model stays for the other";
    Cache().ReleaseAnimation(second);
}

// Texturing is switched per texture unit; a render, lit or toon (whose ramp is on the
// second unit), leaves both units and the active one as it found them.
TEST_F(ModelDisplayTest, ARenderLeavesTheTextureUnitsAsItFoundThem) {
    struct TUnitState {
        GLboolean texture1D, texture2D;
        bool operator==(const TUnitState&) const = default;
    };
    auto unitStates = [] {
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        std::vector<TUnitState> states;
        for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
            glActiveTexture(unit);
            states.push_back({glIsEnabled(GL_TEXTURE_1D), glIsEnabled(GL_TEXTURE_2D)});
        }
        glActiveTexture(GLenum(active));
        return states;
    };
    for (bool toon : {false, true}) {
        TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
        outfit.SetBool(OutfitModelUseToonShading, toon, eWriteQuiet);
        outfit.SetInt(OutfitModelToonNuances, 3, eWriteQuiet);
        TModelAnimationHandle* handle = Load(outfit);
        ASSERT_NE(handle, nullptr);
        glActiveTexture(GL_TEXTURE0);
        const std::vector<TUnitState> before = unitStates();
        handle->Render(0);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE0) << "toon " << toon;
        EXPECT_TRUE(unitStates() == before) << "toon " << toon;
        Cache().ReleaseAnimation(handle);
    }
}

// Two outfits on one model that differ in their toon nuances take turns every frame: each
// count's ramp is made once, and a count beyond what a ramp shows is told once.
TEST_F(ModelDisplayTest, EachToonNuanceCountHasItsRampMadeOnce) {
    TModelAnimationHandle* handles[2] = {};
    const int nuances[2] = {3, 2000000000};
    for (int i = 0; i < 2; ++i) {
        TQuorvellanObject outfit = Outfit(Fixture("cube.gltf"));
        outfit.SetBool(OutfitModelUseToonShading, true, eWriteQuiet);
        outfit.SetInt(OutfitModelToonNuances, nuances[i], eWriteQuiet);
        handles[i] = Load(outfit);
        ASSERT_NE(handles[i], nullptr);
    }
    TLogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        for (TModelAnimationHandle* handle : handles) handle->Render(frame * 40);
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: The toon shading of model \"" +
                                                    Fixture("cube.gltf") +
                                                    "\" has 2000000000 nuances; it shows 64."});
    for (TModelAnimationHandle* handle : handles) Cache().ReleaseAnimation(handle);
}

}  // namespace
