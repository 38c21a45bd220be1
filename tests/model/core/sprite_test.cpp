/*
 * Checks how a sprite behaves as a value: which properties count for equality, what its setters,
 * copying and Reset keep, and how it is written as text. The tests start from the sprite of
 * MakeSprite or from a default one. Equality leaves out the scale and the shown size, so tests
 * about these read them back directly.
 */
#include "model/core/sprite.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TSprite MakeSprite() {
    TSprite sprite;
    sprite.SetName("door");
    sprite.SetPath("pictures/door.png");
    sprite.SetPosition({10, 20}, 100);
    sprite.SetTransparency(eTransparencyColorKey, 0xFF00FF);
    sprite.SetPause(40);
    return sprite;
}

}  // namespace

TEST(SpriteTest, EqualityComparesWhatIsStored) {
    struct Case {
        const char* what;
        std::function<void(TSprite&)> change;
        bool equal;
    } cases[] = {
        {"nothing", [](TSprite&) {}, true},
        {"colour in colour-key mode",
         [](TSprite& s) { s.SetTransparency(eTransparencyColorKey, 1); }, false},
        {"mode", [](TSprite& s) { s.SetTransparency(eTransparencyAlpha, 0); }, false},
        {"name case", [](TSprite& s) { s.SetName("Door"); }, false},
        {"pause", [](TSprite& s) { s.SetPause(41); }, false},
        {"mirrored", [](TSprite& s) { s.SetMirrored(true); }, false},
        {"position",
         [](TSprite& s) {
             // A scale of 0 keeps the present 100, so only x differs from the original.
             s.SetPosition({11, 20}, 0);
         },
         false},
        {"path spelled differently", [](TSprite& s) { s.SetPath("pictures/./DOOR.png"); }, true},
        {"other file", [](TSprite& s) { s.SetPath("pictures/window.png"); }, false},
        {"scale",
         [](TSprite& s) {
             s.SetPosition({10, 20}, 150);
         },
         true},
        {"alpha flag", [](TSprite& s) { s.SetHasAlpha(true); }, true},
        {"shown part", [](TSprite& s) { s.SetSize(30, 40); }, true},
    };
    for (const Case& c : cases) {
        TSprite changed = MakeSprite();
        c.change(changed);
        EXPECT_EQ(changed == MakeSprite(), c.equal) << c.what;
    }
}

TEST(SpriteTest, ColourCountsOnlyInColourKeyMode) {
    for (int mode : {eTransparencyNone, eTransparencyAlpha, eTransparencyColorKey}) {
        TSprite a = MakeSprite();
        TSprite b = MakeSprite();
        // The two colours have to be set in colour-key mode, since the other modes ignore the
        // colour argument. Changing the mode afterwards leaves a and b with different stored
        // colours.
        a.SetTransparency(eTransparencyColorKey, 0x0000FF);
        b.SetTransparency(eTransparencyColorKey, 0x00FF00);
        if (mode != eTransparencyColorKey) {
            a.SetTransparency(mode, 0);
            b.SetTransparency(mode, 0);
        }
        EXPECT_EQ(a == b, mode != eTransparencyColorKey) << mode;
    }
}

TEST(SpriteTest, TextFormNamesTheMode) {
    TSprite sprite = MakeSprite();
    EXPECT_EQ(sprite.ToString(),
              "{path='pictures/door.png',position={x=10,y=20},transparency=eTransparencyColorKey,"
              "transpcolor=16711935,pause=40}");
    // An unknown mode is printed as undefined. As it is not colour-key mode, the 0 does not
    // replace the stored colour 0xFF00FF, which is 16711935 in decimal.
    sprite.SetTransparency(7, 0);
    EXPECT_EQ(sprite.ToString(),
              "{path='pictures/door.png',position={x=10,y=20},transparency=eTransparencyUndefined,"
              "transpcolor=16711935,pause=40}");
    EXPECT_EQ(
        TSprite().ToString(),
        "{path='',position={x=0,y=0},transparency=eTransparencyUndefined,transpcolor=0,pause=-1}");
}

TEST(SpriteTest, SettersKeepWhatTheyMustNotChange) {
    TSprite sprite;
    sprite.SetTransparency(eTransparencyColorKey, 0x0000FF);
    sprite.SetTransparency(eTransparencyAlpha, 0x00FF00);
    EXPECT_EQ(sprite.GetTransparencyColor(), 0x0000FF);
    EXPECT_EQ(sprite.GetTransparency(), eTransparencyAlpha);

    sprite.SetPosition({1, 2}, 150);
    // Scales of 0 and below leave the 150 in place, but the position is still taken.
    sprite.SetPosition({3, 4}, 0);
    sprite.SetPosition({5, 6}, -5);
    EXPECT_EQ(sprite.GetScale(), 150);
    EXPECT_EQ(sprite.GetPosition(), (TPoint{5, 6}));
}

TEST(SpriteTest, ScaledSizeRoundsToNearest) {
    TSprite sprite;
    sprite.SetSize(101, 3);
    // 101 * 150 / 100 is 151.5 and 3 * 150 / 100 is 4.5. Halves go up to 152 and 5, where cutting
    // off would give 151 and 4.
    sprite.SetPosition({}, 150);
    EXPECT_EQ(sprite.GetScaledWidth(), 152);
    EXPECT_EQ(sprite.GetScaledHeight(), 5);
}

TEST(SpriteTest, CopyLeavesTheShownPartOut) {
    TSprite loaded = MakeSprite();
    loaded.SetSize(64, 32);
    TSprite copy(loaded);
    EXPECT_EQ(copy.GetWidth(), 0);
    EXPECT_EQ(copy.GetHeight(), 0);
    EXPECT_TRUE(copy == loaded);
    TSprite assigned;
    assigned.SetSize(8, 8);
    // Assignment keeps the size the target already had, 8 here, whereas a copy-constructed sprite
    // starts with 0.
    assigned = loaded;
    EXPECT_EQ(assigned.GetWidth(), 8);
}

TEST(SpriteTest, ResetKeepsTheShownPart) {
    TSprite sprite = MakeSprite();
    sprite.SetSize(5, 6);
    sprite.Reset();
    EXPECT_TRUE(sprite == TSprite());
    EXPECT_TRUE(sprite.IsEmpty());
    // The comparison with a default sprite says nothing about scale and size: Reset puts the scale
    // back to 100 but leaves the width at 5.
    EXPECT_EQ(sprite.GetScale(), 100);
    EXPECT_EQ(sprite.GetWidth(), 5);
}
