#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <lua.hpp>

// The memory of the Lua state. Scripts make small objects by the thousand and the collector
// frees them by the thousand (an object userdata, a point table, a string): those blocks come
// from free lists of their size class, carved from large chunks, and go back to them, which
// costs a fraction of the C library's allocation and release. Larger blocks come from the C
// library. The chunks go back to the system with the allocator, after the state is closed.
//
// Under AddressSanitizer only the bytes Lua asked for of a small block it holds are
// addressable, as with a block of the C library: a free block, the tail of its size class and
// the uncarved rest of a chunk are not, so that a read or write of ours through a stale or
// overrunning pointer is reported. Without the sanitizer the marks compile to nothing.
class TLuaAllocator {
public:
    TLuaAllocator();
    ~TLuaAllocator();
    TLuaAllocator(const TLuaAllocator&) = delete;
    TLuaAllocator& operator=(const TLuaAllocator&) = delete;

    // A new state that allocates through this allocator, with the auxiliary library's panic
    // function; null when there is no memory for it.
    lua_State* NewState();

private:
    struct TFreeBlock {
        TFreeBlock* next;
    };
    struct TCLibraryFree {
        void operator()(void* block) const;
    };

    static void* Allocate(void* allocator, void* block, size_t oldSize, size_t newSize);
    void* Resize(void* block, size_t oldSize, size_t newSize);
    void* Take(size_t size);
    void Give(void* block, size_t size);
    void* Carve(size_t sizeClass, size_t size);
    void* AdoptBlock(size_t classSize, size_t size);

    // The first free block of each size class.
    std::vector<TFreeBlock*> m_free;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    // Blocks of the C library that serve a size class, when no chunk could be had: they
    // stay in the class's free list once freed.
    std::vector<std::unique_ptr<void, TCLibraryFree>> m_adopted;
    std::byte* m_chunkRest = nullptr;
    size_t m_chunkRestSize = 0;
};
