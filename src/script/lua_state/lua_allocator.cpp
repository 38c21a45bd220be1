#include "script/lua_state/lua_allocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sanitizer/asan_interface.h>

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kLargestSmall = 256;
constexpr size_t kChunkSize = 64 * 1024;

size_t SizeClass(size_t size) { return (size + kGrain - 1) / kGrain; }

bool IsSmall(size_t size) { return size <= kLargestSmall; }

// What luaL_newstate's panic function does: an error outside any protected call ends the
// process after this line.
int Panic(lua_State* L) {
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n",
                 lua_tostring(L, -1));
    return 0;
}

}  // namespace

void TLuaAllocator::TCLibraryFree::operator()(void* block) const { std::free(block); }

TLuaAllocator::TLuaAllocator() : m_free(SizeClass(kLargestSmall) + 1, nullptr) {}

TLuaAllocator::~TLuaAllocator() = default;

lua_State* TLuaAllocator::NewState() {
    lua_State* L = lua_newstate(Allocate, this);
    if (L) lua_atpanic(L, Panic);
    return L;
}

// Lua's allocation function: a new block when the block is null (the old size is then 0),
// a release when the new size is 0, a resize otherwise; null when there is no memory.
void* TLuaAllocator::Allocate(void* allocator, void* block, size_t oldSize, size_t newSize) {
    auto& self = *static_cast<TLuaAllocator*>(allocator);
    if (newSize == 0) {
        if (block) self.Give(block, oldSize);
        return nullptr;
    }
    return block ? self.Resize(block, oldSize, newSize) : self.Take(newSize);
}

// Lua counts on a block that shrinks never failing: one that cannot move into its smaller
// size class stays where it is and serves that class from now on (a block of the C library
// is then adopted, to be freed with the allocator).
void* TLuaAllocator::Resize(void* block, size_t oldSize, size_t newSize) {
    const bool small = IsSmall(newSize);
    if (small && IsSmall(oldSize) && SizeClass(oldSize) == SizeClass(newSize)) {
        ASAN_POISON_MEMORY_REGION(block, oldSize);
        ASAN_UNPOISON_MEMORY_REGION(block, newSize);
        return block;
    }
    if (!small && !IsSmall(oldSize)) return std::realloc(block, newSize);
    void* moved = Take(newSize);
    if (!moved && newSize <= oldSize) {
        if (!IsSmall(oldSize)) m_adopted.emplace_back(block);
        ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + newSize, oldSize - newSize);
        return block;
    }
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    Give(block, oldSize);
    return moved;
}

void* TLuaAllocator::Take(size_t size) {
    if (!IsSmall(size)) return std::malloc(size);
    const size_t sizeClass = SizeClass(size);
    TFreeBlock* block = m_free[sizeClass];
    if (!block) return Carve(sizeClass, size);
    // A free block's link is addressable only while it is read or written.
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(TFreeBlock));
    m_free[sizeClass] = block->next;
    ASAN_POISON_MEMORY_REGION(block, sizeof(TFreeBlock));
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void TLuaAllocator::Give(void* block, size_t size) {
    if (!IsSmall(size)) {
        std::free(block);
        return;
    }
    const size_t sizeClass = SizeClass(size);
    auto* freed = static_cast<TFreeBlock*>(block);
    ASAN_UNPOISON_MEMORY_REGION(freed, sizeof(TFreeBlock));
    freed->next = m_free[sizeClass];
    ASAN_POISON_MEMORY_REGION(freed, sizeClass * kGrain);
    m_free[sizeClass] = freed;
}

// A block of the size class for a request of the size. The rest of a chunk too small for the
// block is left unused.
void* TLuaAllocator::Carve(size_t sizeClass, size_t size) {
    const size_t classSize = sizeClass * kGrain;
    if (m_chunkRestSize < classSize) {
        std::unique_ptr<std::byte[]> chunk(new (std::nothrow) std::byte[kChunkSize]);
        if (!chunk) return AdoptBlock(classSize, size);
        ASAN_POISON_MEMORY_REGION(chunk.get(), kChunkSize);
        m_chunkRest = chunk.get();
        m_chunkRestSize = kChunkSize;
        m_chunks.push_back(std::move(chunk));
    }
    void* block = m_chunkRest;
    m_chunkRest += classSize;
    m_chunkRestSize -= classSize;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

// A block of the C library for the size class, when no chunk could be had.
void* TLuaAllocator::AdoptBlock(size_t classSize, size_t size) {
    void* block = std::malloc(classSize);
    if (!block) return nullptr;
    m_adopted.emplace_back(block);
    ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + size, classSize - size);
    return block;
}
