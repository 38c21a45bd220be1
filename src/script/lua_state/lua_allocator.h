#pragma once

#include <array>
#include <cstddef>

#include <lua.hpp>

// The memory of the Lua state. Scripts make small objects by the thousand and the collector
// frees them by the thousand (an object userdata, a point table, a string): those blocks come
// from free lists of their size class, carved from large chunks, and go back to them, which
// costs a fraction of the C library's allocation and release. Larger blocks come from the C
// library. The chunks go back to the system with the allocator, after the state is closed.
//
// The state may hold no more than its cap: past it, as when the system has no memory left, a
// request that grows is refused with a null return, which Lua raises as its memory error in
// the script that asked, so that a greedy script fails in Lua and the player keeps room for
// its own work. Nothing here throws: the allocator's own records live in the memory they
// describe.
//
// Under AddressSanitizer only the bytes Lua asked for of a small block it holds are
// addressable, as with a block of the C library: a free block, the tail of its size class and
// the uncarved rest of a chunk are not, so that a read or write of ours through a stale or
// overrunning pointer is reported. Without the sanitizer the marks compile to nothing.
class TLuaAllocator {
public:
    static constexpr size_t kDefaultCap = size_t(256) * 1024 * 1024;

    explicit TLuaAllocator(size_t cap = kDefaultCap);
    ~TLuaAllocator();
    TLuaAllocator(const TLuaAllocator&) = delete;
    TLuaAllocator& operator=(const TLuaAllocator&) = delete;

    // A new state that allocates through this allocator, with the auxiliary library's panic
    // function; null when there is no memory for it.
    lua_State* NewState();

    // The bytes the state holds, and the most it may hold.
    size_t InUse() const { return m_inUse; }
    void SetCap(size_t cap) { m_cap = cap; }

private:
    struct TFreeBlock {
        TFreeBlock* next;
    };
    // The start of every piece of the C library the allocator owns: the chunks, and the
    // blocks Lua asked for (ahead of the block), which a size class may take over.
    struct TSystemBlock {
        TSystemBlock* next;
    };

    static void* Allocate(void* allocator, void* block, size_t oldSize, size_t newSize);
    void* Resize(void* block, size_t oldSize, size_t newSize);
    void* Take(size_t size);
    void Give(void* block, size_t size);
    void* Carve(size_t sizeClass, size_t size);
    void* AdoptBlock(size_t classSize, size_t size);
    void KeepSystemBlock(TSystemBlock* block);
    bool Fits(size_t oldSize, size_t newSize) const;

    // The first free block of each size class.
    std::array<TFreeBlock*, 17> m_free{};
    // The chunks, and the blocks of the C library that serve a size class since no chunk
    // could be had: those stay in their class's free list once freed.
    TSystemBlock* m_kept = nullptr;
    std::byte* m_chunkRest = nullptr;
    size_t m_chunkRestSize = 0;
    size_t m_inUse = 0;
    size_t m_cap;
};
