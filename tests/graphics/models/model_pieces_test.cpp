/*
 * Checks four small helpers of model drawing by plain values, without a GL context: the toon
 * ramp's texels, the screen rectangle around a projected box, the search in an extension list and
 * the unpacking of an outfit colour. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/models/gl_extensions.h"
#include "graphics/models/model_screen_rect.h"
#include "graphics/models/outfit_model_settings.h"
#include "graphics/models/toon_ramp.h"

namespace {

TEST(ToonRamp, NuancesFillTheFirstHalfInEqualBandsAndWhiteAbove) {
    const std::vector<float> ramp = MakeToonRamp(4);
    ASSERT_EQ(ramp.size(), 128u);
    // Band i of n has the grey i / (n - 1), and each is 64 / 4 = 16 texels wide: texel 20 is in
    // band 1 and holds 1/3.
    const float bands[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (int x = 0; x < 64; ++x) EXPECT_FLOAT_EQ(ramp[x], bands[x / 16]) << x;
    for (int x = 64; x < 128; ++x) EXPECT_FLOAT_EQ(ramp[x], 1.0f) << x;
    // 64 / 3 leaves texel 63 out of the bands.
    const std::vector<float> three = MakeToonRamp(3);
    // Bands are 64 / 3 = 21 texels wide, so texel 41 ends the middle one, 42 starts the white one
    // and 63, past them all, is white too.
    EXPECT_FLOAT_EQ(three[41], 0.5f);
    EXPECT_FLOAT_EQ(three[42], 1.0f);
    EXPECT_FLOAT_EQ(three[63], 1.0f);
}

TEST(ToonRamp, FewerThanTwoNuancesGiveThePlainLight) {
    // With one nuance the divisor n - 1 would be 0, so these counts give white throughout.
    for (int nuances : {-3, 0, 1}) {
        const std::vector<float> ramp = MakeToonRamp(nuances);
        ASSERT_EQ(ramp.size(), 128u);
        for (float grey : ramp) EXPECT_FLOAT_EQ(grey, 1.0f) << nuances;
    }
}

// A count from the game file may be any number: beyond one band per texel the ramp is that
// of one band per texel, made at once.
TEST(ToonRamp, MoreNuancesThanTexelsGiveOneBandPerTexel) {
    const std::vector<float> finest = MakeToonRamp(kMaxToonNuances);
    for (int x = 0; x < kMaxToonNuances; ++x) {
        EXPECT_FLOAT_EQ(finest[x], float(x) / float(kMaxToonNuances - 1)) << x;
    }
    for (int nuances : {kMaxToonNuances + 1, 1000000, INT32_MAX}) {
        EXPECT_EQ(MakeToonRamp(nuances), finest) << nuances;
    }
}

TEST(ModelScreenRect, TheBoxWithItsMarginOrTheAreaWhereItWouldLeaveIt) {
    struct TCase {
        const char* name;
        TProjectedBox box;
        TRect area;
        TRect expected;
    };
    // The margin is in pixels whatever the area's size: 25 left, right and below, 50 above.
    // Inside, x is 100 + 0.375 * 1024 - 25 = 459. Each axis falls back to the area's whole extent
    // on its own: drawn small, y would be 10 + 25 - 50 = -15, above the area's 10, so the full
    // height is taken, while x keeps 22 (from 22.5) and width 25 + 50.
    const TCase cases[] = {
        {"inside", {0.375f, 0.625f, 0.25f, 0.75f, 0.5f}, {100, 50, 1024, 1024},
         {100 + 384 - 25, 50 + 256 - 50, 256 + 50, 512 + 75}},
        {"the origin off centre", {0.375f, 0.625f, 0.25f, 0.75f, 0.25f}, {0, 0, 1024, 1024},
         {192 - 25, 206, 306, 587}},
        {"left of the area", {0.0f, 0.5f, 0.25f, 0.75f, 0.0f}, {0, 0, 1000, 1000},
         {0, 200, 1000, 575}},
        {"taller than the area", {0.375f, 0.625f, 0.0f, 1.0f, 0.5f}, {0, 0, 1000, 1000},
         {350, 0, 300, 1000}},
        {"the picture drawn small", {0.375f, 0.625f, 0.25f, 0.75f, 0.5f}, {10, 10, 100, 100},
         {22, 10, 75, 100}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GetModelScreenRect(c.box, c.area), c.expected) << c.name;
    }
}

TEST(GLExtensions, OnlyWholeNamesOfTheListCount) {
    // The refused names are the start of a listed name, a listed name with more after it, and the
    // end of one; a plain substring search would accept the first and the last.
    const char* list = "GL_EXT_framebuffer_object GL_EXT_framebuffer_sRGB GL_ARB_vertex_program";
    EXPECT_TRUE(HasGLExtension(list, "GL_EXT_framebuffer_object"));
    EXPECT_TRUE(HasGLExtension(list, "GL_ARB_vertex_program"));
    EXPECT_FALSE(HasGLExtension(list, "GL_EXT_framebuffer"));
    EXPECT_FALSE(HasGLExtension(list, "GL_ARB_vertex_program_2"));
    EXPECT_FALSE(HasGLExtension(list, "sRGB"));
    EXPECT_FALSE(HasGLExtension("", "GL_EXT_framebuffer_object"));
}

TEST(OutfitModelSettings, OutfitColoursAreRedGreenBlue) {
    // Red is the highest of the three bytes: 0xFF, 0x80 and 0x00 give 1, 128 / 255 and 0, with
    // alpha set to 1.
    const glm::vec4 c = OutfitColour(0xFF8000);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

}  // namespace
