#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"

// What a test font is made of: the letters lie side by side in one row of the font picture
// from `firstX` on, in alphabet order, each `height` high.
struct TTestFont {
    std::string alphabet;
    std::vector<int> widths;
    int height = 10;
    int letterSpacing = 0;
    int lineSpacing = 0;
    int spaceWidth = 0;
    std::string kerning;
    bool autoLineBreak = false;
    int lineWidth = 0;
    std::string picture;
    int firstX = 0;

    std::vector<TRect> Letters() const {
        std::vector<TRect> letters;
        int x = firstX;
        for (int width : widths) {
            letters.push_back({x, 0, width, height});
            x += width;
        }
        return letters;
    }
};

// A Fonts object of a test game database.
inline TQuorvellanObject MakeFontObject(TGameTestDatabase& db, const TTestFont& font,
                                        const std::string& name = "Test") {
    TQuorvellanObject object = db.Create(eFonts, TQuorvellanObject(), -1);
    object.SetName(name);
    object.SetString(FontAlphabet, font.alphabet, eWriteQuiet);
    object.SetRects(FontLetters, font.Letters(), eWriteQuiet);
    object.SetInt(FontLetterSpacing, font.letterSpacing, eWriteQuiet);
    object.SetInt(VerticalLetterSpacing, font.lineSpacing, eWriteQuiet);
    object.SetInt(FontSpaceWidth, font.spaceWidth, eWriteQuiet);
    object.SetString(FontKerning, font.kerning, eWriteQuiet);
    object.SetBool(FontAutoLineBreak, font.autoLineBreak, eWriteQuiet);
    object.SetInt(FontLineWidth, font.lineWidth, eWriteQuiet);
    if (!font.picture.empty()) {
        TSprite sprite;
        sprite.SetPath(font.picture);
        object.SetSprite(FontSprite, sprite, eWriteQuiet);
    }
    return object;
}
