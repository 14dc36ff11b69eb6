/*
 * Checks byte-record lists held in memory blocks, the block memory itself, list editing and list
 * files. A list's image is each record's length in four little-endian bytes followed by its bytes,
 * so LIST_LLength gives the image's size in bytes and LIST_LSize the number of records, or -1 if
 * the image does not add up. The helpers turn images into lists and lists into images or records.
 * A locked block cannot be resized, so changes to a list need it unlocked.
 */
#include <BvnUtl/List.h>
#include <BvnUtl/Memory.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>
#include <control/Memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

Bytes Record(HMEM list, int32_t index)
{
    const std::span<const uint8_t> record = LIST_LGetIth(list, index);
    return {record.begin(), record.end()};
}

/// A list in a block of its own, as a loader makes one from bytes that it has read.
HMEM ListFromImage(const Bytes& image)
{
    HMEM block = nullptr;
    void* bytes = MEMMANAllocLock(image.size(), &block);
    // An empty vector's data may be null, which memcpy must not be given even for no bytes.
    if (!image.empty())
        std::memcpy(bytes, image.data(), image.size());
    MEMMANUnlock(block);
    return block;
}

Bytes ImageOf(HMEM list)
{
    const auto* bytes = static_cast<const uint8_t*>(MEMMANLock(list));
    Bytes image(bytes, bytes + LIST_LLength(list));
    MEMMANUnlock(list);
    return image;
}

} // namespace

TEST(HostLists, KeepTheirRecordsInOrderInAnImageWithoutPointers)
{
    HMEM list = LIST_Ctor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(LIST_LLength(list), 0u);
    EXPECT_EQ(LIST_LSize(list), 0);

    ASSERT_TRUE(LIST_Push(list, "abc", 3));
    ASSERT_TRUE(LIST_Push(list, "", 0));
    ASSERT_TRUE(LIST_Push(list, "defgh", 5));
    // 4 + 3, 4 + 0 and 4 + 5 bytes make 20; the empty record still takes its length field.
    const Bytes expected = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 5, 0, 0, 0, 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(ImageOf(list), expected);

    // The image read back into other memory is the same list.
    HMEM copy = ListFromImage(ImageOf(list));
    EXPECT_EQ(LIST_LSize(copy), 3);
    EXPECT_EQ(Record(copy, 0), BytesOf("abc"));
    EXPECT_EQ(Record(copy, 1), Bytes{});
    EXPECT_EQ(Record(copy, 2), BytesOf("defgh"));
    EXPECT_TRUE(LIST_LGetIth(copy, 3).empty());
    EXPECT_TRUE(LIST_LGetIth(copy, -1).empty());
    // Out of order as well.
    EXPECT_EQ(Record(copy, 0), BytesOf("abc"));
    LIST_Dtor(copy);
    LIST_Dtor(list);
}

TEST(HostLists, TellImagesThatAreNoListsApart)
{
    const Bytes broken[] = {
        {1, 0, 0},                         // a cut size
        {4, 0, 0, 0, 'a', 'b'},            // a record past the end
        {1, 0, 0, 0, 'a', 0xFF, 0xFF},     // a cut size after a good record
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, // a huge size
    };
    // One bad record spoils the whole count: the third image has a good first record, yet its size
    // is -1 too.
    for (const Bytes& image : broken) {
        HMEM list = ListFromImage(image);
        EXPECT_EQ(LIST_LSize(list), -1) << image.size();
        EXPECT_TRUE(LIST_LGetIth(list, 1).empty());
        LIST_Dtor(list);
    }
    EXPECT_EQ(LIST_LSize(nullptr), -1);
}

TEST(HostLists, VisitManyRecordsInOneWalk)
{
    // Empty records make the most of them in the fewest bytes; visiting them must not take a walk for each.
    constexpr int32_t kRecords = 1 << 20;
    // Four zero bytes are one empty record, so 4 MiB of zeros hold 1,048,576. A walk from the
    // start for each would take about 5.5 * 10^11 steps.
    HMEM list = ListFromImage(Bytes(4 * kRecords, 0));
    ASSERT_EQ(LIST_LSize(list), kRecords);
    const auto* image = static_cast<const uint8_t*>(MEMMANLock(list));
    for (int32_t i = 0; i < kRecords; ++i) {
        const std::span<const uint8_t> record = LIST_LGetIth(list, i);
        // Record i follows i + 1 length fields, so even an empty record points to its place in the
        // image: record 0 at byte 4, record 1 at byte 8.
        ASSERT_EQ(record.data(), image + 4 * (i + 1));
        ASSERT_TRUE(record.empty());
    }
    LIST_Dtor(list);
}

TEST(HostMemory, MovesNoLockedBlockAndCountsWhatIsHeld)
{
    const HostControl::MemoryActivity before = HostControl::GetMemoryActivity();
    HMEM block = nullptr;
    auto* bytes = static_cast<uint8_t*>(MEMMANAllocLock(8, &block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(8, 0));
    EXPECT_EQ(HostControl::GetMemoryActivity().blocksHeld, before.blocksHeld + 1);
    EXPECT_EQ(HostControl::GetMemoryActivity().locksHeld, before.locksHeld + 1);

    // Growing could move the block and leave the pointer from the lock dangling, so it is refused
    // and the size stays 8.
    EXPECT_FALSE(MEMMANReAlloc(block, 16));
    EXPECT_EQ(MEMMANGetSize(block), 8u);
    EXPECT_TRUE(MEMMANUnlock(block));
    EXPECT_FALSE(MEMMANUnlock(block));

    bytes[0] = 7;
    ASSERT_TRUE(MEMMANReAlloc(block, 16));
    bytes = static_cast<uint8_t*>(MEMMANLock(block));
    EXPECT_EQ(bytes[0], 7);
    // The added bytes are zeroed, while the old ones keep their values.
    EXPECT_EQ(bytes[15], 0);
    // Freed while locked: the block's lock goes from the count with it.
    MEMMANFree(block);
    EXPECT_EQ(HostControl::GetMemoryActivity().blocksHeld, before.blocksHeld);
    EXPECT_EQ(HostControl::GetMemoryActivity().locksHeld, before.locksHeld);
}

TEST(HostMemory, RefusesWhenTold)
{
    HMEM list = LIST_Ctor();
    {
        // One allocation is still granted, which the first push takes; those after it fail and
        // leave the list as it was.
        const HostControl::ScopedMemoryRefusal refusal(1);
        EXPECT_TRUE(LIST_Push(list, "a", 1));
        EXPECT_FALSE(LIST_Push(list, "b", 1));
        EXPECT_EQ(LIST_LSize(list), 1);
        EXPECT_EQ(LIST_Ctor(), nullptr);
        // Starts as a non-null value to show that a failed allocation clears it.
        HMEM block = reinterpret_cast<HMEM>(1);
        EXPECT_EQ(MEMMANAllocLock(4, &block), nullptr);
        EXPECT_EQ(block, nullptr);
    }
    EXPECT_TRUE(LIST_Push(list, "b", 1));
    MEMMANLock(list);
    EXPECT_FALSE(LIST_Push(list, "c", 1));
    EXPECT_EQ(LIST_LSize(list), 2);
    LIST_Dtor(list);
}

namespace {

std::vector<std::string> RecordsOf(HMEM list)
{
    std::vector<std::string> records;
    // A broken list has size -1, so the loop does not run and the result is empty.
    for (int32_t i = 0; i < LIST_LSize(list); ++i) {
        const std::span<const uint8_t> record = LIST_LGetIth(list, i);
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

TEST(ListEditing, InsertsAnywhereAndTakesTheOldestOff)
{
    HMEM list = LIST_Ctor();
    ASSERT_TRUE(LIST_Push(list, "bb", 2));
    ASSERT_TRUE(LIST_Insert(list, 0, "a", 1));
    // An index equal to the number of records appends; the next insertion at 2 then pushes this
    // record to 3.
    ASSERT_TRUE(LIST_Insert(list, 2, "dddd", 4));
    ASSERT_TRUE(LIST_Insert(list, 2, "ccc", 3));
    EXPECT_FALSE(LIST_Insert(list, 5, "x", 1)) << "beyond the end";
    ASSERT_TRUE(LIST_InsertTop(list, "\0\0\0\0", 4));
    EXPECT_EQ(RecordsOf(list), (std::vector<std::string>{std::string(4, '\0'), "a", "bb", "ccc", "dddd"}));

    char top[4] = {1, 1, 1, 1};
    // The first record comes off when its size is the one asked for; next is "a" with one byte, so
    // asking for four fails and leaves it there.
    EXPECT_TRUE(LIST_PopOldest(list, top, 4));
    EXPECT_EQ(std::string(top, 4), std::string(4, '\0'));
    EXPECT_FALSE(LIST_PopOldest(list, top, 4)) << "the first record is of another size";
    MEMMANLock(list);
    EXPECT_FALSE(LIST_Insert(list, 0, "x", 1)) << "locked";
    MEMMANUnlock(list);
    EXPECT_EQ(RecordsOf(list), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));
    LIST_Dtor(list);

    HMEM empty = LIST_Ctor();
    EXPECT_FALSE(LIST_PopOldest(empty, top, 4));
    LIST_Dtor(empty);
}

TEST(ListFiles, KeepTheirFormatAndRefuseWhatDoesNotAddUp)
{
    const HostControl::TemporaryFolder folder;
    HMEM list = LIST_Ctor();
    ASSERT_TRUE(LIST_Push(list, "key\0with", 8));
    ASSERT_TRUE(LIOSaveListToFile(folder.Path() + u"\\", u"rules.lst", 0, 0x61707974, 4099, list));
    LIST_Dtor(list);

    int32_t format = 0;
    // Saved with a trailing backslash on the folder and read without one.
    HMEM read = LIOReadListFromFile(folder.Path(), u"rules.lst", 0, &format);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(format, 4099);
    EXPECT_EQ(RecordsOf(read), (std::vector<std::string>{std::string("key\0with", 8)}));
    LIST_Dtor(read);

    const std::optional<std::string> bytes = SystemIO::File::ReadAllBytes(folder.PathOf(u"rules.lst"));
    ASSERT_TRUE(bytes);
    const std::string damaged[] = {
        bytes->substr(0, bytes->size() - 1),                        // cut short
        *bytes + "x",                                               // longer than it says
        bytes->substr(0, 12) + std::string("\xFF\xFF\xFF\x7F", 4) + bytes->substr(16), // a record beyond the image
        "",
    };
    for (const std::string& file : damaged) {
        ASSERT_TRUE(SystemIO::File::WriteAllBytes(folder.PathOf(u"rules.lst"), file));
        // A marker that shows the failed read leaves the caller's format alone.
        format = -7;
        EXPECT_EQ(LIOReadListFromFile(folder.Path(), u"rules.lst", 0, &format), nullptr);
        EXPECT_EQ(format, -7);
    }
    EXPECT_EQ(LIOReadListFromFile(folder.Path(), u"missing.lst", 0, &format), nullptr);
}

} // namespace
