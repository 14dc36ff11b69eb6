#include <BvnResources/Resources.h>
#include <control/Resources.h>

#include <gtest/gtest.h>

using Framework::Resources::GetString;

TEST(ResourceStrings, CanBeReplacedForAScope)
{
    constexpr std::u16string_view kSentenceEnds = u"7c55c288-8ceb-4879-9e5e-f9dafc333f19";
    {
        const HostControl::ScopedResourceString japanese(kSentenceEnds, u"\u3002");
        EXPECT_EQ(GetString(kSentenceEnds), u"\u3002");
    }
    EXPECT_EQ(GetString(kSentenceEnds), u".!?");
    EXPECT_EQ(GetString(u"unknown"), u"");
}
