/*
 * Checks that SDL 2 key codes, modifier bits and keys without text turn into the numbers that SDL
 * 1.2 used. The three functions are called on their own, without a window or an event queue, and 0
 * means that there is no number or character.
 */
#include "app/shell/key_translation.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Keys with an ASCII code keep it. Keypad, arrow, function and modifier keys have far larger codes
// in SDL 2 and need a number of their own, with the right modifier before the left one: 303 and
// 304 for shift.
TEST(KeyTranslationTest, SymbolsAreTheStoredOnes) {
    struct Case {
        SDL_Keycode sdl2;
        int legacy;
    } cases[] = {
        {SDLK_a, 'a'},          {SDLK_1, '1'},          {SDLK_SPACE, ' '},
        {SDLK_ESCAPE, 27},      {SDLK_RETURN, 13},      {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},          {SDLK_DELETE, 127},     {SDLK_KP_0, 256},
        {SDLK_KP_9, 265},       {SDLK_KP_PERIOD, 266},  {SDLK_KP_MINUS, 269},
        {SDLK_KP_PLUS, 270},    {SDLK_KP_ENTER, 271},   {SDLK_UP, 273},
        {SDLK_DOWN, 274},       {SDLK_RIGHT, 275},      {SDLK_LEFT, 276},
        {SDLK_INSERT, 277},     {SDLK_HOME, 278},       {SDLK_END, 279},
        {SDLK_PAGEUP, 280},     {SDLK_PAGEDOWN, 281},   {SDLK_F1, 282},
        {SDLK_F12, 293},        {SDLK_F15, 296},        {SDLK_NUMLOCKCLEAR, 300},
        {SDLK_RSHIFT, 303},     {SDLK_LSHIFT, 304},     {SDLK_RCTRL, 305},
        {SDLK_LCTRL, 306},      {SDLK_RALT, 307},       {SDLK_LALT, 308},
        {SDLK_PAUSE, 19},       {SDLK_PRINTSCREEN, 316}, {SDLK_AUDIONEXT, 0},
        // Letters and signs of Latin-1 keep their code, as SDL 1.2's world keys did: ä, ö,
        // ü, é, ß, §, the edges of the range, and the euro sign. Other letters had no key
        // number.
        {0xE4, 228},            {0xF6, 246},            {0xFC, 252},
        {0xE9, 233},            {0xDF, 223},            {0xA7, 167},
        {0xA0, 160},            {0xFF, 255},            {0x9F, 0},
        {0x100, 0},             {0x3B1, 0},             {0x20AC, 321},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyTranslation::ToLegacySymbol(c.sdl2), c.legacy) << SDL_GetKeyName(c.sdl2);
    }
}

TEST(KeyTranslationTest, ModifiersDropScrollLock) {
    EXPECT_EQ(KeyTranslation::ToLegacyModifiers(KMOD_LSHIFT | KMOD_SCROLL), 0x1);
    // Right control 0x80, num lock 0x1000 and caps lock 0x2000 pass unchanged and add up to
    // 0x3080.
    EXPECT_EQ(KeyTranslation::ToLegacyModifiers(KMOD_RCTRL | KMOD_NUM | KMOD_CAPS), 0x3080);
}

TEST(KeyTranslationTest, CharactersForKeysWithoutText) {
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_RETURN, 0), 13);
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_ESCAPE, 0), 27);
    // With either control key a letter gives its place in the alphabet, 3 for c and 26 for z.
    // Without control, c gives 0 here because its character comes with the text event.
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_c, KMOD_LCTRL), 3);
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_z, KMOD_RCTRL), 26);
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_c, 0), 0);
    EXPECT_EQ(KeyTranslation::SynthesizedCharacter(SDLK_F1, 0), 0);
}
