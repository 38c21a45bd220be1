/*
 * Loads a picture to read the colour of one pixel, and registers that function as the XML reader's
 * pixel lookup.
 */
#include "graphics/pictures/picture_pixel_lookup.h"

#include "graphics/pictures/picture_io.h"
#include "model/xml/xml_file_reader.h"

std::optional<int32_t> PicturePixelColor(const std::string& path, int32_t x, int32_t y) {
    TSprite sprite;
    sprite.SetPath(path);
    sprite.SetTransparency(eTransparencyNone, 0);
    TPictureIO picture;
    // Checked here because GetPixelColor returns 0 outside the picture, which also means black.
    if (!picture.Load(sprite, TPictureIO::eLoadPixelsOnly) || !picture.ContainsPixel({x, y})) {
        return std::nullopt;
    }
    return picture.GetPixelColor({x, y}, 1.0f);
}

void InstallPicturePixelLookup() { TXMLFileReader::SetPixelLookup(PicturePixelColor); }
