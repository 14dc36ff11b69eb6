#include <BvnUtils/Any.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using BvnUtils::Any;

enum class Side : int32_t
{
    Left,
    Right
};

TEST(Any, GivesAValueBackOnlyAsItsExactType)
{
    const Any number = int32_t{1};
    EXPECT_EQ(number.Get<int32_t>(), 1);
    EXPECT_THROW(number.Get<uint32_t>(), std::bad_cast);
    EXPECT_THROW(number.Get<bool>(), std::bad_cast);
    EXPECT_THROW(number.Get<Side>(), std::bad_cast);
    EXPECT_THROW(Any().Get<int32_t>(), std::bad_cast);
    EXPECT_EQ(number.TryGet<std::u16string>(), nullptr);

    int target = 0;
    EXPECT_TRUE(Any(&target).Is<int*>());
    EXPECT_FALSE(Any(&target).Is<const int*>());
}

TEST(Any, ComparesByTypeAndValue)
{
    const auto makeDistinct = [] {
        return std::vector<Any>{Any(),
                                0,
                                1,
                                1u,
                                true,
                                Side::Right,
                                std::u16string(u"a"),
                                std::u16string(u"b"),
                                std::vector{1, 2},
                                std::vector{1, 3}};
    };
    const std::vector<Any> left = makeDistinct();
    const std::vector<Any> right = makeDistinct();
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].Hash(), right[i].Hash()) << i;
        for (size_t j = 0; j < right.size(); ++j) {
            EXPECT_EQ(left[i] == right[j], i == j) << i << ' ' << j;
            EXPECT_EQ((left[i] < right[j]) + (right[j] < left[i]), i == j ? 0 : 1) << i << ' ' << j;
        }
    }
    EXPECT_TRUE(Any(-1) < Any(0));
}

TEST(Any, SharesALargeValueUntilTheLastHolderGoes)
{
    using Value = std::shared_ptr<int>;
    const Value value = std::make_shared<int>();
    Any first = value;
    Any second = first;
    EXPECT_EQ(&first.Get<Value>(), &second.Get<Value>());

    first = 5;
    const Any& same = second;
    second = same;
    Any third = std::move(second);
    EXPECT_EQ(value.use_count(), 2);
    third = Any();
    EXPECT_EQ(value.use_count(), 1);
}

} // namespace
