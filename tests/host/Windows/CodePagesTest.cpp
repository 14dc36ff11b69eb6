/*
 * Converts text between code pages and UTF-16 in both directions and checks what characters
 * outside a code page turn into.
 */
#include <Windows/CodePages.h>

#include <gtest/gtest.h>

TEST(CodePages, ConvertBothWays)
{
    const struct
    {
        uint32_t codePage;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {42, "\r \xFF", u"\r\uF020\uF0FF"},
        {874, "\xA1", u"\u0E01"},
        {932, "\\\x93\xFA", u"\\\u65E5"},
        {936, "\xD6\xD0", u"\u4E2D"},
        {949, "\xB0\xA1", u"\uAC00"},
        {950, "\xA4\xA4", u"\u4E2D"},
        {1250, "\xE8", u"\u010D"},
        {1251, "\xE8", u"\u0438"},
        {1252, "\x93\xE8", u"\u201C\u00E8"},
        {1253, "\xE1", u"\u03B1"},
        {1254, "\xFD", u"\u0131"},
        {1255, "\xE0", u"\u05D0"},
        {1256, "\xC7", u"\u0627"},
        {1257, "\xE0", u"\u0105"},
        {1258, "\xF5", u"\u01A1"},
        {7, "\x93", u"\u201C"},
        {1252, {}, {}},
    };
    // Each row is used both ways, so its bytes and text must map one to one. In the 932 row the
    // backslash stays one byte while 0x93 0xFA together make one character.
    for (const auto& [codePage, bytes, text] : cases) {
        EXPECT_EQ(MultiByteToWideChar(codePage, bytes), text) << codePage;
        EXPECT_EQ(WideCharToMultiByte(codePage, text), bytes) << codePage;
    }
}

TEST(CodePages, EachLackingCharacterBecomesOneQuestionMark)
{
    // The emoji is a surrogate pair, so four UTF-16 units hold three characters and give three
    // question marks.
    for (const uint32_t codePage : {42, 932, 1252})
        EXPECT_EQ(WideCharToMultiByte(codePage, u"\u05D0\U0001F600\u2063"), "???") << codePage;
}
