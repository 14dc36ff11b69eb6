/*
 * Exercises movable global memory blocks through allocation, locking, growth and freeing,
 * including dead handles and allocations that are made to fail.
 */
#include <Windows/GlobalMemory.h>
#include <control/Clipboard.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, BlocksKnowTheirSizeAndGrowWithZeros)
{
    HGLOBAL block = GlobalAlloc(GHND, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 3u);
    std::memcpy(GlobalLock(block), "abc", 3);
    EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), nullptr) << "not while it is locked";
    // False is the good outcome here: it means that no lock is left, which the next reallocation
    // needs.
    EXPECT_FALSE(GlobalUnlock(block));
    ASSERT_EQ(GlobalReAlloc(block, 5, GHND), block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    // The explicit length of 5 brings the two zero bytes into the comparison; a plain C string
    // would end at "abc".
    EXPECT_EQ(std::string(bytes, 5), std::string("abc\0\0", 5));
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, RefusesHandlesThatAreNotLiveBlocks)
{
    HGLOBAL block = GlobalAlloc(GHND, 1);
    GlobalFree(block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "freeing twice does nothing";
    EXPECT_EQ(GlobalReAlloc(block, 4, GHND), nullptr);
}

TEST(GlobalMemory, ARefusalFailsAllocationAndGrowthLeavingTheBlock)
{
    HGLOBAL block = GlobalAlloc(GHND, 2);
    {
        // The argument 1 lets one more allocation through before the refusals begin. The inner
        // scope ends them, so the same growth succeeds afterwards.
        HostControl::ScopedGlobalMemoryRefusal refusal(1);
        HGLOBAL allowed = GlobalAlloc(GHND, 1);
        EXPECT_NE(allowed, nullptr);
        GlobalFree(allowed);
        EXPECT_EQ(GlobalAlloc(GHND, 1), nullptr);
        EXPECT_EQ(GlobalReAlloc(block, 100, GHND), nullptr);
        EXPECT_EQ(GlobalSize(block), 2u);
    }
    EXPECT_EQ(GlobalReAlloc(block, 100, GHND), block);
    GlobalFree(block);
}

} // namespace
