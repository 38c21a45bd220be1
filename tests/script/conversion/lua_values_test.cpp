/*
 * Checks the functions that convert between Lua values and points, rects, sprites and lists of
 * them or of plain values. For reading, a Lua expression is evaluated, handed to a reader and the
 * host value compared as text, together with the reader's true or false. For writing, host values
 * are pushed as Lua tables and read back with the matching reader. The Text overloads are the
 * common form in which both tests compare values.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "script/conversion/lua_values.h"
#include "script/script_fixture.h"

namespace {

class LuaValuesTest : public testing::Test {
protected:
    // Evaluates the Lua expression onto the stack, calls read(index) and checks that the
    // reader left the stack as it was.
    template <typename Read>
    bool ReadExpression(const std::string& expression, Read read) {
        // The value goes through a global because a chunk's local could not be fetched from C++
        // afterwards.
        lua.Run("__test_value = " + expression);
        lua_getglobal(lua.L(), "__test_value");
        // The reader gets this absolute index, which stays right while it pushes values of its
        // own; -1 would then point at something else.
        int top = lua_gettop(lua.L());
        bool result = read(top);
        // Compared before the pop, so that a value the reader left behind shows up as a higher
        // top.
        EXPECT_EQ(lua_gettop(lua.L()), top) << expression;
        lua_pop(lua.L(), 1);
        return result;
    }

    TScriptFixture lua;
};

std::string Text(const TPoint& p) { return fmt::format("{},{}", p.x, p.y); }
std::string Text(const TRect& r) { return fmt::format("{},{},{},{}", r.x, r.y, r.width, r.height); }
std::string Text(const TSprite& s) {
    // Order: path, position, transparency, transparency color, pause. A sprite with nothing set
    // gives " 0,0 -1 0 -1", with a leading space for the empty path.
    return fmt::format("{} {} {} {} {}", s.GetPath(), Text(s.GetPosition()), s.GetTransparency(),
                       s.GetTransparencyColor(), s.GetPause());
}
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(float value) { return fmt::format("{}", value); }
std::string Text(const std::string& value) { return value; }
// The overloads for int32_t, float and std::string have to stand above this template, since
// argument-dependent lookup does not find them in this namespace.
template <typename T>
std::string Text(const std::vector<T>& list) {
    std::string text;
    for (const T& element : list) text += (text.empty() ? "" : "|") + Text(element);
    return text;
}

// The expected value counts for failed reads too: it holds what the reader had stored before it
// gave up.
struct TReadCase {
    const char* lua;
    bool read;
    std::string value;
};

// Reads each case into a fresh host value with the reader; its result and what it read.
template <typename T, typename Reader>
void ExpectReads(LuaValuesTest* test, Reader reader, const std::vector<TReadCase>& cases,
                 auto readExpression) {
    for (const TReadCase& row : cases) {
        // A new value for each row, so that fields a failed read leaves alone show their defaults
        // and not the previous row's.
        T value{};
        bool read = readExpression(row.lua, [&](int index) { return reader(test, index, value); });
        EXPECT_EQ(read, row.read) << row.lua;
        EXPECT_EQ(Text(value), row.value) << row.lua;
    }
}

TEST_F(LuaValuesTest, ReadersTruncateKeepWhatTheyReadAndStopAtTheFirstNil) {
    // ReadExpression is protected, so the free function ExpectReads cannot call it and gets this
    // lambda instead.
    auto run = [this](const std::string& expression, auto read) {
        return ReadExpression(expression, read);
    };
    lua_State* L = lua.L();
    // Fractions are cut toward zero: 1.9 becomes 1 and -1.9 becomes -1. With y missing the read
    // fails, yet x is already stored, hence "4,0".
    auto point = [L](auto*, int index, TPoint& value) { return LuaToPoint(L, index, value); };
    ExpectReads<TPoint>(this, point,
                        {{"{x = 1.9, y = -1.9}", true, "1,-1"},
                         {"{x = 1, y = 2, width = 3}", true, "1,2"},
                         {"{x = 4}", false, "4,0"},
                         {"{}", false, "0,0"},
                         {"7", false, "0,0"}},
                        run);
    auto rect = [L](auto*, int index, TRect& value) { return LuaToRect(L, index, value); };
    ExpectReads<TRect>(this, rect,
                       {{"{x = 1, y = 2, width = 3, height = 4}", true, "1,2,3,4"},
                        {"{x = 1, y = 2, width = 3}", false, "1,2,3,0"},
                        {"{}", false, "0,0,0,0"}},
                       run);
    // Only the path decides success. A position of {x = 3} is incomplete but still gives 3,0, and
    // a transparency or pause of the wrong type leaves the default. The number 12 is accepted as
    // the path "12".
    auto sprite = [L](auto*, int index, TSprite& value) { return LuaToSprite(L, index, value); };
    ExpectReads<TSprite>(
        this, sprite,
        {{"{path = 'a.png'}", true, "a.png 0,0 -1 0 -1"},
         {"{path = 'a.png', position = {x = 3}, transparency = 1, transpcolor = 255, pause = 9}",
          true, "a.png 3,0 1 255 9"},
         {"{path = 'a.png', transparency = 'x', pause = {}}", true, "a.png 0,0 -1 0 -1"},
         {"{path = 12}", true, "12 0,0 -1 0 -1"},
         // A path that is neither a string nor a number has no text.
         {"{path = true}", false, " 0,0 -1 0 -1"},
         {"{path = {}}", false, " 0,0 -1 0 -1"},
         {"{}", false, " 0,0 -1 0 -1"}},
        run);
    // A nil ends the list without an error, so the 4 behind it is not read. An element of the
    // wrong type, here the string '2', fails the read but keeps the elements before it.
    auto ints = [L](auto*, int i, std::vector<int32_t>& v) { return LuaToIntList(L, i, v); };
    ExpectReads<std::vector<int32_t>>(this, ints,
                                      {{"{1, 2, nil, 4}", true, "1|2"},
                                       {"{1, '2'}", false, "1"},
                                       {"{2.7, -2.7}", true, "2|-2"},
                                       {"{}", true, ""}},
                                      run);
    auto floats = [L](auto*, int i, std::vector<float>& v) { return LuaToFloatList(L, i, v); };
    ExpectReads<std::vector<float>>(this, floats, {{"{0.5, 2}", true, "0.5|2"}}, run);
    // Unlike a sprite's path, a number in a string list is refused.
    auto strings = [L](auto*, int i, std::vector<std::string>& v) {
        return LuaToStringList(L, i, v);
    };
    ExpectReads<std::vector<std::string>>(this, strings,
                                          {{"{'a', 'b'}", true, "a|b"}, {"{'a', 1}", false, "a"}},
                                          run);
    // DIVIDING_POINT is a global of the script state and reads as an ordinary point,
    // -10000,-10000. An incomplete element is not appended, even though its x could be read.
    auto points = [L](auto*, int i, std::vector<TPoint>& v) { return LuaToPointList(L, i, v); };
    ExpectReads<std::vector<TPoint>>(
        this, points,
        {{"{{x = 1, y = 2}, DIVIDING_POINT, {x = 3, y = 4}}", true, "1,2|-10000,-10000|3,4"},
         {"{{x = 1, y = 2}, {x = 3}}", false, "1,2"}},
        run);
    auto rects = [L](auto*, int i, std::vector<TRect>& v) { return LuaToRectList(L, i, v); };
    ExpectReads<std::vector<TRect>>(this, rects,
                                    {{"{{x = 1, y = 2, width = 3, height = 4}}", true, "1,2,3,4"},
                                     {"{{x = 1, y = 2}}", false, ""}},
                                    run);
    auto sprites = [L](auto*, int i, std::vector<TSprite>& v) {
        return LuaToSpriteList(L, i, v);
    };
    ExpectReads<std::vector<TSprite>>(this, sprites,
                                      {{"{{path = 'a'}, {path = 'b'}}", true,
                                        "a 0,0 -1 0 -1|b 0,0 -1 0 -1"},
                                       {"{{path = 'a'}, 'b'}", false, "a 0,0 -1 0 -1"}},
                                      run);
}

// Each writer leaves one table on top of the stack, where the reader finds it at -1. The tables
// pile up until the end, so the final pop has to match the number of writers called.
TEST_F(LuaValuesTest, WhatTheWritersPushTheReadersReadBack) {
    lua_State* L = lua.L();
    TSprite sprite;
    sprite.SetPath("pics/a.png");
    sprite.SetPosition(TPoint{5, 6}, 0);
    sprite.SetTransparency(eTransparencyColorKey, 0x00FF00);
    sprite.SetPause(120);
    SpriteListToLua(L, {sprite, sprite});
    std::vector<TSprite> sprites;
    EXPECT_TRUE(LuaToSpriteList(L, -1, sprites));
    // Both sides go through Text, so the setters' values are compared without being spelled out.
    EXPECT_EQ(Text(sprites), Text(std::vector<TSprite>{sprite, sprite}));
    RectListToLua(L, {TRect{1, 2, 3, 4}});
    std::vector<TRect> rects;
    EXPECT_TRUE(LuaToRectList(L, -1, rects));
    EXPECT_EQ(Text(rects), "1,2,3,4");
    PointListToLua(L, {TPoint{-1, 2}});
    std::vector<TPoint> points;
    EXPECT_TRUE(LuaToPointList(L, -1, points));
    EXPECT_EQ(Text(points), "-1,2");
    IntListToLua(L, {3, -4});
    std::vector<int32_t> ints;
    EXPECT_TRUE(LuaToIntList(L, -1, ints));
    EXPECT_EQ(Text(ints), "3|-4");
    // 0.25 is exact in binary, so the trip through Lua's number type cannot change its text.
    FloatListToLua(L, {0.25f});
    std::vector<float> floats;
    EXPECT_TRUE(LuaToFloatList(L, -1, floats));
    EXPECT_EQ(Text(floats), "0.25");
    // The second string is not ASCII: its bytes have to come back as they went in.
    StringListToLua(L, {"x", "ÿ"});
    std::vector<std::string> strings;
    EXPECT_TRUE(LuaToStringList(L, -1, strings));
    EXPECT_EQ(Text(strings), "x|ÿ");
    lua_pop(L, 6);
}

}  // namespace
