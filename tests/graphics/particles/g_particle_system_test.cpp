/*
 * Writes particle definitions into a test game database, loads them through
 * TGParticleSystem::LoadContainer and checks the emitters that come out. Data goes from the
 * database fields to emitter settings, from there to the float records of the particles, and at
 * last to the draw calls the fake renderer writes down. LoadContainer also runs the first step and
 * the lead time, so live particles are there as soon as it returns. The tests therefore finish a
 * definition, and start capturing the log, before they load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/clock.h"
#include "graphics/fake_renderer.h"
#include "graphics/particles/g_particle_system.h"
#include "graphics/picture_test_support.h"
#include "model/schema/game_schema_names.h"
#include "support/captured_log.h"
#include "support/game_test_database.h"

namespace {

using TEmitter = TParticleEmitter;

// A particle container of a game, with the definitions the test adds to it.
class ParticleSystemLoadTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so m_clock can be installed and m_db
    // asked for the container. The container hangs under the game object, where a game keeps its
    // own.
    ParticleSystemLoadTest() {
        TClock::Install(&m_clock);
        m_container = m_db.Create(eParticleContainers, m_db.GetGameObject(),
                                  GameParticleContainerLinks);
    }
    // The installed clock is a pointer to a member, so it is taken out before that member is
    // destroyed and the next test finds no stale one.
    ~ParticleSystemLoadTest() override { TClock::Install(nullptr); }

    // A point source at the origin making one long-lived particle per step.
    TQuorvellanObject AddParticle(const char* name) {
        // Tests override single fields of what is returned. The emitters come out in the order in
        // which the definitions were created, so a test finds its own by index.
        TQuorvellanObject particle =
            m_db.Create(eParticles, m_container, ParticleContainerParticles);
        particle.SetName(name);
        particle.SetInt(ParticleEmitterType, TEmitter::eSourcePoint, eWriteQuiet);
        particle.SetFloat(ParticlePerTime, 1.0f, eWriteQuiet);
        particle.SetInt(ParticleMinLife, 1000, eWriteQuiet);
        particle.SetInt(ParticleMaxLife, 1000, eWriteQuiet);
        particle.SetInt(ParticleMaxParticles, 500, eWriteQuiet);
        particle.SetInt(ParticleMaterialMode, 1, eWriteQuiet);
        return particle;
    }

    // The records lie in one flat array of floats, GetStride() of them to a particle; i has to be
    // below the live count for the values to mean anything. The product is formed in size_t so
    // that it cannot overflow an int.
    const float* Record(TParticleEmitter& emitter, int i) {
        return emitter.GetParticles() + size_t(i) * size_t(emitter.GetStride());
    }

    // The order matters: members are destroyed from the last to the first, so m_system lets go of
    // its pictures while the renderer and the database still exist, and the clock goes last.
    TManualClock m_clock;
    TInstalledRenderer m_renderer;
    TGameTestDatabase m_db;
    TQuorvellanObject m_container;
    TGParticleSystem m_system;
};

}  // namespace

TEST_F(ParticleSystemLoadTest, EveryDefinitionBecomesAnEmitterWithItsOwnTexture) {
    m_container.SetFloat(ParticleContainerCameraZPosition, -4.0f, eWriteQuiet);
    m_container.SetFloat(ParticleContainerCameraZoom, 0.5f, eWriteQuiet);
    // Only this definition names a texture, so only its picture gets graphics; the other two
    // differ in how they are drawn.
    AddParticle("textured").SetPath(ParticleTexture, PictureFixtures::Path("rgba8.png"),
                                    eWriteQuiet);
    AddParticle("lines").SetInt(ParticleType, TEmitter::eRenderLines, eWriteQuiet);
    AddParticle("tiles").SetInt(ParticleType, TEmitter::eRenderTiles, eWriteQuiet);

    ASSERT_TRUE(m_system.LoadContainer(m_container));
    EXPECT_EQ(m_system.GetCameraZ(), -4.0f);
    EXPECT_EQ(m_system.GetCameraZoom(), 0.5f);
    ASSERT_EQ(m_system.GetEmitterCount(), 3u);
    EXPECT_EQ(m_system.GetEmitter(0).GetName(), "textured");
    EXPECT_EQ(m_system.GetEmitter(1).GetRenderType(), TEmitter::eRenderLines);
    EXPECT_EQ(m_system.GetEmitter(2).GetRenderType(), TEmitter::eRenderTiles);
    ASSERT_NE(m_system.GetPicture(0)->GetGraphics(), nullptr);
    EXPECT_TRUE(m_system.GetPicture(0)->HasOwnTexture());
    // A definition without a texture still has a picture, only with null graphics. Code that draws
    // has to check for this; the fake renderer reports such an emitter as 0x0.
    EXPECT_EQ(m_system.GetPicture(1)->GetGraphics(), nullptr);

    // Each emitter reports 1 live, since the load has run one step at one particle per step. The
    // texture size is read back from the picture, so the expected text does not depend on the
    // fixture's dimensions.
    m_renderer->DrawParticleSystem(m_system);
    const int width = m_system.GetPicture(0)->GetGraphics()->Width();
    const int height = m_system.GetPicture(0)->GetGraphics()->Height();
    EXPECT_EQ(m_renderer->Calls(),
              (std::vector<std::string>{"DrawParticleSystem 3 emitters at (0,0)",
                                        fmt::sprintf("DrawParticleEmitter %dx%d 1 live", width,
                                                     height),
                                        "DrawParticleEmitter 0x0 1 live",
                                        "DrawParticleEmitter 0x0 1 live"}));

    m_system.Clear();
    EXPECT_EQ(m_system.GetEmitterCount(), 0u);
}

TEST_F(ParticleSystemLoadTest, TheLeadTimeRunsItsStepsBeforeTheEffectIsSeen) {
    // The lead time is in seconds: 2000 ms / 25 ms = 80 steps. With lives of 1000 steps and room
    // for 500 particles nothing dies or is held back, so the live count is the number of steps
    // run.
    m_container.SetInt(ParticleContainerLeadTime, 2, eWriteQuiet);
    AddParticle("lead");
    ASSERT_TRUE(m_system.LoadContainer(m_container));
    // The first step, then 2 s of 25 ms steps.
    EXPECT_EQ(m_system.GetEmitter(0).GetLiveCount(), 1 + 80);
}

// Many particles and the longest lead time: the lead time stops once it has moved as many
// particles as a moment allows, so the scene opens at once.
TEST_F(ParticleSystemLoadTest, TheLeadTimeOfManyParticlesIsCutWithAWarning) {
    // 600 s at 40 steps a second are the 24000 steps the warning names.
    m_container.SetInt(ParticleContainerLeadTime, 600, eWriteQuiet);
    TQuorvellanObject particle = AddParticle("crowd");
    particle.SetInt(ParticleMaxParticles, TEmitter::kMaxCapacity, eWriteQuiet);
    // The rate equals the capacity, so the first step fills the emitter, and lives of 1000000
    // steps keep it full. Each lead step then moves kMaxCapacity particles, the highest cost a
    // step can have, and the 25 steps allowed come to 25 * kMaxCapacity moves.
    particle.SetFloat(ParticlePerTime, float(TEmitter::kMaxCapacity), eWriteQuiet);
    particle.SetInt(ParticleMinLife, 1000000, eWriteQuiet);
    particle.SetInt(ParticleMaxLife, 1000000, eWriteQuiet);
    TCapturedLog log(eLogWarning);
    ASSERT_TRUE(m_system.LoadContainer(m_container));
    EXPECT_EQ(m_system.GetEmitter(0).GetLiveCount(), TEmitter::kMaxCapacity);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Warning: Particle emitter 'crowd': lead time of 24000 steps moves "
                               "too many particles, using 25"});
}

// A camera whose numbers would hide the effect is the default camera, with a warning.
TEST_F(ParticleSystemLoadTest, ACameraThatHidesTheEffectIsTheDefaultOne) {
    // The two numbers are judged separately: a bad z leaves a good zoom alone, and the other way
    // round. 3e38 is still a finite float, so a test for NaN and infinity would let it through; it
    // takes a range check to catch it.
    struct TCase {
        float z, zoom;
        float expectedZ, expectedZoom;
        bool warned;
    };
    const float nan = std::nanf("");
    const float defaultZ = TParticleSystem::kDefaultCameraZ;
    const float defaultZoom = TParticleSystem::kDefaultCameraZoom;
    const TCase cases[] = {
        {-4.0f, 0.5f, -4.0f, 0.5f, false},
        {nan, 0.5f, defaultZ, 0.5f, true},
        {-4.0f, 0.0f, -4.0f, defaultZoom, true},
        {-4.0f, nan, -4.0f, defaultZoom, true},
        {3e38f, 0.5f, defaultZ, 0.5f, true},
        {-4.0f, -3e38f, -4.0f, defaultZoom, true},
    };
    AddParticle("seen");
    for (const TCase& c : cases) {
        m_container.SetFloat(ParticleContainerCameraZPosition, c.z, eWriteQuiet);
        m_container.SetFloat(ParticleContainerCameraZoom, c.zoom, eWriteQuiet);
        // A new capture for each case, so that a warning from the case before cannot count for
        // this one.
        TCapturedLog log(eLogWarning);
        ASSERT_TRUE(m_system.LoadContainer(m_container));
        EXPECT_EQ(m_system.GetCameraZ(), c.expectedZ) << c.z << " " << c.zoom;
        EXPECT_EQ(m_system.GetCameraZoom(), c.expectedZoom) << c.z << " " << c.zoom;
        EXPECT_EQ(!log.Lines().empty(), c.warned) << c.z << " " << c.zoom;
    }
}

// The box is centred on its position: x of 1 with a width of 2 spans 0 to 2, and y of 1 with a
// height of 4 spans -1 to 3. A velocity of 0 keeps the particles where they were made, so the
// records show the source itself.
TEST_F(ParticleSystemLoadTest, SourcesDirectionsCurvesAndForceComeFromTheDefinition) {
    TQuorvellanObject box = AddParticle("box");
    box.SetInt(ParticleEmitterType, TEmitter::eSourceBox, eWriteQuiet);
    box.SetFloat(ParticleXPos, 1.0f, eWriteQuiet);
    box.SetFloat(ParticleYPos, 1.0f, eWriteQuiet);
    box.SetFloat(ParticleEmitterWidth, 2.0f, eWriteQuiet);
    box.SetFloat(ParticleEmitterHeight, 4.0f, eWriteQuiet);
    box.SetFloat(ParticleEmitterDepth, 0.0f, eWriteQuiet);
    box.SetFloat(ParticlePerTime, 30.0f, eWriteQuiet);
    box.SetFloat(ParticleMinVelocity, 0.0f, eWriteQuiet);
    box.SetFloat(ParticleMaxVelocity, 0.0f, eWriteQuiet);
    box.SetInt(ParticleRotationZ, 90, eWriteQuiet);
    box.SetFloat(ParticleMinSize, 0.2f, eWriteQuiet);
    box.SetFloat(ParticleMaxSize, 0.2f, eWriteQuiet);
    // 99 values are no curve: sizes stay as made.
    box.SetFloats(ParticleBlendSizeCurve, std::vector<float>(99, 5.0f), eWriteQuiet);
    box.SetInt(ParticleForceType, 0, eWriteQuiet);
    box.SetFloat(ParticleForceStrength, 2.0f, eWriteQuiet);
    box.SetInt(ParticleForceRotationX, 180, eWriteQuiet);
    TQuorvellanObject curved = AddParticle("curved");
    curved.SetFloat(ParticleMinSize, 0.2f, eWriteQuiet);
    curved.SetFloat(ParticleMaxSize, 0.2f, eWriteQuiet);
    // A curve takes exactly 100 values. This one scales the base size: 0.2 * 2.0 = 0.4, where the
    // 99 values above leave 0.2.
    curved.SetFloats(ParticleBlendSizeCurve, std::vector<float>(100, 2.0f), eWriteQuiet);

    ASSERT_TRUE(m_system.LoadContainer(m_container));
    TParticleEmitter& boxed = m_system.GetEmitter(0);
    ASSERT_EQ(boxed.GetSourceKind(), TEmitter::eSourceBox);
    // The 30 particles of the first step, checked before the loop reads 30 records.
    ASSERT_EQ(boxed.GetLiveCount(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_GE(Record(boxed, i)[TEmitter::eX], 0.0f);
        EXPECT_LT(Record(boxed, i)[TEmitter::eX], 2.0f);
        EXPECT_GE(Record(boxed, i)[TEmitter::eY], -1.0f);
        EXPECT_LT(Record(boxed, i)[TEmitter::eY], 3.0f);
        EXPECT_FLOAT_EQ(Record(boxed, i)[TEmitter::eSize], 0.2f);
    }
    // Up turned by 90 degrees about z points left; the force, down turned about x by 180
    // degrees, points up with the strength.
    const TParticleVector left = boxed.GetEmissionMatrix() * TParticleVector{0, 0, 1};
    EXPECT_NEAR(left.x, -1.0f, 1e-5f);
    EXPECT_NEAR(left.y, 0.0f, 1e-5f);
    EXPECT_NEAR(boxed.GetSettings().force.y, 2.0f, 1e-5f);
    EXPECT_NEAR(boxed.GetSettings().force.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Record(m_system.GetEmitter(1), 0)[TEmitter::eSize], 0.4f);
}

TEST_F(ParticleSystemLoadTest, NoContainerLeavesTheSystemEmpty) {
    // A good load comes first, so that the failed one has an emitter to drop: a null container
    // returns false and does not leave the former effect standing.
    AddParticle("first");
    ASSERT_TRUE(m_system.LoadContainer(m_container));
    EXPECT_FALSE(m_system.LoadContainer(TQuorvellanObject()));
    EXPECT_EQ(m_system.GetEmitterCount(), 0u);
}
