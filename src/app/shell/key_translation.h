#pragma once

#include <cstdint>

// Games store SDL 1.2 key numbers and modifier bits; SDL2 reports other numbers for every
// key that is not plain ASCII. These translate SDL2's values into the stored ones.
namespace KeyTranslation {

// The SDL 1.2 key symbol of an SDL2 key code; 0 for keys SDL 1.2 did not have.
int ToLegacySymbol(int32_t sdl2Keycode);

// SDL 1.2 modifier bits (SDL2's are the same apart from scroll lock, which is dropped).
int ToLegacyModifiers(int sdl2Modifiers);

// The character SDL 1.2 reported for keys that SDL2 sends no text for: Return, Backspace,
// Tab, Escape, Delete and Ctrl with a letter; 0 when the key has none.
int SynthesizedCharacter(int32_t sdl2Keycode, int sdl2Modifiers);

}  // namespace KeyTranslation
