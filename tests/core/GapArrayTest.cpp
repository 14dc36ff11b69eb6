/*
 * Tests an array that keeps its free room as a movable gap, and a variant whose elements are told
 * which slot and which container they are in. Element records these notifications, so a test can
 * compare them with the real position or count how often an element was moved. Where the gap lies
 * must not show in indices or iteration, but it decides what an edit has to move and is carried
 * along by copies.
 */
#include "core/GapArray.h"

#include <random>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

struct Element;
using Elements = WSlotGapArray<Element>;

// Supplies what WSlotGapArray calls on its elements: SetSlot when an element gets its place,
// SetContainer for the owner, and Duplicate with an argument passed through from AssignDuplicates.
struct Element
{
    explicit Element(int number) : value(number) {}

    void SetSlot(const WSlotPtr<Element>* to)
    {
        slot = to;
        ++moves;
    }
    void SetContainer(const Elements* to) { container = to; }
    std::unique_ptr<Element> Duplicate(int offset) const { return std::make_unique<Element>(value + offset); }

    int value;
    int moves = 0;
    const WSlotPtr<Element>* slot = nullptr;
    const Elements* container = nullptr;
};

void Insert(Elements& array, int index, int value)
{
    array.InsertAt(index, &array, std::make_unique<Element>(value));
}

// Besides the values, checks that the slot an element was last told leads back to its own index,
// which fails if a move forgets to notify it.
void ExpectHolds(const Elements& array, const std::vector<int>& values)
{
    ASSERT_EQ(array.Size(), std::ssize(values));
    for (int i = 0; i < array.Size(); ++i) {
        ASSERT_EQ(array.GetAt(i)->value, values[i]);
        ASSERT_EQ(array.IndexOfSlot(array.GetAt(i)->slot), i);
    }
}

TEST(GapArray, FollowsAPlainVectorThroughScatteredEdits)
{
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 random(7);
    Elements array;
    std::vector<int> values;
    for (int edit = 0; edit < 5000; ++edit) {
        // The index may equal the size, which is valid for inserting and for the gap; an erase
        // drawn there turns into an insertion.
        const int index = random() % (values.size() + 1);
        if (const int kind = random() % 10; kind == 0) {
            array.MoveGap(index);
        } else if (kind < 5 && index < array.Size()) {
            array.EraseAt(index);
            values.erase(values.begin() + index);
        } else {
            Insert(array, index, edit);
            values.insert(values.begin() + index, edit);
            ASSERT_EQ(array.GetAt(index)->container, &array);
        }
        if (edit % 25 == 0)
            ExpectHolds(array, values);
    }
    ExpectHolds(array, values);
}

TEST(GapArray, ErasingAtEitherSideOfTheGapMovesNothing)
{
    Elements array;
    for (int i = 0; i < 6; ++i)
        Insert(array, i, i);
    // The gap now lies between 2 and 3. Erasing index 2 and then 1 widens it to the left; the
    // second erase at 1 removes element 3, just to its right.
    array.MoveGap(3);
    for (Element& element : array)
        element.moves = 0;

    array.EraseAt(2);
    array.EraseAt(1);
    array.EraseAt(1);

    ExpectHolds(array, {0, 4, 5});
    for (const Element& element : array)
        EXPECT_EQ(element.moves, 0);
}

TEST(GapArray, KnowsNoSlotButThoseInUse)
{
    Elements array, other;
    EXPECT_EQ(array.IndexOfSlot(nullptr), -1);

    Insert(array, 0, 1);
    Insert(array, 1, 2);
    Insert(other, 0, 3);
    const WSlotPtr<Element>* vacated = array.GetAt(1)->slot;

    // A taken element forgets its slot, and the slot, though still part of the array's storage, no
    // longer has an index.
    EXPECT_EQ(array.TakeAt(1)->slot, nullptr);
    EXPECT_EQ(array.IndexOfSlot(vacated), -1);
    EXPECT_EQ(array.IndexOfSlot(other.GetAt(0)->slot), -1);
}

TEST(GapArray, CopiesOwnTheirElementsAndKeepTheGap)
{
    WGapArray<int> numbers;
    numbers.InsertAt(0, std::make_unique<int>(1));
    numbers.InsertAt(1, std::make_unique<int>(2));
    numbers.InsertAt(0, std::make_unique<int>(3));
    const WGapArray<int> copy = numbers;
    numbers.DeleteAll();
    EXPECT_THAT(std::vector<int>(copy.begin(), copy.end()), ElementsAre(3, 1, 2));
    // The last insertion was at index 0, which leaves the gap behind it at 1.
    EXPECT_EQ(copy.GapPosition(), 1);

    Elements source, duplicate;
    Insert(source, 0, 1);
    Insert(source, 0, 2);
    Insert(duplicate, 0, 9);
    int offset = 10;
    duplicate.AssignDuplicates(source, offset);
    // Assigning an array to itself must change nothing: 12 and 11 stay, rather than becoming 22
    // and 21 or being lost.
    duplicate.AssignDuplicates(duplicate, offset);
    ExpectHolds(duplicate, {12, 11});
    EXPECT_EQ(duplicate.GapPosition(), 1);
}

} // namespace
