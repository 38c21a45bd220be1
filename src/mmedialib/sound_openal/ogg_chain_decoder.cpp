/*
 * Plays the links of an Ogg file as one continuous sound by holding a decoder for one link at a
 * time. OpenLink builds that decoder over a window of the shared source and adds a resampler where
 * the rate differs from the first link's. Read moves on to the next usable link when the current
 * one runs out, while Seek walks the links from the first to find the one that holds the frame.
 */
#include "mmedialib/sound_openal/ogg_chain_decoder.h"

#include <algorithm>
#include <limits>

#include "mmedialib/sound_openal/resampled_decoder.h"
#include "mmedialib/sound_openal/sndfile_decoder.h"
#include "mmedialib/sound_openal/sound_source.h"

std::unique_ptr<TSoundDecoder> TOggChainDecoder::Open(std::unique_ptr<TSoundSource>& source,
                                                      std::vector<TOggLink> links) {
    if (links.empty()) return nullptr;
    std::unique_ptr<TOggChainDecoder> chain(
        new TOggChainDecoder(std::move(source), std::move(links)));
    if (chain->OpenLink(0)) {
        chain->m_seekable = chain->m_current->IsSeekable();
        return chain;
    }
    // The failed OpenLink left no decoder on the source, so it can go back to the caller, rewound
    // for another decoder to try.
    source = std::move(chain->m_source);
    source->Seek(0);
    return nullptr;
}

TOggChainDecoder::TOggChainDecoder(std::unique_ptr<TSoundSource> source,
                                   std::vector<TOggLink> links)
    : m_source(std::move(source)), m_links(std::move(links)) {}

bool TOggChainDecoder::OpenLink(size_t link) {
    m_current.reset();
    const TOggLink& range = m_links[link];
    std::unique_ptr<TSoundSource> window =
        std::make_unique<TWindowSoundSource>(*m_source, range.start, range.size);
    std::unique_ptr<TSndFileDecoder> decoder = TSndFileDecoder::Open(window);
    if (!decoder) return false;
    const int linkRate = decoder->GetSampleRate();
    if (link == 0) m_rate = linkRate;
    // Frame counts beyond this are no sound's; the bound keeps the product below in range.
    constexpr int64_t kMostFrames = std::numeric_limits<int64_t>::max() / kMaxSampleRate;
    // The length is converted to the sound's rate: 96000 frames at 48000 Hz count as 88200 when
    // the first link has 44100 Hz.
    m_linkFrames = std::clamp<int64_t>(decoder->GetFrames(), 0, kMostFrames) * m_rate / linkRate;
    m_link = link;
    if (linkRate == m_rate) {
        m_current = std::move(decoder);
    } else {
        m_current = std::make_unique<TResampledDecoder>(std::move(decoder), m_rate);
    }
    return true;
}

bool TOggChainDecoder::OpenFrom(size_t link) {
    for (; link < m_links.size(); ++link) {
        if (OpenLink(link)) return true;
    }
    return false;
}

size_t TOggChainDecoder::Read(int16_t* stereo, size_t frames) {
    size_t done = 0;
    while (done < frames && m_current) {
        const size_t got = m_current->Read(stereo + done * 2, frames - done);
        done += got;
        // A read of no frames means the link has ended. With no usable link left the decoder is
        // dropped, and later reads give 0 until a Seek opens a link again.
        if (got == 0 && !OpenFrom(m_link + 1)) m_current.reset();
    }
    return done;
}

bool TOggChainDecoder::Seek(int64_t frame) {
    if (frame < 0) return false;
    int64_t start = 0;
    for (size_t link = 0; link < m_links.size(); ++link) {
        if (!OpenLink(link)) continue;
        // A link's start is always in it, even when its length is not known.
        if (frame < start + m_linkFrames || frame == start || link + 1 == m_links.size()) {
            // With links of 1000 and 500 frames, frame 1200 becomes frame 200 of the second. A
            // frame past the end also goes to the last link, whose decoder decides the result.
            return m_current->Seek(frame - start);
        }
        start += m_linkFrames;
    }
    return false;
}
