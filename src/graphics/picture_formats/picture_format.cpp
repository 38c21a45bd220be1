/*
 * Supplies the failing Write for formats that have no writer, and splits a picture's transparency
 * colour into key bytes, red in the lowest.
 */
#include "graphics/picture_formats/picture_format.h"

#include "graphics/pictures/picture_mem.h"

bool TPictureFormat::Write(const std::string&, const TPictureMEM&, int, int, int, bool) {
    return false;
}

TColorKey::TColorKey(const TPictureMEM& picture)
    : m_active(picture.GetTransparency() == eTransparencyColorKey),
      m_red(picture.GetTransparencyColor() & 0xFF),
      m_green((picture.GetTransparencyColor() >> 8) & 0xFF),
      m_blue((picture.GetTransparencyColor() >> 16) & 0xFF) {}
