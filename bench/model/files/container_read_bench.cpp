// Reading a compressed, enciphered container entry (the way the game's XML is read: open the
// entry's window, read it, decipher, inflate) against zlib inflating the entry's own stored
// bytes, already read and deciphered, from memory into ready storage. Each iteration runs
// both, and the entry read must be the text that was stored. The entry benchmark reports its
// time as a multiple of the bare inflation.
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "model/files/composed_file.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "support/bench_check.h"
#include "support/temp_directory.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr const char* kEntry = "game.xml#v#-01#00000#";

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

// Reads the entry as the game does: its window, deciphered and inflated.
bool ReadEntry(const TComposedFile& container, TMemoryBuffer& buffer) {
    TFile file;
    if (!container.OpenEntry(file, kEntry, 0))
        return false;
    file.ReadToBuffer(buffer, 0);
    return buffer.XorWithKey(file.GetKey()) &&
           buffer.Deompress(size_t(file.GetUncompressedSize()));
}

// An XML-like text of about 8 MiB in a container as its only entry, flags 1 and 2.
class TEntryFixture {
public:
    TEntryFixture() {
        for (int i = 0; m_text.size() < (8u << 20); ++i) {
            m_text += "\t<Object id=\"" + std::to_string(i) + "\" name=\"Object " +
                      std::to_string(i * 7919 % 10007) + "\" visible=\"1\"/>\r\n";
        }
        TMemoryBuffer source;
        source.AppendUtf8(m_text);
        m_container.Setup(-1, eContainerMain, true);
        std::string virtualPath;
        m_container.AddMemoryBuffer(source, "game.xml", eEntryCompressed | eEntryEnciphered,
                                    virtualPath);
        m_container.Write(m_directory.File("game.qvg"), kGameKeyString);
        m_container.Init(m_directory.File("game.qvg"), kGameKeyString, -1);

        // The zlib stream the entry stores, as it is once read and deciphered.
        TFile file;
        if (!m_container.OpenEntry(file, kEntry, 0))
            return;
        TMemoryBuffer stored;
        file.ReadToBuffer(stored, 0);
        stored.XorWithKey(file.GetKey());
        m_compressed.assign(stored.GetData(), stored.GetData() + stored.GetSize());
    }

    const TComposedFile& Container() const { return m_container; }
    size_t TextSize() const { return m_text.size(); }
    bool Holds(const TMemoryBuffer& buffer) const {
        return buffer.GetSize() == m_text.size() &&
               std::memcmp(buffer.GetData(), m_text.data(), m_text.size()) == 0;
    }
    bool Holds(const std::vector<uint8_t>& bytes, uLongf size) const {
        return size == m_text.size() && std::memcmp(bytes.data(), m_text.data(), size) == 0;
    }

    // The bare library: inflating the entry's stored stream from memory into ready storage.
    uLongf Inflate(std::vector<uint8_t>& target) const {
        uLongf size = target.size();
        if (uncompress(target.data(), &size, m_compressed.data(), m_compressed.size()) != Z_OK)
            return 0;
        return size;
    }

private:
    TTempDirectory m_directory;
    TComposedFile m_container;
    std::string m_text;
    std::vector<uint8_t> m_compressed;
};

const TEntryFixture& Fixture() {
    static TEntryFixture fixture;
    return fixture;
}

void BM_ReadCompressedEncipheredEntry(benchmark::State& state) {
    const TEntryFixture& fixture = Fixture();
    std::vector<uint8_t> target(fixture.TextSize());
    double inflation = 0.0;
    double reading = 0.0;
    for (auto _ : state) {
        TClockType::time_point start = TClockType::now();
        const uLongf inflated = fixture.Inflate(target);
        inflation += Seconds(start);
        TMemoryBuffer buffer;
        start = TClockType::now();
        const bool read = ReadEntry(fixture.Container(), buffer);
        reading += Seconds(start);
        if (!BenchCheck(state, fixture.Holds(target, inflated), "zlib did not inflate the text") ||
            !BenchCheck(state, read && fixture.Holds(buffer),
                        "the entry read is not the text stored")) {
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.TextSize()));
    state.counters["x_zlib_inflate"] = inflation > 0.0 ? reading / inflation : 0.0;
}
BENCHMARK(BM_ReadCompressedEncipheredEntry)->Unit(benchmark::kMillisecond);

}  // namespace
