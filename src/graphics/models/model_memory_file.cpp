/*
 * Serves a string to the importer through the aiFile callbacks. Each open file is one heap object
 * that holds the aiFile, its bytes and the read position; UserData leads the callbacks back to it,
 * and closing deletes it whole.
 */
#include "graphics/models/model_memory_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

struct TMemoryModelFile {
    aiFile file{};
    std::function<std::string()> load;
    std::string data;
    size_t position = 0;
};

// Every callback that needs the bytes or the position comes through here, which runs a pending
// load first. The loader is cleared as it is called, so it runs once even when it returns no
// bytes.
TMemoryModelFile& Of(aiFile* file) {
    TMemoryModelFile& f = *reinterpret_cast<TMemoryModelFile*>(file->UserData);
    if (f.load) std::exchange(f.load, nullptr)().swap(f.data);
    return f;
}

size_t Read(aiFile* file, char* buffer, size_t size, size_t count) {
    TMemoryModelFile& f = Of(file);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and size 4, two items are read and the position moves
    // by 8.
    const size_t items = std::min(count, (f.data.size() - f.position) / size);
    std::memcpy(buffer, f.data.data() + f.position, items * size);
    f.position += items * size;
    return items;
}

size_t Write(aiFile*, const char*, size_t, size_t) { return 0; }

size_t Tell(aiFile* file) { return Of(file).position; }

size_t Size(aiFile* file) { return Of(file).data.size(); }

void Flush(aiFile*) {}

aiReturn Seek(aiFile* file, size_t offset, aiOrigin origin) {
    TMemoryModelFile& f = Of(file);
    size_t base = 0;
    if (origin == aiOrigin_CUR) base = f.position;
    if (origin == aiOrigin_END) base = f.data.size();
    // The base is never past the end, so the subtraction cannot wrap, while base + offset could.
    // From aiOrigin_END only offset 0 succeeds.
    if (offset > f.data.size() - base) return aiReturn_FAILURE;
    f.position = base + offset;
    return aiReturn_SUCCESS;
}

}  // namespace

aiFile* OpenModelMemoryFile(std::string data) {
    // An empty loader, so that Of leaves the bytes set here alone.
    aiFile* file = OpenModelMemoryFile(std::function<std::string()>());
    Of(file).data = std::move(data);
    return file;
}

aiFile* OpenModelMemoryFile(std::function<std::string()> load) {
    auto opened = std::make_unique<TMemoryModelFile>();
    opened->load = std::move(load);
    aiFile& file = opened->file;
    file.ReadProc = &Read;
    file.WriteProc = &Write;
    file.TellProc = &Tell;
    file.FileSizeProc = &Size;
    file.SeekProc = &Seek;
    file.FlushProc = &Flush;
    file.UserData = reinterpret_cast<aiUserData>(opened.get());
    return &opened.release()->file;
}

void CloseModelMemoryFile(aiFile* file) {
    if (file) delete reinterpret_cast<TMemoryModelFile*>(file->UserData);
}
