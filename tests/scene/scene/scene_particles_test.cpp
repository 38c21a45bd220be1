#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "scene/objects/h_object.h"
#include "scene/scene_fixture.h"

namespace {

// A scene and its objects with particle effects, drawn through the recording renderer.
class SceneParticlesTest : public TSceneFixture, public ::testing::Test {
protected:
    // A container of one emitter making `rate` long-lived particles per step.
    TQuorvellanObject AddContainer(float rate) {
        TQuorvellanObject container =
            m_db.Create(eParticleContainers, m_db.GetGameObject(), GameParticleContainerLinks);
        TQuorvellanObject particle =
            m_db.Create(eParticles, container, ParticleContainerParticles);
        particle.SetFloat(ParticlePerTime, rate, eWriteQuiet);
        particle.SetInt(ParticleMinLife, 1000, eWriteQuiet);
        particle.SetInt(ParticleMaxLife, 1000, eWriteQuiet);
        return container;
    }

    int ParticleDraws() {
        const auto& calls = m_renderer->Calls();
        return int(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("DrawParticleSystem");
        }));
    }

    TInstalledRenderer m_renderer;
};

}  // namespace

TEST_F(SceneParticlesTest, ASceneShowsItsEffectSteppedEvery25Ms) {
    m_sceneData.SetLink(SceneParticleSystem, AddContainer(2.0f), false);
    Show();
    ASSERT_TRUE(Scene().HasParticleSystem());
    ASSERT_EQ(Scene().GetParticleSystem().GetEmitterCount(), 1u);
    const TParticleEmitter& emitter = Scene().GetParticleSystem().GetEmitter(0);
    EXPECT_EQ(emitter.GetLiveCount(), 2);

    m_renderer->ClearCalls();
    m_clock.Advance(60);
    Scene().Draw();
    EXPECT_EQ(emitter.GetLiveCount(), 2 + 2 * 2);
    EXPECT_EQ(ParticleDraws(), 1);

    // The next scene has none: the effect goes with the scene it belonged to.
    Show(AddScene());
    EXPECT_FALSE(Scene().HasParticleSystem());
    EXPECT_EQ(Scene().GetParticleSystem().GetEmitterCount(), 0u);
    m_renderer->ClearCalls();
    Scene().Draw();
    EXPECT_EQ(ParticleDraws(), 0);
}

TEST_F(SceneParticlesTest, AnObjectsEffectStartsWhenItsConditionShowsIt) {
    TQuorvellanObject shown = m_db.Create(eConditions, m_sceneData, SceneConditions);
    shown.SetBool(ConditionIsVariable, true, eWriteQuiet);
    shown.SetBool(ConditionValue, false, eWriteQuiet);
    TQuorvellanObject sparkles = AddObject("sparkles", {0, 0}, 10, 0);
    sparkles.SetLink(ObjectParticleSystem, AddContainer(1.0f), false);
    sparkles.SetLink(ObjectCondition, shown, false);
    Show();
    ASSERT_EQ(Scene().GetObjects().size(), 1u);
    const THObject& object = *Scene().GetObjects()[0];
    ASSERT_TRUE(object.HasParticleSystem());
    EXPECT_EQ(object.GetParticleSystem().GetEmitterCount(), 0u);
    m_renderer->ClearCalls();
    Scene().Draw();
    EXPECT_EQ(ParticleDraws(), 0);

    // Hidden for a minute: shown, it starts from its lead time, not a minute of steps.
    m_clock.Advance(60000);
    shown.SetBool(ConditionValue, true, eWriteSet);
    ASSERT_EQ(object.GetParticleSystem().GetEmitterCount(), 1u);
    m_clock.Advance(30);
    Scene().Draw();
    EXPECT_EQ(ParticleDraws(), 1);
    EXPECT_EQ(object.GetParticleSystem().GetEmitter(0).GetLiveCount(), 2);
}

// An interface docked below the scene makes the view shorter than the game; the camera still
// moves by what a pixel spans over the game's height, so the effects of the scene and of its
// objects stay where they are against the background as it scrolls.
TEST_F(SceneParticlesTest, EffectsFollowTheScrollByTheGamesHeightUnderADockedInterface) {
    m_db.GetGameObject().SetPoint(GameWindowResolution, {800, 600}, eWriteQuiet);
    TQuorvellanObject sceneEffect = AddContainer(1.0f);
    TQuorvellanObject objectEffect = AddContainer(1.0f);
    for (TQuorvellanObject* container : {&sceneEffect, &objectEffect}) {
        container->SetFloat(ParticleContainerCameraZPosition, -3.0f, eWriteQuiet);
        container->SetFloat(ParticleContainerCameraZoom, 0.5f, eWriteQuiet);
    }
    m_sceneData.SetLink(SceneParticleSystem, sceneEffect, false);
    AddObject("sparkles", {0, 0}, 10, 0).SetLink(ObjectParticleSystem, objectEffect, false);
    Show();
    ASSERT_EQ(Scene().GetObjects().size(), 1u);
    const THObject& object = *Scene().GetObjects()[0];
    ASSERT_TRUE(object.HasParticleSystem());

    Scene().SetViewSize(800, 536);
    Scene().SetScrollPosition({120, 60});
    m_clock.Advance(30);
    Scene().Draw();
    const float k = -3.0f * -2.0f * 0.5f / 600.0f;
    for (const TParticleSystem* system : {static_cast<const TParticleSystem*>(&Scene().GetParticleSystem()),
                                          static_cast<const TParticleSystem*>(&object.GetParticleSystem())}) {
        EXPECT_FLOAT_EQ(system->GetOffset().x, 120 * k);
        EXPECT_FLOAT_EQ(system->GetOffset().y, -60 * k);
    }
}
