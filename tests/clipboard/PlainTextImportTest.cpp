#include <gmock/gmock.h>

#include "clipboard/ImportImp.h"
#include "support/EditedTextTest.h"

#include <string>

namespace {

using testing::ElementsAre;

class PlainTextImport : public EditedTextTest
{
protected:
    static int Import(TextImp& text, std::u16string_view chars)
    {
        const std::u16string terminated(chars);
        return text.ImpImport().ImportTXT(terminated.c_str(), CGlbLang());
    }
};

TEST_F(PlainTextImport, LineBreaksBreakParagraphTextAndStayCharactersInArtisticText)
{
    TextImp& paragraphs = ParagraphText({u""});
    EXPECT_EQ(Import(paragraphs, u"a\r\nb"), 1);
    EXPECT_THAT(ParagraphsOf(paragraphs), ElementsAre(u"a", u"b"));

    TextImp& artistic = ArtisticText(u"");
    EXPECT_EQ(Import(artistic, u"a\r\nb"), 1);
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(u"a\rb"));

    // The text's own break character breaks paragraphs as a return does; a lone line feed is dropped.
    TextImp& other = ParagraphText({u""});
    EXPECT_EQ(Import(other, u"x\u2029y\nz"), 1);
    EXPECT_THAT(ParagraphsOf(other), ElementsAre(u"x", u"yz"));
}

TEST_F(PlainTextImport, LeadingReturnsAtTheStartOfArtisticTextAreDropped)
{
    TextImp& text = ArtisticText(u"");
    EXPECT_EQ(Import(text, u"\r\rx\ry"), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"x\ry"));

    // A text that is not being edited takes the import at its end, where a return may stand.
    TextImp& appended = ArtisticText(u"AB");
    EXPECT_EQ(Import(appended, u"\rx"), 1);
    EXPECT_THAT(ParagraphsOf(appended), ElementsAre(u"AB\rx"));
}

TEST_F(PlainTextImport, EmptyAndMissingSources)
{
    TextImp& text = ParagraphText({u"ab"});
    EXPECT_EQ(Import(text, u""), 1);
    EXPECT_EQ(text.ImpImport().ImportTXT(static_cast<const char16_t*>(nullptr), CGlbLang()), 0);
    EXPECT_EQ(text.ImpImport().ImportTXT(static_cast<const char*>(nullptr), CGlbLang()), 0);
    EXPECT_EQ(text.ImpImport().ImportTXT(static_cast<const CGlbChar*>(nullptr), CGlbLang()), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
}

TEST_F(PlainTextImport, AllThreeFormsGoInAtTheEndOfATextThatIsNotEdited)
{
    TextImp& text = ParagraphText({u"ab"});
    EXPECT_EQ(text.ImpImport().ImportTXT("cd", CGlbLang()), 1);
    GlbString glb = CGlbChar::WStrToGlbStr(u"e\rf");
    glb.push_back(CGlbChar());
    EXPECT_EQ(text.ImpImport().ImportTXT(glb.data(), CGlbLang()), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abcde", u"f"));
    EXPECT_EQ(text.GetEditMode(), EditMode::None);
}

TEST_F(PlainTextImport, ManyBuffersWithPairsAndBreaksGoInWhole)
{
    // 5000 characters: lines of nine letters and a pair beyond U+FFFF, with CR LF between them.
    std::u16string source;
    std::vector<std::u16string> lines;
    size_t characters = 0;
    while (characters < 5000) {
        std::u16string line = u"abcdefghi\U0001F600";
        characters += line.size() + 2;
        lines.push_back(line);
        source += line + u"\r\n";
    }
    source.resize(source.size() - 2);

    TextImp& paragraphs = ParagraphText({u""});
    EXPECT_EQ(Import(paragraphs, source), 1);
    EXPECT_EQ(ParagraphsOf(paragraphs), lines);
    // The pair is one character of the paragraph.
    EXPECT_EQ(paragraphs._Paragraph(0).NumCharacters(), 10);

    std::u16string joined;
    for (const std::u16string& line : lines)
        joined += line + u"\r";
    joined.pop_back();
    TextImp& artistic = ArtisticText(u"");
    EXPECT_EQ(Import(artistic, source), 1);
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(joined));
}

TEST_F(PlainTextImport, AFullParagraphDropsTheRestOfItsCharactersUpToTheNextBreak)
{
    TextImp& text = ParagraphText({std::u16string(31998, u'x')});
    EXPECT_EQ(Import(text, u"abcd\refg"), 1);
    const std::vector<std::u16string> result = ParagraphsOf(text);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], std::u16string(31998, u'x') + u"ab");
    EXPECT_EQ(result[1], u"efg");
}

TEST_F(PlainTextImport, WholeTextReplacementLeavesExactlyTheNewStringInOrOutOfAnEdit)
{
    GlbString replacement = CGlbChar::WStrToGlbStr(u"new\rtext");
    replacement.push_back(CGlbChar());

    TextImp& idle = ParagraphText({u"old", u"stuff"});
    EXPECT_TRUE(idle.Replace(replacement.data(), false));
    EXPECT_THAT(ParagraphsOf(idle), ElementsAre(u"new", u"text"));
    EXPECT_EQ(idle.GetEditMode(), EditMode::None);

    TextImp& edited = Edited({u"old", u"stuff"});
    Select(edited, {0, 1}, {1, 2});
    EXPECT_TRUE(edited.Replace(replacement.data(), true));
    EXPECT_THAT(ParagraphsOf(edited), ElementsAre(u"new", u"text"));
    EXPECT_EQ(edited.GetEditMode(), EditMode::TextTool);

    TextImp& artistic = ArtisticText(u"old");
    EXPECT_TRUE(artistic.Replace(replacement.data(), false));
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(u"new\rtext"));
}

} // namespace
