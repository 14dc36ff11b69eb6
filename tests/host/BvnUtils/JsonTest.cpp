#include <BvnUtils/Json.h>

#include <gtest/gtest.h>

namespace {

TEST(Json, WritesWhatItReadWithoutWhiteSpace)
{
    const auto object = Json::Parse(uR"({ "b" : [true, null, 1.5], "a" : {"t": "\"\u00e9\ud83d\ude00"} })");
    ASSERT_TRUE(object);
    EXPECT_EQ(*object->Find(u"a")->AsObject()->Find(u"t")->AsString(), u"\"\u00e9\U0001F600");
    EXPECT_EQ(object->Find(u"c"), nullptr);
    EXPECT_EQ(Json::Write(*object), u"{\"a\":{\"t\":\"\\\"\u00e9\U0001F600\"},\"b\":[true,null,1.5]}");
}

TEST(Json, RefusesWhatIsNoSoundObject)
{
    const std::u16string tooDeep = u"{\"a\":" + std::u16string(200'000, u'[') + std::u16string(200'000, u']') + u"}";
    const std::u16string texts[] = {u"", u"{", u"[]", u"3", u"{} x", u"{\"a\":}", u"{\"a\":1e999}", tooDeep};
    for (const std::u16string& text : texts)
        EXPECT_FALSE(Json::Parse(text)) << BvnPlatform::ToUtf8(text.substr(0, 20));
}

} // namespace
