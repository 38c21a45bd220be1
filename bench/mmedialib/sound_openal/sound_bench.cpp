// The sound system against the bare libraries, all on a loopback device so the mix is
// rendered on the benchmark's own thread:
// - from PlaySound to the first sound in the mix, against opening the same bytes with
//   libsndfile and queueing one buffer by hand (ratio, and the limit of one device period
//   plus 10 ms);
// - decoding three minutes of Ogg Vorbis as a stream does, against libsndfile's own reads
//   with the same clipping of samples beyond full scale; both must give the same samples;
// - the share of one core that mixing 32 looping sounds takes.

#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "mmedialib/sound_fixtures.h"
#include "mmedialib/sound_openal/openal_output.h"
#include "mmedialib/sound_openal/sound_decoder.h"
#include "mmedialib/sound_openal/sound_openal.h"
#include "mmedialib/sound_openal/sound_source.h"
#include "model/files/memory_file.h"
#include "support/temp_directory.h"

namespace {

using namespace SoundFixtures;
using Clock = std::chrono::steady_clock;

// Frames rendered per step while waiting for the first sound. It sets the grain of that
// measurement: a sound that starts at frame 100 of the mix is noticed after the second step, with
// 128 frames rendered.
constexpr int kBlock = 64;
// Frames per read, on our side and the bare one alike. Buffers for it hold kChunk * 2 samples,
// because the sounds are stereo.
constexpr size_t kChunk = 4096;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A read position over bytes owned elsewhere. The string and this struct must both outlive the
// SNDFILE opened on them, and a new struct for each open makes reading start at 0.
struct TBytes {
    const std::string* data;
    sf_count_t position = 0;
};

sf_count_t BytesLength(void* user) { return sf_count_t(static_cast<TBytes*>(user)->data->size()); }
// SEEK_SET falls through to a base of 0. The position is not held to the size: past the end,
// BytesRead finds a count of zero or less and reports the end of the file.
sf_count_t BytesSeek(sf_count_t offset, int whence, void* user) {
    TBytes& bytes = *static_cast<TBytes*>(user);
    sf_count_t base = whence == SEEK_CUR ? bytes.position
                      : whence == SEEK_END ? sf_count_t(bytes.data->size())
                                           : 0;
    bytes.position = base + offset;
    return bytes.position;
}
sf_count_t BytesRead(void* out, sf_count_t n, void* user) {
    TBytes& bytes = *static_cast<TBytes*>(user);
    sf_count_t count = std::min<sf_count_t>(n, sf_count_t(bytes.data->size()) - bytes.position);
    if (count <= 0) return 0;
    std::memcpy(out, bytes.data->data() + bytes.position, size_t(count));
    bytes.position += count;
    return count;
}
// The table needs a write entry, but the files here are opened with SFM_READ.
sf_count_t BytesWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t BytesTell(void* user) { return static_cast<TBytes*>(user)->position; }
// The entries must stay in the order of SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
// The table is not const because sf_open_virtual takes a pointer to a mutable one.
SF_VIRTUAL_IO kBytesIo = {BytesLength, BytesSeek, BytesRead, BytesWrite, BytesTell};

class TFiles {
public:
    TFiles() {
        WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(kRate, {8000, 8000}), 2);
        WriteSoundFile(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, Tone(kRate, {8000, 8000}), 2);
        // The last argument of Tone runs from 200 for the first loop to 510 for the last, so the
        // 32 files differ.
        for (int i = 0; i < 32; ++i) {
            loops.push_back(m_directory.File("loop" + std::to_string(i) + ".wav"));
            WriteSoundFile(loops.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                           Tone(kRate / 2, {3000, 3000}, 200.0 + 10 * i), 2);
        }
    }

    // Three minutes of music, made at first use only.
    const std::string& LongOgg() {
        // Empty means not made yet. Callers should ask for the music before their timed loop,
        // since the first call also encodes it.
        if (m_longOgg.empty()) {
            std::string path = m_directory.File("music.ogg");
            std::vector<int16_t> tone = Tone(kRate * 180, {8000, 6000}, 220.0);
            // Adds 0 to 999 to every seventh sample, so the music is less regular than a plain
            // tone: index 7 gets 7, index 1001 gets 1. Seven is odd, so even and odd indices are
            // touched in turn.
            for (size_t i = 0; i < tone.size(); i += 7) tone[i] = int16_t(tone[i] + (i % 1000));
            WriteSoundFile(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone, 2);
            m_longOgg = ReadBytes(path);
        }
        return m_longOgg;
    }

private:
    // Must stay declared above wav and ogg: members are initialised in order of declaration, and
    // both of those call m_directory.File.
    TTempDirectory m_directory;
    std::string m_longOgg;

public:
    const std::string wav = m_directory.File("tone.wav");
    const std::string ogg = m_directory.File("tone.ogg");
    std::vector<std::string> loops;
};

TFiles& Files() {
    static TFiles files;
    return files;
}

bool Heard(const std::vector<int16_t>& block) { return FirstSound(block) >= 0; }

// A benchmark whose work failed must not report a time.
void Require(bool done, const char* what) {
    // This is a function and not a macro like assert, so work done inside its argument, such as a
    // call of PlaySound, runs in every build. A failure ends the whole process, and with it the
    // benchmarks still to come.
    if (done) return;
    std::fprintf(stderr, "sound benchmark failed: %s\n", what);
    std::abort();
}

// Renders until the output is no longer silent; a second of silence is a failure.
void RenderUntilHeard(TOpenALOutput& output, std::vector<int16_t>& block) {
    // The block must hold kBlock * 2 samples. The limit counts rendered frames, not time on the
    // clock: a loopback device renders as fast as it is asked to.
    for (int rendered = 0; rendered < kRate; rendered += kBlock) {
        output.Render(block.data(), kBlock);
        if (Heard(block)) return;
    }
    Require(false, "nothing was heard");
}

double OursToFirstSound(TSoundOpenAL& sound, const std::string& path) {
    // Allocated before the clock starts, so that the allocation is not counted; the bare side does
    // the same.
    std::vector<int16_t> block(kBlock * 2);
    auto start = Clock::now();
    Require(sound.PlaySound(path, 100, 0, false, eSoundEffect, false), "PlaySound");
    // The device mixes what PlaySound queued; the rest of the stream is the feeder's,
    // on its own thread.
    RenderUntilHeard(*sound.GetOutput(), block);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The al calls name no device and act on the current context, so that context must belong to
// `output`, or the sound would never reach the blocks rendered here. The bytes must be a stereo
// sound, as `samples` has room for two channels.
double BareToFirstSound(TOpenALOutput& output, const std::string& bytes) {
    std::vector<int16_t> block(kBlock * 2);
    std::vector<int16_t> samples(kChunk * 2);
    ALuint source = 0, buffer = 0;
    auto start = Clock::now();
    TBytes user{&bytes};
    // libsndfile wants the format field zero when it opens a file for reading, hence the braces.
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&kBytesIo, SFM_READ, &info, &user);
    Require(file != nullptr, "libsndfile opens the sound");
    sf_count_t frames = sf_readf_short(file, samples.data(), sf_count_t(kChunk));
    Require(frames > 0, "libsndfile reads the sound");
    alGenSources(1, &source);
    alGenBuffers(1, &buffer);
    // A stereo frame of 16-bit samples is 4 bytes, so a full chunk of 4096 frames is 16384 bytes.
    // This one buffer is all that is queued.
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), ALsizei(frames * 4), info.samplerate);
    alSourceQueueBuffers(source, 1, &buffer);
    alSourcePlay(source);
    RenderUntilHeard(output, block);
    // The clock stops before the clean-up, as our side's ReleaseAll is not timed either.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sf_close(file);
    // The order matters: OpenAL refuses to delete a buffer still queued on a source, so the source
    // goes first.
    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    return seconds;
}

// Both sides play in turn through the same output, so the device and its settings are equal for
// them. Our side is given the path, so any reading of the file it does is timed, while the bare
// side gets bytes read beforehand.
void MeasureFirstSound(benchmark::State& state, const std::string& path) {
    TSoundOpenAL sound(TOpenALOutput::OpenLoopback(kRate));
    TOpenALOutput& output = *sound.GetOutput();
    std::string bytes = ReadBytes(path);
    std::vector<int16_t> flush(4096 * 2);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        ours += OursToFirstSound(sound, path);
        sound.ReleaseAll();
        // Renders what may remain of the last sound into a buffer nobody looks at. A leftover in
        // the mix would be taken for the other side's first sound and end its wait too early.
        sound.Render(flush.data(), 4096);
        bare += BareToFirstSound(output, bytes);
        sound.Render(flush.data(), 4096);
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    // A quotient of totals, so it needs no averaging over the iterations, unlike the two times
    // above.
    state.counters["ratio"] = ours / bare;
    // One period in milliseconds plus 10: a period of kRate / 100 frames gives 10 + 10 = 20.
    state.counters["limit_ms"] = 1000.0 * output.GetPeriodFrames() / kRate + 10.0;
}

void BM_FirstSoundOfWavAgainstBareLibraries(benchmark::State& state) {
    MeasureFirstSound(state, Files().wav);
}
void BM_FirstSoundOfOggAgainstBareLibraries(benchmark::State& state) {
    MeasureFirstSound(state, Files().ogg);
}

// What a decode gave: its frames and the sum of its samples.
struct TDecoded {
    size_t frames = 0;
    int64_t sum = 0;

    // `count` is in samples, two per frame. A sum does not depend on how the samples were split
    // into chunks, so decoders that return chunks of different lengths can still be compared.
    void Add(const int16_t* samples, size_t count) {
        for (size_t i = 0; i < count; ++i) sum += samples[i];
    }
    bool operator==(const TDecoded&) const = default;
};

// The copy into the memory file and the summing fall within the timed span. Read gives frames, and
// 0 ends the loop.
TDecoded OursDecode(const std::string& bytes) {
    auto memory = std::make_unique<TMemoryFile>();
    memory->Allocate(bytes.size());
    std::memcpy(memory->GetData(), bytes.data(), bytes.size());
    auto decoder = OpenSoundDecoder(std::make_unique<TMemorySoundSource>(std::move(memory)),
                                    eAudioOggVorbis);
    Require(decoder != nullptr, "the decoder opens the music");
    std::vector<int16_t> chunk(kChunk * 2);
    TDecoded decoded;
    while (size_t got = decoder->Read(chunk.data(), kChunk)) {
        decoded.frames += got;
        decoded.Add(chunk.data(), got * 2);
    }
    return decoded;
}

TDecoded BareDecode(const std::string& bytes) {
    TBytes user{&bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&kBytesIo, SFM_READ, &info, &user);
    Require(file != nullptr && info.channels == 2, "libsndfile opens the stereo music");
    // Vorbis decodes to floats: those beyond full scale are clipped, as the decoder does.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<int16_t> chunk(kChunk * 2);
    TDecoded decoded;
    while (sf_count_t got = sf_readf_short(file, chunk.data(), sf_count_t(kChunk))) {
        decoded.frames += size_t(got);
        decoded.Add(chunk.data(), size_t(got) * 2);
    }
    sf_close(file);
    return decoded;
}

template <typename Decode>
double Seconds(Decode decode, const std::string& bytes, TDecoded& decoded) {
    auto start = Clock::now();
    decoded = decode(bytes);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DecodeThreeMinutesOfOggAgainstBareLibsndfile(benchmark::State& state) {
    const std::string& bytes = Files().LongOgg();
    double ours = 0, bare = 0;
    for (auto _ : state) {
        TDecoded bareDecoded, oursDecoded;
        bare += Seconds(BareDecode, bytes, bareDecoded);
        ours += Seconds(OursDecode, bytes, oursDecoded);
        // Checked outside both timed spans. Two decodes that gave nothing would compare equal, so
        // the frame count must be above zero as well.
        Require(bareDecoded.frames > 0 && oursDecoded == bareDecoded,
                "both decode the whole music to the same samples");
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / bare;
}

// One second of mix per iteration; half the sounds stream, half are kept decoded.
void BM_Mix32LoopingSounds(benchmark::State& state) {
    TSoundOpenAL sound(TOpenALOutput::OpenLoopback(kRate));
    for (size_t i = 0; i < Files().loops.size(); ++i) {
        // The third argument cycles through -80, -40, 0, 40 and 80; loop 7 gets 0. Odd loops are
        // kept decoded and even ones stream.
        Require(sound.PlaySound(Files().loops[i], 50, int(i % 5) * 40 - 80, true,
                                i % 2 ? eSoundKept : eSoundEffect, false),
                "PlaySound of a looping sound");
    }
    std::vector<int16_t> mix(size_t(kRate) * 2);
    double cpu = 0;
    for (auto _ : state) {
        // On POSIX systems std::clock counts the CPU time of all the process's threads, so work
        // done on the feeder's thread during Render is included.
        std::clock_t start = std::clock();
        sound.Render(mix.data(), kRate);
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        Require(Heard(mix), "the loops are heard");
    }
    // An iteration renders one second of sound, so its CPU seconds are the share of a core: 0.03 s
    // is reported as 3.
    state.counters["core_percent"] =
        benchmark::Counter(cpu * 100, benchmark::Counter::kAvgIterations);
}

// These run without manual time, so the time column covers both sides and the flushing between
// them; the counters hold the comparison.
BENCHMARK(BM_FirstSoundOfWavAgainstBareLibraries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfOggAgainstBareLibraries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeThreeMinutesOfOggAgainstBareLibsndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32LoopingSounds)->Unit(benchmark::kMillisecond);

}  // namespace
