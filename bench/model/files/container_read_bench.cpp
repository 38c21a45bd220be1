// Reading a compressed, enciphered container entry (the way the game's XML is read: open the
// entry's window, read it, decipher, inflate) against zlib inflating the same bytes from
// memory. The entry benchmark reports its time as a multiple of the bare inflation.
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "model/files/composed_file.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "support/temp_directory.h"

namespace {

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

        uLongf size = compressBound(m_text.size());
        m_compressed.resize(size);
        compress2(m_compressed.data(), &size, reinterpret_cast<const Bytef*>(m_text.data()),
                  m_text.size(), Z_DEFAULT_COMPRESSION);
        m_compressed.resize(size);
    }

    const TComposedFile& Container() const { return m_container; }
    size_t TextSize() const { return m_text.size(); }

    // The bare library: inflating the same zlib stream from memory into ready storage.
    void Inflate(std::vector<uint8_t>& target) const {
        uLongf size = target.size();
        uncompress(target.data(), &size, m_compressed.data(), m_compressed.size());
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

void ReadEntry(const TEntryFixture& fixture) {
    TFile file;
    fixture.Container().OpenEntry(file, "game.xml#v#-01#00000#", 0);
    TMemoryBuffer buffer;
    file.ReadToBuffer(buffer, 0);
    buffer.XorWithKey(file.GetKey());
    buffer.Deompress(size_t(file.GetUncompressedSize()));
    benchmark::DoNotOptimize(buffer.GetData());
}

double SecondsPerInflation(const TEntryFixture& fixture) {
    std::vector<uint8_t> target(fixture.TextSize());
    const int rounds = 10;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fixture.Inflate(target);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           rounds;
}

void BM_ReadCompressedEncipheredEntry(benchmark::State& state) {
    const TEntryFixture& fixture = Fixture();
    double inflation = SecondsPerInflation(fixture);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) ReadEntry(fixture);
    double perRead =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.TextSize()));
    state.counters["x_zlib_inflate"] = perRead / inflation;
}
BENCHMARK(BM_ReadCompressedEncipheredEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateSameBytes(benchmark::State& state) {
    const TEntryFixture& fixture = Fixture();
    std::vector<uint8_t> target(fixture.TextSize());
    for (auto _ : state) {
        fixture.Inflate(target);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.TextSize()));
}
BENCHMARK(BM_ZlibInflateSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
