#pragma once

#include "graphics/picture_formats/picture_format.h"

// JPEG pictures through libjpeg, decompressed to red, green and blue. The file is read
// through a source of our own, so that a container entry is read like a plain file and
// the end of the data is an error, not a picture padded with grey.
class TPictureJPEG : public TPictureFormat {
public:
    TPictureJPEG() : TPictureFormat(eFormatJPEG) {}

    bool ReadHeader(TFile& file, int& width, int& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;
};
