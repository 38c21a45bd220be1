#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/path.h"
#include "graphics/models/model_3d_animation.h"
#include "graphics/models/model_cache.h"
#include "graphics/fake_renderer.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"
#include "support/log_capture.h"

namespace {

// A model cache that loads nothing and records what the animation runtime asks of it.
class TRecordingModelCache : public TModelCache {
public:
    class TAnimation : public TModel3DAnimation {
    public:
        TAnimation(TRecordingModelCache& cache, int durationMs)
            : m_cache(cache), m_duration(durationMs) {}
        void Activate() override {
            m_active = true;
            m_cache.calls.push_back("Activate");
        }
        bool IsActive() const override { return m_active; }
        void SetDirection(int degrees) override {
            m_cache.calls.push_back(fmt::format("SetDirection {}", degrees));
        }
        void Render(int32_t timeMs) override {
            m_cache.calls.push_back(fmt::format("Render {}", timeMs));
        }
        void SetTicksPerSecond(double ticks) override {
            m_cache.calls.push_back(fmt::format("SetTicksPerSecond {}", ticks));
        }
        int32_t GetDurationMs() const override { return m_duration; }
        TPoint GetCenter() const override { return {0, 0}; }
        TRect GetScreenRect(const TRect& area) const override { return area; }
        TPictureIO* GetPicture() const override { return nullptr; }
        const std::string& GetModelPath() const override { return m_path; }

    private:
        TRecordingModelCache& m_cache;
        int m_duration;
        bool m_active = false;
        std::string m_path;
    };

    std::vector<std::string> calls;
    std::vector<std::string> cached;
    int durationMs = 300;
    // What a load answers.
    TModelLoad answer = eModelLoaded;

    bool Contains(const std::string& key) const override {
        return std::find(cached.begin(), cached.end(), key) != cached.end();
    }
    TModelLoad LoadModel(const std::string& key, const TQuorvellanObject&,
                         const std::vector<std::string>& textures) override {
        calls.push_back(fmt::format("LoadModel {} textures={}", Paths::FileNameOf(key),
                                    textures.size()));
        if (answer == eModelLoaded) cached.push_back(key);
        return answer;
    }
    TModel3DAnimation* CreateAnimation(const std::string& key, int index,
                                       const TQuorvellanObject&) override {
        calls.push_back(fmt::format("CreateAnimation {} {}", Paths::FileNameOf(key), index));
        m_animations.push_back(std::make_unique<TAnimation>(*this, durationMs));
        return m_animations.back().get();
    }
    void ReleaseAnimation(TModel3DAnimation* animation) override {
        calls.push_back("ReleaseAnimation");
        std::erase_if(m_animations, [&](const auto& held) { return held.get() == animation; });
    }

private:
    std::vector<std::unique_ptr<TAnimation>> m_animations;
};

// An animation of an outfit with a model file, without frames of its own.
TQuorvellanObject AddModelAnimation(TAnimationFixture& fixture, int loops) {
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject character = db.Create(eCharacters, {}, -1);
    TQuorvellanObject outfit = db.Create(eOutfits, character, CharacterOutfits);
    outfit.SetPath(OutfitModel, "models/hero.x", eWriteQuiet);
    const std::vector<std::string> textures = {"skin.png", "cloth.png"};
    outfit.SetValue(OutfitModelTextures, &textures, eValuePathList, eWriteQuiet);
    TQuorvellanObject animation =
        fixture.AddAnimation(std::vector<int>{}, 100, loops, outfit, OutfitTalkAnimations);
    animation.SetInt(AnimationModelAnimIndex, 2, eWriteQuiet);
    animation.SetInt(AnimationModelAnimSpeed, 25, eWriteQuiet);
    return animation;
}

// A model animation counts its loops by the model animation's duration and ends on its last.
TEST(ModelAnimations, LoopsEndWithTheModelAnimationsDuration) {
    TRecordingModelCache cache;
    TModelCache::SetInstance(&cache);
    {
        TAnimationFixture fixture;
        TQuorvellanObject data = AddModelAnimation(fixture, 2);
        TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(cache.calls, (std::vector<std::string>{"LoadModel hero.x textures=2",
                                                         "CreateAnimation hero.x 2",
                                                         "SetTicksPerSecond 25", "Activate"}));
        cache.calls.clear();
        fixture.Trace(data, {299});
        EXPECT_EQ(animation->GetLoops(), 2);
        fixture.Trace(data, {300});
        EXPECT_EQ(animation->GetLoops(), 1);
        animation->Draw(1.0f, -1, 90);
        EXPECT_EQ(cache.calls, (std::vector<std::string>{"SetDirection 90", "Render 0"}));
        EXPECT_EQ(fixture.Trace(data, {599, 600}), "- x");
        EXPECT_EQ(cache.calls.back(), "ReleaseAnimation");
    }
    TModelCache::SetInstance(nullptr);
}

// A model animation started while its model is being imported: the cache answers that it
// is loading until the test gives it another answer.
class ModelImportWait : public testing::Test {
protected:
    // Installed for the animation's whole life, its release included.
    struct TInstalledCache {
        explicit TInstalledCache(TModelCache& cache) { TModelCache::SetInstance(&cache); }
        ~TInstalledCache() { TModelCache::SetInstance(nullptr); }
    };

    TLogCapture log{eLogWarning};
    TRecordingModelCache cache = WhileLoading();
    TInstalledCache installed{cache};
    TAnimationFixture fixture;
    TQuorvellanObject data = AddModelAnimation(fixture, 1);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);

private:
    static TRecordingModelCache WhileLoading() {
        TRecordingModelCache loading;
        loading.answer = eModelLoading;
        return loading;
    }
};

// The character waits for its model: while it is imported nothing is drawn, nothing is said
// and the loop does not end; the model that arrives plays from its beginning.
TEST_F(ModelImportWait, AnAnimationWaitsForItsModelWhileItIsImported) {
    ASSERT_NE(animation, nullptr);
    animation->Draw(1.0f, -1, 90);
    EXPECT_EQ(fixture.Trace(data, {400, 800}), "- -") << "beyond the model's duration";
    for (const std::string& call : cache.calls) EXPECT_TRUE(call.starts_with("LoadModel"));
    cache.answer = eModelLoaded;
    cache.calls.clear();
    EXPECT_EQ(fixture.Trace(data, {900}), "-");
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"LoadModel hero.x textures=2",
                                                     "CreateAnimation hero.x 2",
                                                     "SetTicksPerSecond 25", "Activate"}));
    EXPECT_EQ(fixture.Trace(data, {1199, 1200}), "- x") << "one loop from its arrival";
    EXPECT_TRUE(log.Lines().empty());
}

// A model that cannot be loaded is as no model: said once, and the loop ends.
TEST_F(ModelImportWait, ARefusedModelEndsTheWait) {
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(fixture.Trace(data, {400}), "-");
    cache.answer = eModelRefused;
    animation->Draw(1.0f, -1, 0);
    const size_t asked = cache.calls.size();
    animation->Draw(1.0f, -1, 0);
    EXPECT_EQ(fixture.Trace(data, {401}), "x");
    EXPECT_EQ(cache.calls.size(), asked) << "a refused model is not asked for again";
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Without a model cache (OpenGL lacks what models need) nothing is drawn and nothing waits
// for a model that never plays.
TEST(ModelAnimations, WithoutModelsNothingIsDrawnAndTheLoopEnds) {
    TLogCapture log;
    TInstalledRenderer renderer;
    {
        TAnimationFixture fixture;
        TQuorvellanObject data = AddModelAnimation(fixture, 1);
        TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
        ASSERT_NE(animation, nullptr);
        animation->Draw(1.0f, -1, 0);
        animation->Draw(1.0f, -1, 0);
        EXPECT_TRUE(renderer->Calls().empty());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(fixture.Trace(data, {1}), "x");
    }
}

}  // namespace
