/*
 * Translates a key event in three independent parts: the symbol, the modifier bits and, for keys
 * without text, the character. Symbols in the ASCII and Latin-1 ranges pass through unchanged, and
 * the others are looked up in a table built on first use. A symbol or character without a match
 * comes back as 0.
 */
#include "app/shell/key_translation.h"

#include <SDL.h>

#include <unordered_map>

namespace KeyTranslation {

namespace {

// SDL 1.2 numbers of the keys beyond ASCII. The keys of Latin-1 letters and signs (ä, ß, §,
// ...) were the "world" keys 160 to 255, numbered by their Latin-1 code; SDL2 numbers them
// by their code point, which is the same.
constexpr int32_t kFirstWorldKey = 160;
constexpr int32_t kLastWorldKey = 255;
// SDL2 has no name for the euro key: its code is the sign's code point.
constexpr int32_t kSdl2EuroSign = 0x20AC;

// Entries without a number count on from the one before, so kKeypadDivide is 267 and kEuro 321.
// Games store these numbers: an entry inserted within a run would shift those behind it.
enum : int {
    // The digits 1 to 9 are written as kKeypad0 plus the digit, 257 to 265, which is why the
    // period follows at 266.
    kKeypad0 = 256,
    kKeypadPeriod = 266,
    kKeypadDivide,
    kKeypadMultiply,
    kKeypadMinus,
    kKeypadPlus,
    kKeypadEnter,
    kKeypadEquals,
    kUp = 273,
    kDown,
    kRight,
    kLeft,
    kInsert,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    // F2 to F15 are written as kF1 + 1 to kF1 + 14, which takes up 283 to 296.
    kF1 = 282,
    kNumLock = 300,
    kCapsLock,
    kScrollLock,
    kRightShift,
    kLeftShift,
    kRightCtrl,
    kLeftCtrl,
    kRightAlt,
    kLeftAlt,
    kRightMeta,
    kLeftMeta,
    kLeftSuper,
    kRightSuper,
    kMode,
    kCompose,
    kHelp,
    kPrint,
    kSysReq,
    kBreak,
    kMenu,
    kPower,
    kEuro,
    kUndo,
};

// Pause and Clear map to 19 and 12, inside the ASCII range, although SDL2 numbers them outside it.
// The GUI keys get the super numbers, not the meta ones.
const std::unordered_map<int32_t, int>& SpecialKeys() {
    static const std::unordered_map<int32_t, int> keys = {
        {SDLK_KP_0, kKeypad0},         {SDLK_KP_1, kKeypad0 + 1},
        {SDLK_KP_2, kKeypad0 + 2},     {SDLK_KP_3, kKeypad0 + 3},
        {SDLK_KP_4, kKeypad0 + 4},     {SDLK_KP_5, kKeypad0 + 5},
        {SDLK_KP_6, kKeypad0 + 6},     {SDLK_KP_7, kKeypad0 + 7},
        {SDLK_KP_8, kKeypad0 + 8},     {SDLK_KP_9, kKeypad0 + 9},
        {SDLK_KP_PERIOD, kKeypadPeriod}, {SDLK_KP_DIVIDE, kKeypadDivide},
        {SDLK_KP_MULTIPLY, kKeypadMultiply}, {SDLK_KP_MINUS, kKeypadMinus},
        {SDLK_KP_PLUS, kKeypadPlus},   {SDLK_KP_ENTER, kKeypadEnter},
        {SDLK_KP_EQUALS, kKeypadEquals}, {SDLK_UP, kUp},
        {SDLK_DOWN, kDown},            {SDLK_RIGHT, kRight},
        {SDLK_LEFT, kLeft},            {SDLK_INSERT, kInsert},
        {SDLK_HOME, kHome},            {SDLK_END, kEnd},
        {SDLK_PAGEUP, kPageUp},        {SDLK_PAGEDOWN, kPageDown},
        {SDLK_F1, kF1},                {SDLK_F2, kF1 + 1},
        {SDLK_F3, kF1 + 2},            {SDLK_F4, kF1 + 3},
        {SDLK_F5, kF1 + 4},            {SDLK_F6, kF1 + 5},
        {SDLK_F7, kF1 + 6},            {SDLK_F8, kF1 + 7},
        {SDLK_F9, kF1 + 8},            {SDLK_F10, kF1 + 9},
        {SDLK_F11, kF1 + 10},          {SDLK_F12, kF1 + 11},
        {SDLK_F13, kF1 + 12},          {SDLK_F14, kF1 + 13},
        {SDLK_F15, kF1 + 14},          {SDLK_NUMLOCKCLEAR, kNumLock},
        {SDLK_CAPSLOCK, kCapsLock},    {SDLK_SCROLLLOCK, kScrollLock},
        {SDLK_RSHIFT, kRightShift},    {SDLK_LSHIFT, kLeftShift},
        {SDLK_RCTRL, kRightCtrl},      {SDLK_LCTRL, kLeftCtrl},
        {SDLK_RALT, kRightAlt},        {SDLK_LALT, kLeftAlt},
        {SDLK_RGUI, kRightSuper},      {SDLK_LGUI, kLeftSuper},
        {SDLK_MODE, kMode},            {SDLK_APPLICATION, kCompose},
        {SDLK_HELP, kHelp},            {SDLK_PRINTSCREEN, kPrint},
        {SDLK_SYSREQ, kSysReq},        {SDLK_PAUSE, 19},
        {SDLK_MENU, kMenu},            {SDLK_POWER, kPower},
        {SDLK_UNDO, kUndo},            {SDLK_CLEAR, 12},
        {kSdl2EuroSign, kEuro},
    };
    return keys;
}

}  // namespace

int ToLegacySymbol(int32_t keycode) {
    // SDL2 keeps the ASCII numbers for the keys that have one, Delete included.
    if (keycode >= 0 && keycode < 128) return keycode;
    // Codes 128 to 159 lie in neither range and are not in the table, so they give 0.
    if (keycode >= kFirstWorldKey && keycode <= kLastWorldKey) return keycode;
    auto it = SpecialKeys().find(keycode);
    return it == SpecialKeys().end() ? 0 : it->second;
}

// Cuts off everything above the low 16 bits as well; the remaining bits keep their places.
int ToLegacyModifiers(int modifiers) { return modifiers & ~KMOD_SCROLL & 0xFFFF; }

int SynthesizedCharacter(int32_t keycode, int modifiers) {
    // KMOD_CTRL covers both Ctrl keys. Ctrl with C gives 99 - 97 + 1 = 3. SDL2 reports letter keys
    // by their lower-case code even with Shift held, so the range needs no capitals.
    if ((modifiers & KMOD_CTRL) && keycode >= 'a' && keycode <= 'z') return keycode - 'a' + 1;
    switch (keycode) {
        // Both Enter keys give the same character; their symbols, 13 and 271, tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_ESCAPE: return 27;
        case SDLK_DELETE: return 127;
        default: return 0;
    }
}

}  // namespace KeyTranslation
