#include "graphics/models/model_file_system.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/path.h"
#include "model/files/container_registry.h"
#include "model/files/memory_file.h"
#include "model/files/virtual_path.h"

namespace {

// One file read whole into memory, with the importer's callbacks over it.
struct TMemoryModelFile {
    aiFile file{};
    std::string data;
    size_t position = 0;
};

TMemoryModelFile& Of(aiFile* file) { return *reinterpret_cast<TMemoryModelFile*>(file->UserData); }

size_t Read(aiFile* file, char* buffer, size_t size, size_t count) {
    TMemoryModelFile& f = Of(file);
    if (size == 0) return 0;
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
    if (offset > f.data.size() - base) return aiReturn_FAILURE;
    f.position = base + offset;
    return aiReturn_SUCCESS;
}

bool ReadWhole(const std::string& path, std::string& data) {
    TMemoryFile memory;
    if (!Containers().ReadFileToMemory(memory, path)) return false;
    data.assign(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
    return true;
}

}  // namespace

TModelFileSystem::TModelFileSystem(std::string modelPath)
    : m_modelPath(std::move(modelPath)),
      m_importName(Paths::Normalize(VirtualPathSource(m_modelPath))) {
    m_io.OpenProc = &TModelFileSystem::Open;
    m_io.CloseProc = &TModelFileSystem::Close;
    m_io.UserData = reinterpret_cast<aiUserData>(this);
}

aiFile* TModelFileSystem::Open(aiFileIO* io, const char* path, const char* mode) {
    if (!path || !mode || std::strchr(mode, 'w') || std::strchr(mode, 'a')) return nullptr;
    const TModelFileSystem& system = *reinterpret_cast<TModelFileSystem*>(io->UserData);
    auto opened = std::make_unique<TMemoryModelFile>();
    if (!system.ReadFile(Paths::Normalize(path), opened->data)) return nullptr;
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

void TModelFileSystem::Close(aiFileIO*, aiFile* file) {
    if (file) delete &Of(file);
}

bool TModelFileSystem::ReadFile(const std::string& name, std::string& data) const {
    if (name == m_importName) return ReadWhole(m_modelPath, data);
    return ReadCompanion(name, data);
}

// A companion lies beside the model on disk, or, for a model inside a container, in the
// same container under its file name. The importer also asks for files that may not be
// there, so a missing one is not an error of its own.
bool TModelFileSystem::ReadCompanion(const std::string& name, std::string& data) const {
    if (Paths::Exists(name)) return ReadWhole(name, data);
    int index = 0, number = 0, kind = 0;
    if (!ParseVirtualPath(m_modelPath, index, number, kind)) return false;
    const TComposedFile* container = Containers().GetContainer(kind, number);
    if (!container) return false;
    const std::string wanted = Paths::FileNameOf(name);
    const auto& entries = container->GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!Paths::Equal(Paths::FileNameOf(entries[i].name), wanted)) continue;
        return ReadWhole(MakeVirtualPath(entries[i].name, kind, number, int(i)), data);
    }
    return false;
}
