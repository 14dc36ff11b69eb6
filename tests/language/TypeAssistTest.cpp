#include <BvnUtils/Singleton.h>
#include <QmkTxt/HostCallback.h>
#include <control/Folders.h>
#include <control/WritingTools.h>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "language/CustomHyphens.h"
#include "language/Lifetime.h"
#include "language/SAmendReplace.h"
#include "language/TypeAssist.h"
#include "support/EditedTextTest.h"
#include "support/FreshProcess.h"
#include "support/GlbText.h"
#include "support/WordLists.h"

using BvnPlatform::BvnStringT;
using Operation = UndoAPI::UNDOOPERATION;

namespace {

constexpr CGlbLang kEnglish{"ENU"};

/// What the host was asked to register, and the numbers it answers with.
struct LinkRegistry
{
    std::vector<BvnStringT> urls;
    int32_t nextLink = 41;

    static LinkRegistry*& Current()
    {
        static LinkRegistry* current = nullptr;
        return current;
    }

    static int Serve(HWND, UINT message, TXT_HostRequest request, void* record)
    {
        if (message != kHostRequestMessage || request != TXT_HostRequest::RegisterHyperlink || !Current())
            return 0;
        auto& link = *static_cast<TXT_HyperlinkRequest*>(record);
        Current()->urls.emplace_back(link.url);
        link.link = ++Current()->nextLink;
        return 1;
    }
};

class TypeAssist : public EditedTextTest
{
protected:
    TypeAssist()
    {
        ForgetWordLists();
        EXPECT_TRUE(HostControl::InstallShippedFiles());
    }
    ~TypeAssist() override
    {
        LinkRegistry::Current() = nullptr;
        ForgetWordLists();
    }

    static WSAmendReplaceData& Settings() { return BvnUtils::Singleton<WSAmendReplaceData>::GetInstance(); }

    static void Type(TextImp& text, std::u16string_view chars)
    {
        for (const CGlbChar code : CGlbChar::WStrToGlbStr(chars))
            ASSERT_NE(text.InsertChar(code, nullptr, nullptr, false, kEnglish, false, false), TXT_RESULT::Failed);
    }

    /// What typing into an empty paragraph text leaves, its paragraph end left out.
    BvnStringT Typed(std::u16string_view chars)
    {
        TextImp& text = Edited({u""});
        Type(text, chars);
        return TextOf(text);
    }

    static BvnStringT TextOf(const TextImp& text)
    {
        BvnStringT chars = CharsOf(text._Paragraph(0));
        if (!chars.empty() && chars.back() == u'\r')
            chars.pop_back();
        return chars;
    }

    static int32_t Caret(TextImp& text) { return text.GetStreamInfo().selection.GetSelectionPoint().character; }

    void ServeLinks(LinkRegistry& registry)
    {
        LinkRegistry::Current() = &registry;
        m_info->initData.callback = &LinkRegistry::Serve;
    }

    const HostControl::TemporaryProfile m_profile;
};

} // namespace

TEST_F(TypeAssist, CorrectsCapitalsOfWordsSentencesAndDaysAsTheyAreFinished)
{
    const struct
    {
        std::u16string_view typed;
        std::u16string_view result;
    } cases[] = {
        {u"HEllo. it is monday ", u"Hello. It is Monday "},
        {u"HELLO HE ", u"HELLO HE "},
        {u"say so! then ok? yes ", u"Say so! Then ok? Yes "},
        {u"e.g. sunday", u"E.g. sunday"},
        {u"\tfriday ", u"\tFriday "},
        {u"wait... now ", u"Wait... Now "},
        {u"me@example.com ok ", u"me@example.com ok "},
        {u"www.example.com ok ", u"www.example.com ok "},
    };
    for (const auto& [typed, result] : cases)
        EXPECT_EQ(Typed(typed), result) << BvnPlatform::ToUtf8(typed);
}

TEST_F(TypeAssist, LeavesTypingAsItIsWhenSwitchedOffForTheTextOrInTheSettings)
{
    TextImp& text = Edited({u""});
    EXPECT_TRUE(static_cast<QmkTxt::Text&>(text).EnableTypeAssist(false));
    Type(text, u"HEllo. it is monday ");
    EXPECT_EQ(TextOf(text), u"HEllo. it is monday ");

    Settings().SetCorrectTwoInitialSetting(false);
    Settings().SetCapitalizeFirstLetterSetting(false);
    Settings().SetCapitalizeNameDaysSetting(false);
    EXPECT_EQ(Typed(u"HEllo. it is monday "), u"HEllo. it is monday ");
}

TEST_F(TypeAssist, AnEndOfEditCorrectsTheWordAtTheCaret)
{
    PARAGRAPH& paragraph = ParagraphText({u"hello. it"})._Paragraph(0);
    EXPECT_TRUE(paragraph.TypeAndSpellAssist(8));
    EXPECT_EQ(CharsOf(paragraph).substr(0, 9), u"hello. It");
    EXPECT_FALSE(paragraph.TypeAndSpellAssist(8));
}

TEST_F(TypeAssist, AfterAnInsertionAtTheCaretTheWordAtTheCaretIsCorrected)
{
    TextImp& source = ParagraphText({u"it is monday "});
    TextImp& text = Edited({u""});
    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), false));
    EXPECT_EQ(TextOf(text), u"it is Monday ");
}

TEST_F(TypeAssist, StraightQuotesBecomeTheLanguagesPairExceptAfterADigit)
{
    const struct
    {
        std::u16string_view typed;
        std::u16string_view result;
        bool straightAfterDigits;
    } cases[] = {
        {u"say \"hi\" ", u"Say \u201Chi\u201D ", false},
        {u"it's 'so' ", u"It\u2019s \u2018so\u2019 ", false},
        {u"a 5\" b", u"A 5\u201D b", false},
        {u"a 5\" b", u"A 5\" b", true},
    };
    for (const auto& [typed, result, straightAfterDigits] : cases) {
        Settings().GetStraightQuotesForNumberSetting(kEnglish);
        Settings().SetStraightQuotesForNumberSetting(straightAfterDigits, kEnglish);
        EXPECT_EQ(Typed(typed), result) << BvnPlatform::ToUtf8(typed);
    }

    Settings().GetChangeQuotesSetting(kEnglish);
    Settings().SetChangeQuotesSetting(false, kEnglish);
    EXPECT_EQ(Typed(u"\"x\""), u"\"x\"");
}

TEST_F(TypeAssist, AQuotePairOfTwoCharactersLeavesTheCaretAfterIt)
{
    BvnStringT open = u"\u00AB\u00A0";
    BvnStringT close = u"\u00A0\u00BB";
    ASSERT_TRUE(Settings().SetDoubleQuotesForLang(open, close, kEnglish));
    TextImp& text = Edited({u""});
    Type(text, u"\"a\"");
    EXPECT_EQ(TextOf(text), u"\u00AB\u00A0a\u00A0\u00BB");
    EXPECT_EQ(Caret(text), 5);
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::TypeAssist);
}

TEST_F(TypeAssist, TypedAddressesBecomeHotLinksOfTheNumberThatTheHostGives)
{
    LinkRegistry registry;
    ServeLinks(registry);
    TextImp& text = Edited({u""});
    Type(text, u"see www.example.com and me@example.com or www.example now ");
    EXPECT_EQ(registry.urls, (std::vector<BvnStringT>{u"http://www.example.com", u"mailto:me@example.com"}));

    const BvnStringT chars = TextOf(text);
    const PARAGRAPH& paragraph = text._Paragraph(0);
    const size_t web = chars.find(u"www.example.com");
    const size_t mail = chars.find(u"me@example.com");
    for (size_t i = 0; i < chars.size(); ++i) {
        const char16_t* link = paragraph.GetCharacter(static_cast<int32_t>(i)).GetHotLink(LookMode::Stored);
        const BvnStringT expected = i >= web && i < web + 15 ? u"42" : i >= mail && i < mail + 14 ? u"43" : u"";
        EXPECT_EQ(link ? BvnStringT(link) : BvnStringT(), expected) << "at " << i;
    }
    EXPECT_EQ(chars, u"See www.example.com and me@example.com or www.example now ") << "no capital in an address";
}

TEST_F(TypeAssist, AfterAPasteTheLastWordOfEveryParagraphIsCorrectedAndLinked)
{
    LinkRegistry registry;
    ServeLinks(registry);
    TextImp& text = Edited({u"it is monday\r", u"", u"see www.example.com\r", u"HEllo"});
    EXPECT_TRUE(text.DoTypeAssist(1, TypeAssistMode::UpToPosition));

    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"it is Monday\r");
    EXPECT_EQ(CharsOf(text._Paragraph(3)), u"Hello");
    EXPECT_EQ(registry.urls, std::vector<BvnStringT>{u"http://www.example.com"});
    const PARAGRAPH& linked = text._Paragraph(2);
    for (int32_t i = 0; i < linked.NumCharacters(); ++i) {
        const char16_t* link = linked.GetCharacter(i).GetHotLink(LookMode::Stored);
        EXPECT_EQ(link ? BvnStringT(link) : BvnStringT(), i >= 4 && i < 19 ? u"42" : u"") << "at " << i;
    }
    // Each correction can be undone, the last one first.
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::TypeAssist);
    UndoAPI::UNDOOPERATION operation{};
    ASSERT_NE(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(CharsOf(text._Paragraph(3)), u"HEllo");
}

TEST_F(TypeAssist, AddressesAreLinkedOnlyWhileTypingOrPastingWithTheSettingOn)
{
    LinkRegistry registry;
    ServeLinks(registry);
    PARAGRAPH& paragraph = ParagraphText({u"www.example.com "})._Paragraph(0);
    EXPECT_FALSE(paragraph.TypeAndSpellAssist(15));
    Settings().SetAutomaticalyHyperlinkSetting(false);
    Typed(u"www.example.com ");
    EXPECT_TRUE(registry.urls.empty());
}

TEST_F(TypeAssist, ClassifiesRunsOfAddressCharacters)
{
    const struct
    {
        std::u16string_view run;
        AddressKind kind;
    } cases[] = {
        {u"www.example.com", AddressKind::Web},  {u"WWW.Example.org", AddressKind::Web},
        {u"www.example", AddressKind::None},     {u"me@example.com", AddressKind::Mail},
        {u"me@example", AddressKind::None},      {u"a@b.co.uk", AddressKind::Mail},
        {u"me.@example.com", AddressKind::None}, {u"example.com", AddressKind::None},
        {u"www..com", AddressKind::None},        {u"a@@b.com", AddressKind::None},
    };
    for (const auto& [run, kind] : cases) {
        const PARAGRAPH& paragraph = ParagraphText({run})._Paragraph(0);
        EXPECT_EQ(paragraph.ClassifyAddress(0, static_cast<int32_t>(run.size()) - 1), kind)
            << BvnPlatform::ToUtf8(run);
    }
    const PARAGRAPH& paragraph = ParagraphText({u"me@example.com"})._Paragraph(0);
    EXPECT_EQ(paragraph.ClassifyAddress(-1, 3), AddressKind::None);
    EXPECT_EQ(paragraph.ClassifyAddress(5, 3), AddressKind::None);
    EXPECT_EQ(paragraph.ClassifyAddress(0, paragraph.NumCharacters()), AddressKind::None);
}

TEST_F(TypeAssist, TypingAWordOfTheUsersHyphenationListInsertsItsOptionalHyphens)
{
    BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    ASSERT_TRUE(BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance().Save());
    ShutDownWordLists();
    TextImp& text = Edited({u""});
    Type(text, u"Hyphenation ");
    EXPECT_EQ(TextOf(text), u"Hy\u00ADphen\u00ADation ");
    EXPECT_EQ(Caret(text), 14);

    // Only the hyphens go in while the text is not corrected.
    TextImp& plain = Edited({u""});
    plain.EnableTypeAssist(false);
    Type(plain, u"hyphenation ");
    EXPECT_EQ(TextOf(plain), u"hy\u00ADphen\u00ADation ");
}

TEST_F(TypeAssist, TrimsWhatSpellCheckingDoesNotSee)
{
    const PARAGRAPH& paragraph = ParagraphText({u"(\u201Cword\u201D),  "})._Paragraph(0);
    int32_t start = 0;
    int32_t end = 9;
    EXPECT_TRUE(paragraph.TrimWordRange(&start, &end, true));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    start = 0;
    end = 9;
    EXPECT_TRUE(paragraph.TrimWordRange(&start, &end, false));
    EXPECT_EQ(end, 9) << "the spaces stay";
    start = 3;
    end = 2;
    EXPECT_FALSE(paragraph.TrimWordRange(&start, &end, true));
    EXPECT_EQ(start, 3);

    // Letters that stand for a symbol or a graphic are trimmed as their kind says, whatever their code.
    PARAGRAPH& marked = ParagraphText({u"xwordy"})._Paragraph(0);
    marked.GetCharacter(0).SetKind(CharKind::Symbol);
    marked.GetCharacter(5).SetKind(CharKind::EmbeddedGraphic);
    start = 0;
    end = 5;
    EXPECT_TRUE(marked.TrimWordRange(&start, &end, true));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
}

// ---- replacements

namespace {

class WordReplacement : public TypeAssist
{
protected:
    struct Case
    {
        std::u16string_view typed;
        std::u16string_view result;
    };

    /// Each typed and followed by a space, which makes the replacement.
    void ExpectReplaced(std::span<const Case> cases)
    {
        for (const auto& [typed, result] : cases) {
            TextImp& text = Edited({u""});
            Type(text, typed);
            EXPECT_EQ(TextOf(text), result) << BvnPlatform::ToUtf8(typed);
            EXPECT_EQ(Caret(text), static_cast<int32_t>(result.size())) << BvnPlatform::ToUtf8(typed);
            EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::TypeAssist) << BvnPlatform::ToUtf8(typed);
        }
    }

    static constexpr Case kWordAndPhrase[] = {
        {u"I saw teh ", u"I saw the "},
        {u"we sat ona ", u"We sat on a "},
        {u"so soon as possible ", u"So soon ASAP "},
    };
};

} // namespace

TEST_F(WordReplacement, TheWritingToolsRulesReplaceWordsAndPhrases)
{
    EXPECT_TRUE(AddWritingToolsTypeAssistRule(Terminated(u"teh").data(), Terminated(u"the").data(), kEnglish));
    EXPECT_TRUE(AddWritingToolsTypeAssistRule(Terminated(u"ona").data(), Terminated(u"on a").data(), kEnglish));
    EXPECT_TRUE(AddWritingToolsTypeAssistRule(Terminated(u"as possible").data(), Terminated(u"ASAP").data(), kEnglish));
    ExpectReplaced(kWordAndPhrase);
    const Case capital[] = {{u"Teh ", u"The "}};
    ExpectReplaced(capital);
}

TEST_F(WordReplacement, WithoutTheWritingToolsTheSwiftAmendListReplaces)
{
    InFreshProcess([this] {
        const HostControl::WritingToolsHider hidden;
        EXPECT_FALSE(AddWritingToolsTypeAssistRule(Terminated(u"x").data(), Terminated(u"y").data(), kEnglish));
        Settings().Add(u"teh", kEnglish, u"the");
        Settings().Add(u"ona", kEnglish, u"on a");
        Settings().Add(u"as possible", kEnglish, u"ASAP");
        ExpectReplaced(kWordAndPhrase);
        EXPECT_EQ(Typed(u"Teh "), u"Teh ") << "the list keeps the case of its words";
        Settings().GetReplaceTypingSetting(kEnglish);
        Settings().SetReplaceTypingSetting(false, kEnglish);
        EXPECT_EQ(Typed(u"teh "), u"Teh ");
    });
}

TEST_F(WordReplacement, TheSpellerTakingTheLanguageReplacesTheWordsOfTheSavedSwiftAmendList)
{
    InFreshProcess([this] {
        Settings().Add(u"teh", kEnglish, u"the");
        Settings().Add(u"ona", kEnglish, u"on a");
        Settings().Add(u"as possible", kEnglish, u"ASAP");
        // The speller reads the list from the user's file.
        EXPECT_EQ(Typed(u"teh "), u"Teh ");
        ASSERT_TRUE(Settings().Save());
        ExpectReplaced(kWordAndPhrase);
    });
}

TEST_F(WordReplacement, APartReplacedInsideTheWordKeepsTheCaretAfterTheSpace)
{
    EXPECT_TRUE(AddWritingToolsTypeAssistRule(Terminated(u"teh").data(), Terminated(u"the").data(), kEnglish));
    TextImp& text = Edited({u""});
    Type(text, u"teh, ");
    EXPECT_EQ(TextOf(text), u"The, ");
    EXPECT_EQ(Caret(text), 5);
}

TEST_F(WordReplacement, AReplacementAlreadyInPlaceIsNotMadeAgain)
{
    const struct
    {
        std::u16string_view text, replacement;
        uint16_t start, length;
        bool inPlace;
    } cases[] = {
        {u"(c) x", u"(c)", 1, 1, true},   {u"c", u"(c)", 0, 1, false}, {u"the", u"the", 0, 3, false},
        {u"(c)", u"(c)", 0, 3, true},     {u"", u"(c)", 0, 0, false},  {u"ab", u"(x)", 0, 2, false},
        {u"x(c)", u"(c)", 9, 1, false},
    };
    for (const auto& [text, replacement, start, length, inPlace] : cases)
        EXPECT_EQ(IsReplacementInPlace(BvnStringT(text), BvnStringT(replacement), start, length), inPlace)
            << BvnPlatform::ToUtf8(text);
}

TEST_F(WordReplacement, RightToLeftAndEastAsianWordsAreNeverReplaced)
{
    // Neither language has a dictionary here, so each would take its rule from the SwiftAmend list.
    const struct
    {
        CGlbLang language;
        std::u16string_view word;
    } cases[] = {
        {CGlbLang("HEB"), u"\u05D0\u05D1"},
        {CGlbLang("JPN"), u"\u3042\u3044"},
    };
    for (const auto& [language, word] : cases) {
        Settings().Add(BvnStringT(word), language, u"x");
        PARAGRAPH& paragraph = ParagraphText({u""})._Paragraph(0);
        AppendChars(paragraph, BvnStringT(word) + u" ", language);
        ASSERT_EQ(paragraph.GetCharacter(0).GetGlbLang(), language);
        bool changed = false;
        EXPECT_EQ(paragraph.ReplaceTypedWord(2, nullptr, 0, &changed), 2);
        EXPECT_FALSE(changed);
        EXPECT_EQ(CharsOf(paragraph).substr(0, 2), word);
    }
}
