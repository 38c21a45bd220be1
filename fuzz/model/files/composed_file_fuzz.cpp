// A container file as the player finds it on disk: opened with each of the format's keys
// (only the right one deciphers "HDR"; the empty key reads a clear index, which lets the
// fuzzer reach the records directly), then every entry read the ways the player reads it.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/path.h"
#include "model/files/cipher.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/memory_file.h"
#include "model/files/temp_files.h"
#include "model/files/virtual_path.h"
#include "support/fuzz_support.h"

namespace {

constexpr std::string_view kKeys[] = {kGameKeyString, kSaveGameKeyString, ""};

// Deciphers and inflates the stored bytes by the entry's flags, as the readers of entries do.
void DecodeEntry(const TComposedFile& container, int index) {
    TFile file;
    Fuzz::Check(container.OpenEntry(file, "entry.bin", index), "an indexed entry opens");
    TMemoryBuffer buffer;
    size_t length = size_t(file.GetLength());
    Fuzz::Check(file.ReadToBuffer(buffer, 0) == length, "the whole window is read");
    Fuzz::Check(file.Eof(), "the window ends after its bytes");
    if (file.IsEnciphered()) {
        buffer.XorWithKey(file.GetKey());
    } else if (file.GetEntryFlags() & eEntryHeaderEnciphered) {
        TCipher(file.GetKey()).ApplyToHeader(buffer.GetData(), buffer.GetSize(), 0);
    }
    if (file.IsCompressed()) buffer.Deompress(size_t(file.GetUncompressedSize()));

    // Positions stay inside the window whatever is asked for.
    file.Seek(-5, 0);
    Fuzz::Check(uint64_t(file.Tell()) == container.GetEntries()[size_t(index)].offset, "seek before");
    file.Seek(int64_t(length) + 9, 1);
    uint32_t value = 0;
    Fuzz::Check(!file.ReadU32BE(value), "no read past the window");
}

void ReadEntries(const TComposedFile& container, size_t fileSize) {
    // One memory file for all entries: a shorter entry after a longer one must not keep the
    // longer one's size.
    TMemoryFile memoryFile;
    for (int i = 0; i < container.GetEntryCount(); ++i) {
        const TComposedFileEntry& entry = container.GetEntries()[size_t(i)];
        Fuzz::Check(entry.offset + entry.storedSize <= fileSize, "entries lie inside the file");
        bool read = container.ReadEntry(memoryFile, "entry.bin", i);
        Fuzz::Check(read == (entry.storedSize <= TMemoryFile::kMaxSize), "an entry reads");
        Fuzz::Check(!read || memoryFile.GetSize() == entry.storedSize, "an entry reads whole");
        DecodeEntry(container, i);
        std::string extracted;
        if (container.ExtractEntry(i, extracted, "entry", "bin")) {
            TFile copy;
            Fuzz::Check(copy.OpenRead(extracted) && uint64_t(copy.GetLength()) == entry.storedSize,
                        "an extracted entry is whole");
        }
    }
    DeleteTempFiles();
    Fuzz::Check(!container.ReadEntry(memoryFile, "entry.bin", container.GetEntryCount()),
                "no entry past the index");
}

// The main container of a game, reached through virtual paths as the player does.
void ReadThroughRegistry(const std::string& path) {
    TContainerRegistry registry;
    if (!registry.InitMainContainer(path, kGameKeyString)) return;
    int count = registry.GetMainContainer().GetEntryCount();
    TMemoryFile memoryFile;
    // The first and last entries, and the indexes just outside the index.
    for (int i : {-1, 0, count - 1, count}) {
        std::string virtualPath = MakeVirtualPath("entry.bin", eContainerMain, -1, i);
        bool inIndex = i >= 0 && i < count;
        TFile file;
        Fuzz::Check(registry.OpenFileOrEntry(file, virtualPath) == inIndex,
                    "a virtual path opens its entry only");
        Fuzz::Check(registry.ReadFileToMemory(memoryFile, virtualPath) == inIndex,
                    "a virtual path reads its entry only");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = Fuzz::WriteFile("fuzz.qvg", data, size);
    for (std::string_view key : kKeys) {
        TComposedFile container;
        if (container.Init(path, key, -1)) ReadEntries(container, size);
    }
    ReadThroughRegistry(path);
    return 0;
}
