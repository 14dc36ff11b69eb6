/*
 * Tests the user's own hyphenation list and how its entries become optional hyphens in text. The
 * list is a singleton backed by an XML file in the profile folder; releasing the instance after a
 * save makes the next access read that file, which stands for a restart. The later tests add
 * words, build a paragraph and apply the hyphens as typing, pasting, importing or reapplying
 * would. Expected texts write each optional hyphen as a tilde.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/Singleton.h>
#include <BvnUtils/SystemIO.h>
#include <BvnXml/Xml.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

#include "clipboard/ImportImp.h"
#include "language/CustomHyphenMode.h"
#include "language/CustomHyphens.h"
#include "support/TextTest.h"
#include "support/WordLists.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kGerman{"DEU"};
/// What an optional hyphen looks like in the expected texts.
constexpr char16_t kSoft = u'\u00AD';

using List = BvnUtils::Singleton<WCustomHyphenXmlData>;

// Turns the readable tildes of an expected text into real soft hyphens, so a test text must not
// contain a tilde of its own.
BvnStringT WithSoftHyphens(std::u16string_view text)
{
    return BvnPlatform::ReplaceAll(text, u"~", std::u16string(1, kSoft));
}

class CustomHyphens : public TextTest
{
protected:
    // The list outlives a single test, so it is forgotten at both ends to keep words from leaking
    // between tests.
    CustomHyphens() { ForgetWordLists(); }
    // What typing read of the SwiftAmend settings goes too.
    ~CustomHyphens() override { ForgetWordLists(); }

    static WCustomHyphenXmlData& TheList() { return List::GetInstance(); }
    static BvnStringT FilePath() { return SystemIO::Path::Combine(GetUserProfileCustomDir(), u"Hyphenations.xml"); }

    // The text holds just this one paragraph. The reference points into that text, and tests
    // finish with one paragraph before they ask for another.
    PARAGRAPH& ParagraphOf(std::u16string_view chars) { return ParagraphText({chars})._Paragraph(0); }

    /// The paragraph's characters without its end.
    static BvnStringT TextOf(const PARAGRAPH& paragraph)
    {
        BvnStringT chars = CharsOf(paragraph);
        // Checks for emptiness first, because back() on an empty string is undefined.
        if (!chars.empty() && chars.back() == u'\r')
            chars.pop_back();
        return chars;
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so
    // both calls to ForgetWordLists run while the temporary profile exists.
    const HostControl::TemporaryProfile m_profile;
};

} // namespace

TEST_F(CustomHyphens, TheListKeepsWordsPerLanguageAcrossARestart)
{
    WCustomHyphenXmlData& list = TheList();
    EXPECT_EQ(list.Count(kEnglish), 0);
    list.Add(u"hyphenation", kEnglish, u"hyph-en-ation");
    // Adding a word again for the same language replaces its hyphenated form, which is why English
    // ends up with two words and not three.
    list.Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    list.Add(u"typesetting", kEnglish, u"type-set-ting");
    list.Add(u"silbe", kGerman, u"sil-be");
    // An entry without a language is dropped, as the count of 0 after the restart shows.
    list.Add(u"ignored", CGlbLang(), u"ig-nored");
    list.SetInsertWhileTyping(false);
    list.SetShowAllLanguages(true);
    ASSERT_TRUE(list.Save());

    // The save has to come before this, since the new instance knows only what the file holds.
    List::ReleaseInstance();
    WCustomHyphenXmlData& again = TheList();
    EXPECT_EQ(again.Count(kEnglish), 2);
    EXPECT_EQ(again.Count(kGerman), 1);
    EXPECT_EQ(again.Count(CGlbLang()), 0);
    BvnStringT original;
    BvnStringT hyphenated;
    EXPECT_TRUE(again.GetAt(1, kEnglish, original, hyphenated));
    EXPECT_EQ(original, u"typesetting");
    EXPECT_EQ(hyphenated, u"type-set-ting");
    // Indexes start at 0, so 2 is just past the end. A failed lookup also empties the strings that
    // the previous call filled.
    EXPECT_FALSE(again.GetAt(2, kEnglish, original, hyphenated));
    EXPECT_TRUE(original.empty() && hyphenated.empty());
    EXPECT_FALSE(again.Lookup(u"hyphenation", kGerman, hyphenated));
    EXPECT_TRUE(hyphenated.empty());

    std::vector<unsigned> positions;
    EXPECT_TRUE(again.LookupHyphenIndex(u"hyphenation", kEnglish, positions));
    // Positions are indexes into the hyphenated form, not the plain word. In "hy-phen-ation" the
    // second hyphen follows six letters and one earlier hyphen, giving 7.
    EXPECT_EQ(positions, (std::vector<unsigned>{2, 7}));
    EXPECT_FALSE(again.GetInsertWhileTyping());
    // This option was never set, so it shows the default of true, while the typing option kept the
    // false that was saved.
    EXPECT_TRUE(again.GetInsertWhenPastingOrImporting());
    EXPECT_TRUE(again.GetShowAllLanguages());

    again.Remove(u"hyphenation", kEnglish);
    EXPECT_FALSE(again.LookupHyphenIndex(u"hyphenation", kEnglish, positions));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(again.Count(kEnglish), 1);

    // The file speaks the names that the host's dialog reads.
    WXmlDoc file;
    ASSERT_TRUE(file.Load(FilePath()));
    const WXmlNode english = file.GetRoot().FindChild(u"language", u"langID", u"ENU");
    EXPECT_EQ(file.GetRoot().GetName(), u"hyphenations");
    EXPECT_FALSE(english.FindChild(u"word", u"original", u"typesetting").IsNull());
}

TEST_F(CustomHyphens, AHyphenInFrontIsNoPlaceToBreak)
{
    TheList().Add(u"-ab", kEnglish, u"-a-b");
    std::vector<unsigned> positions;
    EXPECT_TRUE(TheList().LookupHyphenIndex(u"-ab", kEnglish, positions));
    // In "-a-b" the hyphen at index 0 belongs to the word itself, so only the one at index 2 is
    // reported.
    EXPECT_EQ(positions, std::vector<unsigned>{2});
}

TEST_F(CustomHyphens, AFileThatCannotBeReadIsSetAsideNotWrittenOver)
{
    // The XML breaks off inside a tag, so it cannot be parsed.
    const std::string damaged = "<hyphenations><language langID='ENU'><word original='x'";
    // The second round finds the first name taken and must use a numbered one, so an earlier
    // damaged file is kept as well.
    for (const char16_t* setAside : {u"Hyphenations.unreadable.xml", u"Hyphenations.unreadable-1.xml"}) {
        ASSERT_TRUE(SystemIO::File::WriteAllBytes(FilePath(), damaged));
        // Without the release the list in memory would stay in use and the damaged file would not
        // be read.
        List::ReleaseInstance();
        EXPECT_EQ(TheList().Count(kEnglish), 0);
        EXPECT_EQ(SystemIO::File::ReadAllBytes(SystemIO::Path::Combine(GetUserProfileCustomDir(), setAside)), damaged);
        TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
        EXPECT_TRUE(TheList().Save());
    }
    List::ReleaseInstance();
    // The save in the last round wrote a good file under the usual name, so the list can be read
    // again.
    EXPECT_EQ(TheList().Count(kEnglish), 1);
}

TEST_F(CustomHyphens, AWordTypedGetsTheUsersOptionalHyphens)
{
    TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    ASSERT_TRUE(TheList().Save());
    List::ReleaseInstance();
    // The position may be inside the word or just after it, even past a closing bracket. The word
    // keeps its own capitals. Only punctuation inside the word makes the call return false; a word
    // that is not listed, such as "hyphenations", still counts as handled.
    const struct
    {
        std::u16string_view typed;
        int32_t at;
        std::u16string_view result;
        bool handled;
    } cases[] = {
        {u"Hyphenation ", 11, u"Hy~phen~ation ", true},     {u"HYPHENATION", 3, u"HY~PHEN~ATION", true},
        {u"(hyphenation) ", 13, u"(hy~phen~ation) ", true}, {u"hyphen.ation ", 12, u"hyphen.ation ", false},
        {u"hyphenations ", 12, u"hyphenations ", true},
    };
    for (const auto& [typed, at, result, handled] : cases) {
        PARAGRAPH& paragraph = ParagraphOf(typed);
        int32_t next = -1;
        EXPECT_EQ(paragraph.ApplyCustomHyphensToWord(at, &next), handled) << BvnPlatform::ToUtf8(typed);
        EXPECT_EQ(TextOf(paragraph), WithSoftHyphens(result)) << BvnPlatform::ToUtf8(typed);
    }

    PARAGRAPH& typed = ParagraphOf(u"Hyphenation ");
    // The word ends at 11 and two hyphens go in, so the returned position is 13.
    EXPECT_EQ(typed.ApplyCustomHyphens(11, CustomHyphenMode::Word), 13) << "after the word and its two hyphens";
    // A value that is neither of the modes returns 0.
    EXPECT_EQ(typed.ApplyCustomHyphens(11, static_cast<CustomHyphenMode>(0)), 0);
}

TEST_F(CustomHyphens, EitherOptionLetsTheHyphensIntoTypingAndPasting)
{
    TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    const struct
    {
        bool typing, pasting;
        std::u16string_view result;
    } cases[] = {
        {false, false, u"hyphenation "},
        {true, false, u"hy~phen~ation "},
        {false, true, u"hy~phen~ation "},
    };
    // The mode does not choose which option counts: with either option on, both modes insert
    // hyphens, and only turning both off stops them.
    for (const auto& [typing, pasting, result] : cases) {
        TheList().SetInsertWhileTyping(typing);
        TheList().SetInsertWhenPastingOrImporting(pasting);
        PARAGRAPH& typed = ParagraphOf(u"hyphenation ");
        typed.ApplyCustomHyphens(11, CustomHyphenMode::Word);
        EXPECT_EQ(TextOf(typed), WithSoftHyphens(result));
        PARAGRAPH& pasted = ParagraphOf(u"hyphenation ");
        // Position 12 is the end of the text, from which this mode covers the words before it.
        pasted.ApplyCustomHyphens(12, CustomHyphenMode::WordsBefore);
        EXPECT_EQ(TextOf(pasted), WithSoftHyphens(result));
    }
}

TEST_F(CustomHyphens, ImportedPlainTextTakesThemThoughTypeAssistIsOffMeanwhile)
{
    TextImp& text = ParagraphText({u""});
    const std::u16string plain = u"Hyphenation and hyphenation.";
    ASSERT_EQ(text.ImpImport().ImportTXT(plain.c_str(), CGlbLang()), 1);
    EXPECT_EQ(TextOf(text._Paragraph(0)), plain) << "nothing to put in while the list is empty";

    // The list is filled only after the first import, so the two imports differ in nothing but the
    // listed word.
    TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    TextImp& listed = ParagraphText({u""});
    ASSERT_EQ(listed.ImpImport().ImportTXT(plain.c_str(), CGlbLang()), 1);
    // Both occurrences are changed, the capital is kept, and the full stop after the last word
    // does not prevent the match.
    EXPECT_EQ(TextOf(listed._Paragraph(0)), WithSoftHyphens(u"Hy~phen~ation and hy~phen~ation."));
}

TEST_F(CustomHyphens, APasteHyphenatesEveryWordUntilOneHasPunctuationInside)
{
    TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    TheList().Add(u"ab", kEnglish, u"a-b");
    const struct
    {
        std::u16string_view pasted;
        std::u16string_view result;
    } cases[] = {
        {u"hyphenation and hyphenation", u"hy~phen~ation and hy~phen~ation"},
        // The last word is looked at although the hyphens before it moved it.
        {u"hyphenation ab", u"hy~phen~ation a~b"},
        {u"hyphenation e.g. hyphenation", u"hy~phen~ation e.g. hyphenation"},
        {u"  hyphenation", u"  hy~phen~ation"},
    };
    for (const auto& [pasted, result] : cases) {
        PARAGRAPH& paragraph = ParagraphOf(pasted);
        // The end passed in is the length before any hyphen goes in. In "hyphenation ab" that is
        // 14, but two hyphens move "ab" from 12 to 14, so the end has to move along with the text.
        // "e.g." ends the walk, leaving the word after it unchanged.
        paragraph.ApplyCustomHyphens(static_cast<int32_t>(pasted.size()), CustomHyphenMode::WordsBefore);
        EXPECT_EQ(TextOf(paragraph), WithSoftHyphens(result)) << BvnPlatform::ToUtf8(pasted);
    }
    // Nothing lies before position 0, so there is no word to work on and the result is 0.
    EXPECT_EQ(ParagraphOf(u"hyphenation").ApplyCustomHyphens(0, CustomHyphenMode::WordsBefore), 0);
}

TEST_F(CustomHyphens, ApplyingAgainWalksTheRangeWhateverTheSpacesBetweenWords)
{
    TheList().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    PARAGRAPH& paragraph = ParagraphOf(u"hyphenation   hyphenation ab");
    // True means that the walk reached the end of the range. The three spaces do not stop it, and
    // "ab" stays whole because this test does not list it.
    EXPECT_TRUE(paragraph.ReApplyCustomOptionalHyphens(0, paragraph.NumCharacters()));
    EXPECT_EQ(TextOf(paragraph), WithSoftHyphens(u"hy~phen~ation   hy~phen~ation ab"));

    PARAGRAPH& stopped = ParagraphOf(u"hyphenation e.g. hyphenation");
    // False reports the stop at "e.g.", yet the hyphens put in before that point remain.
    EXPECT_FALSE(stopped.ReApplyCustomOptionalHyphens(0, stopped.NumCharacters()));
    EXPECT_EQ(TextOf(stopped), WithSoftHyphens(u"hy~phen~ation e.g. hyphenation"));
    // A negative start is refused.
    EXPECT_FALSE(stopped.ReApplyCustomOptionalHyphens(-1, 3));
}

TEST_F(CustomHyphens, AHyphenatedFormThatIsNotTheWordsPutsNothingOutsideItNorTwiceInOnePlace)
{
    // Only hyphens that fall between letters of the word count, and a run of them gives one. For
    // "ab", the form "a-b-c-d-e" therefore yields a single hyphen, and the end moves from 2 to 3.
    // "hy--phen---at-ion" yields three, so 11 letters end at 14.
    const struct
    {
        std::u16string_view word;
        BvnStringT hyphenated;
        std::u16string_view result;
        int32_t next;
    } cases[] = {
        {u"ab", u"a-b-c-d-e", u"a~b cd", 3},
        {u"ab", u"a---b", u"a~b cd", 3},
        {u"ab", u"a-" + BvnStringT(5000, u'-') + u"b-", u"a~b cd", 3},
        {u"hyphenation", u"hy--phen---at-ion", u"hy~phen~at~ion cd", 14},
    };
    for (const auto& [word, hyphenated, result, next] : cases) {
        // The first three rows share the word "ab", so each addition replaces the form left by the
        // row before.
        TheList().Add(BvnStringT(word), kEnglish, hyphenated);
        PARAGRAPH& paragraph = ParagraphOf(BvnStringT(word) + u" cd");
        int32_t after = 0;
        EXPECT_TRUE(paragraph.ApplyCustomHyphensToWord(0, &after));
        // Only the first 20 characters go into the message, because one form has more than 5000
        // hyphens.
        EXPECT_EQ(TextOf(paragraph), WithSoftHyphens(result)) << BvnPlatform::ToUtf8(hyphenated.substr(0, 20));
        EXPECT_EQ(after, next);
    }
}
