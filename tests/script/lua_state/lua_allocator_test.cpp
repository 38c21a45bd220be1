#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "base/address_sanitizer.h"
#include "script/lua_state/lua_allocator.h"

#ifdef QV_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The byte at the offset of a block filled for the seed.
uint8_t Pattern(size_t seed, size_t offset) { return uint8_t(seed * 31 + offset * 7); }

void Fill(void* block, size_t size, size_t seed) {
    auto* bytes = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < size; ++i) bytes[i] = Pattern(seed, i);
}

// The first byte that does not hold the seed's pattern; the size when all do.
size_t FirstWrongByte(const void* block, size_t size, size_t seed) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != Pattern(seed, i)) return i;
    }
    return size;
}

struct TBlock {
    void* block;
    size_t size;
    size_t seed;
};

// A state of the allocator, whose allocation function the tests call as Lua does.
class LuaAllocatorTest : public testing::Test {
protected:
    void SetUp() override {
        L = allocator.NewState();
        ASSERT_NE(L, nullptr);
        allocate = lua_getallocf(L, &heap);
    }
    void TearDown() override {
        if (L) lua_close(L);
    }

    TLuaAllocator allocator;
    lua_State* L = nullptr;
    void* heap = nullptr;
    lua_Alloc allocate = nullptr;
};

// Blocks of every size from a byte to well past the size classes live side by side, are
// freed and made again, and move up and down between classes and the C library: each keeps
// what it held, which a block handed out twice or a broken free list would overwrite.
TEST_F(LuaAllocatorTest, BlocksKeepTheirContentsThroughFreesAndResizes) {
    std::vector<TBlock> blocks;
    for (size_t size = 1; size <= 600; ++size) {
        blocks.push_back(TBlock{allocate(heap, nullptr, 0, size), size, size});
        Fill(blocks.back().block, size, size);
    }
    for (size_t i = 0; i < blocks.size(); i += 3) {
        allocate(heap, blocks[i].block, blocks[i].size, 0);
        blocks[i].block = allocate(heap, nullptr, 0, blocks[i].size);
        blocks[i].seed += 1000;
        Fill(blocks[i].block, blocks[i].size, blocks[i].seed);
    }
    auto resizeAll = [&](auto newSizeOf) {
        for (TBlock& entry : blocks) {
            const size_t size = newSizeOf(entry.size);
            entry.block = allocate(heap, entry.block, entry.size, size);
            ASSERT_NE(entry.block, nullptr);
            const size_t kept = std::min(entry.size, size);
            EXPECT_EQ(FirstWrongByte(entry.block, kept, entry.seed), kept) << entry.size;
            entry.size = size;
            entry.seed += 1;
            Fill(entry.block, entry.size, entry.seed);
        }
    };
    resizeAll([](size_t size) { return size * 2 + 5; });
    resizeAll([](size_t size) { return size / 2 + 1; });
    for (const TBlock& entry : blocks) {
        EXPECT_EQ(FirstWrongByte(entry.block, entry.size, entry.seed), entry.size) << entry.size;
        allocate(heap, entry.block, entry.size, 0);
    }
}

// The same script in a state of the allocator and in one of Lua's own gives the same result:
// strings and tables of many sizes, grown, thinned out and collected.
std::string RunChurn(lua_State* L) {
    luaL_openlibs(L);
    const char* script = R"(
        local parts = {}
        for i = 1, 3000 do parts[#parts + 1] = string.rep(string.char(65 + i % 26), i % 300) end
        local rows = {}
        for i = 1, 5000 do rows[i] = {i, tostring(i), x = i * 2} end
        for i = 1, 5000, 2 do rows[i] = nil end
        collectgarbage('collect')
        local sum = 0
        for _, row in pairs(rows) do sum = sum + row[1] + #row[2] + row.x end
        local text = table.concat(parts)
        return #text .. ':' .. sum .. ':' .. text:sub(-40)
    )";
    std::string result = luaL_dostring(L, script) == 0 ? lua_tostring(L, -1) : "failed";
    lua_close(L);
    return result;
}

TEST(LuaAllocatorChurnTest, ScriptsRunAsOnLuasOwnAllocator) {
    TLuaAllocator allocator;
    const std::string ours = RunChurn(allocator.NewState());
    const std::string luas = RunChurn(luaL_newstate());
    EXPECT_NE(ours, "failed");
    EXPECT_EQ(ours, luas);
}

// At the cap a request that grows gets null, whether it is new, a small block's move into a
// larger class or a large block's growth; one that shrinks still succeeds, and what is freed
// makes room again.
TEST(LuaAllocatorCapTest, RequestsPastTheCapAreRefusedAndShrinksAlwaysSucceed) {
    constexpr size_t kCap = 256 * 1024;
    TLuaAllocator allocator(kCap);
    void* heap = &allocator;
    lua_State* L = allocator.NewState();
    ASSERT_NE(L, nullptr);
    const lua_Alloc allocate = lua_getallocf(L, &heap);
    std::vector<TBlock> blocks;
    for (size_t size = 1;; size = size % 700 + 37) {
        void* block = allocate(heap, nullptr, 0, size);
        if (!block) break;
        Fill(block, size, blocks.size());
        blocks.push_back(TBlock{block, size, blocks.size()});
    }
    EXPECT_LE(allocator.InUse(), kCap);
    EXPECT_GT(allocator.InUse(), kCap - 700);
    for (const TBlock& entry : blocks) {
        ASSERT_EQ(allocate(heap, entry.block, entry.size, entry.size + 800), nullptr);
    }
    for (TBlock& entry : blocks) {
        const size_t smaller = entry.size / 3 + 1;
        entry.block = allocate(heap, entry.block, entry.size, smaller);
        ASSERT_NE(entry.block, nullptr) << entry.size;
        EXPECT_EQ(FirstWrongByte(entry.block, smaller, entry.seed), smaller) << entry.size;
        entry.size = smaller;
    }
    void* large = allocate(heap, nullptr, 0, 100 * 1024);
    EXPECT_NE(large, nullptr);
    for (const TBlock& entry : blocks) allocate(heap, entry.block, entry.size, 0);
    allocate(heap, large, 100 * 1024, 0);
    lua_close(L);
    EXPECT_EQ(allocator.InUse(), 0u);
}

// A state whose script runs out of its cap fails the script with Lua's memory error; the
// state stays usable once the script's garbage is gone, and closes.
TEST(LuaAllocatorCapTest, AScriptPastTheCapGetsLuasMemoryError) {
    TLuaAllocator allocator(512 * 1024);
    lua_State* L = allocator.NewState();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    ASSERT_EQ(luaL_loadstring(L, "local t = {} for i = 1, 1e7 do t[i] = {i} end"), 0);
    EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
    EXPECT_STREQ(lua_tostring(L, -1), "not enough memory");
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(luaL_dostring(L, "return #string.rep('x', 1000)"), 0);
    EXPECT_EQ(lua_tointeger(L, -1), 1000);
    lua_close(L);
}

#ifdef QV_ADDRESS_SANITIZER

// Whether AddressSanitizer lets exactly the first bytes of the span be read and written.
testing::AssertionResult OnlyFirstAddressable(const void* block, size_t bytes, size_t span) {
    const auto* start = static_cast<const std::byte*>(block);
    for (size_t i = 0; i < span; ++i) {
        const bool addressable = !__asan_address_is_poisoned(start + i);
        if (addressable != (i < bytes)) {
            return testing::AssertionFailure()
                   << "byte " << i << (addressable ? " addressable" : " unaddressable");
        }
    }
    return testing::AssertionSuccess();
}

struct TResizeCase {
    size_t size;
    size_t resized;  // in the same size class
};

// A block of Lua's is addressable for just the size Lua holds it at, through a resize within
// its size class, not at all once freed, and again for just its size when the free list
// hands it out once more: a use after free or an overrun of ours is reported.
TEST_F(LuaAllocatorTest, UnderAddressSanitizerOnlyTheBytesLuaHoldsAreAddressable) {
    const TResizeCase cases[] = {{1, 16}, {7, 2},   {8, 15},    {9, 16},    {24, 17},
                                 {40, 48}, {56, 49}, {100, 111}, {250, 241}, {256, 241}};
    for (const TResizeCase& entry : cases) {
        SCOPED_TRACE(entry.size);
        const size_t span = (std::max(entry.size, entry.resized) + 15) / 16 * 16;
        void* block = allocate(heap, nullptr, 0, entry.size);
        EXPECT_TRUE(OnlyFirstAddressable(block, entry.size, span));
        EXPECT_EQ(allocate(heap, block, entry.size, entry.resized), block);
        EXPECT_TRUE(OnlyFirstAddressable(block, entry.resized, span));
        allocate(heap, block, entry.resized, 0);
        EXPECT_TRUE(OnlyFirstAddressable(block, 0, span));
        void* again = allocate(heap, nullptr, 0, entry.size);
        EXPECT_EQ(again, block);
        EXPECT_TRUE(OnlyFirstAddressable(again, entry.size, span));
        allocate(heap, again, entry.size, 0);
    }
}

// Blocks carved one after another from a chunk leave its rest unaddressable.
TEST_F(LuaAllocatorTest, UnderAddressSanitizerTheUncarvedRestOfAChunkIsNotAddressable) {
    // More blocks of the class than the state can have freed, so the last ones are carved.
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) blocks.push_back(allocate(heap, nullptr, 0, 200));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<std::byte*>(blocks.back()) + 208));
    for (void* block : blocks) allocate(heap, block, 200, 0);
}

#endif

}  // namespace
