#include <BvnUtils/PList.h>

#include <gtest/gtest.h>

TEST(PropertyLists, KeepOneRunOfBytesPerEntryNumber)
{
    PList list;
    EXPECT_FALSE(PList::ExistProp(&list, 205));
    ASSERT_TRUE(PList::PutProp(&list, 220, "abcd", 4));
    ASSERT_TRUE(PList::PutProp(&list, 205, "", 0));
    ASSERT_TRUE(PList::PutProp(&list, 220, "xy", 2));

    size_t size = 99;
    const uint8_t* bytes = PList::GetPropW(&list, 220, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, bytes + size), "xy");
    // An empty entry is there, unlike a missing one.
    EXPECT_NE(PList::GetPropW(&list, 205, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(PList::GetPropW(&list, 210, &size), nullptr);
    EXPECT_EQ(size, 0u);

    std::vector<int32_t> entries;
    for (const auto& [entry, data] : list.Entries())
        entries.push_back(entry);
    EXPECT_EQ(entries, (std::vector<int32_t>{205, 220}));

    EXPECT_FALSE(PList::PutProp(nullptr, 1, "a", 1));
    EXPECT_FALSE(PList::ExistProp(nullptr, 1));
    EXPECT_EQ(PList::GetPropW(nullptr, 1, &size), nullptr);
}
