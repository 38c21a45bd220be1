#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mmedialib/sound_openal/ogg_links.h"
#include "mmedialib/sound_openal/sound_decoder.h"

class TSoundSource;

// An Ogg file of several links played one link after the other, each through the sample
// file library over its own part of the file. The sound has the first link's rate; a link
// of another rate is resampled to it, and each link is made stereo by its own channel count.
// A link that is no sound is passed over.
class TOggChainDecoder : public TSoundDecoder {
public:
    // Takes the source only when the first link opens as a sound.
    static std::unique_ptr<TSoundDecoder> Open(std::unique_ptr<TSoundSource>& source,
                                               std::vector<TOggLink> links);

    int GetSampleRate() const override { return m_rate; }
    bool IsSeekable() const override { return m_seekable; }
    size_t Read(int16_t* stereo, size_t frames) override;
    // The frame counts of the sound's rate, over the links one after the other.
    bool Seek(int64_t frame) override;

private:
    TOggChainDecoder(std::unique_ptr<TSoundSource> source, std::vector<TOggLink> links);

    // Makes the link the current one; false when it is no sound.
    bool OpenLink(size_t link);
    // Opens the first link from this one on that is a sound; false when none is left.
    bool OpenFrom(size_t link);

    std::unique_ptr<TSoundSource> m_source;
    std::vector<TOggLink> m_links;
    int m_rate = 0;
    bool m_seekable = false;
    size_t m_link = 0;
    // Reads through a window onto the source, so it is declared after it. Null once the
    // last link has ended.
    std::unique_ptr<TSoundDecoder> m_current;
    // The current link's length at the sound's rate.
    int64_t m_linkFrames = 0;
};
