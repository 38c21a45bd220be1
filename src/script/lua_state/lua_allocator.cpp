#include "script/lua_state/lua_allocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sanitizer/asan_interface.h>

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kLargestSmall = 256;
constexpr size_t kChunkSize = 64 * 1024;
// Ahead of every block of the C library, so that a size class can take it over; a grain
// keeps the block aligned as the C library's are.
constexpr size_t kHeader = kGrain;

size_t SizeClass(size_t size) { return (size + kGrain - 1) / kGrain; }

bool IsSmall(size_t size) { return size <= kLargestSmall; }

std::byte* BlockOf(void* system) { return static_cast<std::byte*>(system) + kHeader; }

void* SystemOf(void* block) { return static_cast<std::byte*>(block) - kHeader; }

// What luaL_newstate's panic function does: an error outside any protected call ends the
// process after this line.
int Panic(lua_State* L) {
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n",
                 lua_tostring(L, -1));
    return 0;
}

}  // namespace

TLuaAllocator::TLuaAllocator(size_t cap) : m_cap(cap) {
    static_assert(std::tuple_size_v<decltype(m_free)> == kLargestSmall / kGrain + 1);
}

TLuaAllocator::~TLuaAllocator() {
    while (m_kept) {
        ASAN_UNPOISON_MEMORY_REGION(m_kept, sizeof(TSystemBlock));
        TSystemBlock* next = m_kept->next;
        std::free(m_kept);
        m_kept = next;
    }
}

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
        if (!block) return nullptr;
        self.Give(block, oldSize);
        self.m_inUse -= std::min(self.m_inUse, oldSize);
        return nullptr;
    }
    if (!self.Fits(block ? oldSize : 0, newSize)) return nullptr;
    void* result = block ? self.Resize(block, oldSize, newSize) : self.Take(newSize);
    if (result) self.m_inUse = self.m_inUse - std::min(self.m_inUse, block ? oldSize : 0) + newSize;
    return result;
}

// A block that shrinks always fits; one that grows must stay under the cap.
bool TLuaAllocator::Fits(size_t oldSize, size_t newSize) const {
    return newSize <= oldSize || newSize - oldSize <= m_cap - std::min(m_cap, m_inUse);
}

// Lua counts on a block that shrinks never failing: one that cannot move into its smaller
// size class stays where it is and serves that class from now on (a block of the C library
// is then kept, to be freed with the allocator).
void* TLuaAllocator::Resize(void* block, size_t oldSize, size_t newSize) {
    const bool small = IsSmall(newSize);
    if (small && IsSmall(oldSize) && SizeClass(oldSize) == SizeClass(newSize)) {
        ASAN_POISON_MEMORY_REGION(block, oldSize);
        ASAN_UNPOISON_MEMORY_REGION(block, newSize);
        return block;
    }
    if (!small && !IsSmall(oldSize)) {
        void* system = std::realloc(SystemOf(block), kHeader + newSize);
        return system ? BlockOf(system) : nullptr;
    }
    void* moved = Take(newSize);
    if (!moved && newSize <= oldSize) {
        if (!IsSmall(oldSize)) KeepSystemBlock(static_cast<TSystemBlock*>(SystemOf(block)));
        ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + newSize, oldSize - newSize);
        return block;
    }
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    Give(block, oldSize);
    return moved;
}

void* TLuaAllocator::Take(size_t size) {
    if (!IsSmall(size)) {
        void* system = std::malloc(kHeader + size);
        return system ? BlockOf(system) : nullptr;
    }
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
        std::free(SystemOf(block));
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
        auto* chunk = static_cast<TSystemBlock*>(std::malloc(kChunkSize));
        if (!chunk) return AdoptBlock(classSize, size);
        KeepSystemBlock(chunk);
        ASAN_POISON_MEMORY_REGION(BlockOf(chunk), kChunkSize - kHeader);
        m_chunkRest = BlockOf(chunk);
        m_chunkRestSize = kChunkSize - kHeader;
    }
    void* block = m_chunkRest;
    m_chunkRest += classSize;
    m_chunkRestSize -= classSize;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

// A block of the C library for the size class, when no chunk could be had.
void* TLuaAllocator::AdoptBlock(size_t classSize, size_t size) {
    auto* system = static_cast<TSystemBlock*>(std::malloc(kHeader + classSize));
    if (!system) return nullptr;
    KeepSystemBlock(system);
    ASAN_POISON_MEMORY_REGION(BlockOf(system) + size, classSize - size);
    return BlockOf(system);
}

// Its link is addressable only while it is written or read.
void TLuaAllocator::KeepSystemBlock(TSystemBlock* block) {
    block->next = m_kept;
    ASAN_POISON_MEMORY_REGION(block, sizeof(TSystemBlock));
    m_kept = block;
}
