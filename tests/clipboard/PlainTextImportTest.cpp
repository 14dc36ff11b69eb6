#include <gmock/gmock.h>

#include <QmkFnt/FontStyle.h>
#include <Styles/StyleSheet.h>

#include "chars/CharInfo.h"
#include "clipboard/ImportImp.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "support/EditedTextTest.h"
#include "support/TextRecords.h"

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

    /// "x" in an edit session with undo, the caret after it and bold waiting to be typed.
    TextImp& BoldToFollow(bool artistic)
    {
        TextImp& text = artistic ? ArtisticText(u"x") : ParagraphText({u"x"});
        EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        text.ImpUndo().EnableLocalUndo(true);
        Select(text, {0, 1}, {0, 1});
        STREAMINFO& stream = text.GetStreamInfo();
        stream.insertAttributes.SetWeight(CharacterStyle::Latin, kWeightBold);
        stream.insertAttributes.SetUseWeight(CharacterStyle::Latin, true);
        stream.insertAttributesPending = true;
        return text;
    }

    std::vector<uint8_t> Saved(TextImp& text) { return SavedAtVersion14(*m_info, text, m_sheet).bytes; }

    Styles::StyleSheet m_sheet;
};

/// Which entry each character is on, and whether the entries of the two tables hold the same.
void ExpectSameEntries(const TextImp& text, const TextImp& expected)
{
    ASSERT_EQ(text.NumParagraphs(), expected.NumParagraphs());
    for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
        const CHARACTERARRAY& chars = text._Paragraph(p).Characters();
        const CHARACTERARRAY& reference = expected._Paragraph(p).Characters();
        ASSERT_EQ(chars.GetCount(), reference.GetCount()) << "paragraph " << p;
        for (int32_t i = 0; i < chars.GetCount(); ++i)
            EXPECT_EQ(chars.GetAt(i).GetStyleIndex(), reference.GetAt(i).GetStyleIndex()) << p << "," << i;
        ASSERT_EQ(chars.GetCharInfoCount(), reference.GetCharInfoCount()) << "paragraph " << p;
        for (int32_t i = 0; i < chars.GetCharInfoCount(); ++i) {
            EXPECT_TRUE(chars.GetCharInfo(i).IsEqual(reference.GetCharInfo(i))) << "paragraph " << p << ", entry " << i;
            EXPECT_EQ(chars.GetCharInfo(i).refCount, reference.GetCharInfo(i).refCount) << p << ", entry " << i;
        }
    }
}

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

TEST_F(PlainTextImport, TextGoesInAsItWouldOneCharacterAtATime)
{
    // Bold taken once, then its continuation; letters that the font lacks and that bring a font of their own,
    // right-to-left letters, digits, a tab, a pair beyond U+FFFF, an empty paragraph and a run of repeats; Latin-1
    // letters straight after another font, whose answers for the one-byte codes must not carry over.
    const std::u16string source = u"Bold start, then \u3042\u3044\u3046\u00E9\u00DF and \u0628\u064A\u062A 42\tend.\r\n"
                                  u"Next \U0001F600 line\r\n\r\nlast aaaaaaaaaaaaaaaa";
    for (const bool artistic : {false, true}) {
        SCOPED_TRACE(artistic ? "artistic text" : "paragraph text");
        TextImp& whole = BoldToFollow(artistic);
        TextImp& pieces = BoldToFollow(artistic);

        EXPECT_EQ(Import(whole, source), 1);
        for (size_t i = 0; i < source.size(); ++i) {
            const bool leadsPair = source[i] >= 0xD800 && source[i] < 0xDC00;
            const size_t length = leadsPair ? 2 : 1;
            EXPECT_EQ(Import(pieces, std::u16string_view(source).substr(i, length)), 1);
            i += length - 1;
        }

        EXPECT_EQ(ParagraphsOf(whole), ParagraphsOf(pieces));
        ExpectSameEntries(whole, pieces);
        EXPECT_EQ(Saved(whole), Saved(pieces));

        // The same undo records, and undoing the latest leaves the same.
        EXPECT_EQ(whole.ImpUndo().NumLocalUndo(nullptr, 0, 0), pieces.ImpUndo().NumLocalUndo(nullptr, 0, 0));
        UndoAPI::UNDOOPERATION operation{};
        EXPECT_NE(whole.ImpUndo().LocalUndo(operation), 0);
        EXPECT_NE(pieces.ImpUndo().LocalUndo(operation), 0);
        EXPECT_EQ(ParagraphsOf(whole), ParagraphsOf(pieces));
        ExpectSameEntries(whole, pieces);
    }
}

} // namespace
