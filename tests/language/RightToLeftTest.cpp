/*
 * Checks what makes a text, a paragraph or a position count as right-to-left. Two states of a
 * paragraph are set apart from each other: whether it is enabled for right-to-left, and which
 * direction it has; the direction counts only where the paragraph is enabled. The user's keyboards
 * and window can also show the controls, so tests that depend on them hold user settings in a
 * scope of their own.
 */
#include <BvnInternationalization/Keyboard.h>
#include <control/UserSettings.h>

#include <algorithm>
#include <functional>

#include "core/ParagraphArray.h"
#include "glyphs/GlyphCluster.h"
#include "support/TextTest.h"

namespace {

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kHebrew{"HEB"};

class RightToLeft : public TextTest
{
protected:
    /// One paragraph of Latin letters and then Hebrew ones, shaped.
    TextImp& Mixed(std::u16string_view latin, std::u16string_view hebrew)
    {
        // Starting from an empty paragraph lets each group of letters bring its own language; the
        // mixed text then has its one change of direction where the Hebrew begins.
        TextImp& text = ParagraphText({u""});
        text.EnableRTLText(0);
        PARAGRAPH& paragraph = text._Paragraph(0);
        AppendChars(paragraph, latin, kEnglish);
        AppendChars(paragraph, hebrew, kHebrew);
        // Gives the characters their clusters, which IsAmbiguous needs.
        paragraph.ShapeAllRuns();
        return text;
    }
};

TEST_F(RightToLeft, EnablingMarksTheTextAndOneParagraph)
{
    TextImp& text = ParagraphText({u"a", u"b"});
    EXPECT_FALSE(text.IsRTLEnabled(1));
    text.EnableRTLText(1);
    EXPECT_TRUE(text.IsRTLEnabled(1));
    EXPECT_TRUE(TextImp::IsRTLEnabled(text._Paragraph(1)));
    EXPECT_FALSE(text.IsRTLEnabled(0));
    // Paragraph 2 lies past the end and -1 before the start; both answer false instead of failing.
    EXPECT_FALSE(text.IsRTLEnabled(2));
    EXPECT_FALSE(text.IsRTLEnabled(-1));
    EXPECT_TRUE(text.IsRTLControlsEnabled());
}

TEST_F(RightToLeft, TellsRightToLeftCharactersOnlyInEnabledParagraphs)
{
    TextImp& text = Mixed(u"ab", u"\u05D0\u05D1");
    EXPECT_FALSE(text.HasRTLCharInfo(0, 1));
    // Index 2 is the first Hebrew letter after "ab", so the answer turns there. The two lines
    // below show that -1 for either argument answers false.
    EXPECT_TRUE(text.HasRTLCharInfo(0, 2));
    EXPECT_FALSE(text.HasRTLCharInfo(0, -1));
    EXPECT_FALSE(text.HasRTLCharInfo(-1, 2));

    TextImp& plain = ParagraphText({u""});
    AppendChars(plain._Paragraph(0), u"\u05D0", kHebrew);
    // Adding Hebrew letters enables the paragraph by itself, so it is switched off again to leave
    // a Hebrew character in a paragraph that is not enabled.
    plain._Paragraph(0).Characters().SetRTLEnabled(false);
    EXPECT_FALSE(plain.HasRTLCharInfo(0, 0)) << "the paragraph is not enabled";

    // An empty enabled paragraph goes by the keyboard.
    TextImp& empty = ParagraphText({u""});
    empty.EnableRTLText(0);
    const HostControl::ScopedUserSettings hebrew({.currentKeyboard = kHebrew});
    EXPECT_TRUE(empty.HasRTLCharInfo(0, 0));
}

TEST_F(RightToLeft, TheCaretsParagraphHasADirectionOnlyWhenEnabled)
{
    TextImp& text = ParagraphText({u"a", u"b"});
    text._Paragraph(1).Characters().SetRTLEnabled(true);
    text._Paragraph(1).SetParaRTL(true);
    // Paragraph 0 gets the direction without being enabled, so a caret there must still answer
    // false.
    text._Paragraph(0).SetParaRTL(true);
    SELECTION& selection = text.GetStreamInfo().selection;
    selection.SetSelection(0, 0);
    EXPECT_FALSE(text.IsParaRTL());
    selection.SetSelection(1, 1);
    EXPECT_TRUE(text.IsParaRTL());

    EXPECT_FALSE(text.IsSelNext());
    // Only a real selection can have the flag: it now runs from 0 to 1 in paragraph 1, and the
    // text must answer what the selection itself says.
    selection.SetSelection(1, 0, 1, 1);
    selection.SetSelectedNext(true);
    EXPECT_EQ(text.IsSelNext(), selection.IsSelectedNext());
}

TEST_F(RightToLeft, OnlyABoundaryOfDirectionsIsAmbiguous)
{
    TextImp& text = Mixed(u"ab", u"\u05D0\u05D1");
    // Without a cluster the loop would fail at position 2 for a reason that has nothing to do with
    // directions.
    ASSERT_NE(text._Paragraph(0).GetCharacter(2).GetGlyphCluster(), nullptr);
    // Four characters have positions 0 to 4, so -1 and 5 try both sides outside. Only 2 lies
    // between "b" and the first Hebrew letter.
    for (int32_t position = -1; position <= 5; ++position)
        EXPECT_EQ(text.IsAmbiguous(0, position), position == 2) << position;
    EXPECT_FALSE(text.IsAmbiguous(1, 2));

    TextImp& unshaped = ParagraphText({u""});
    AppendChars(unshaped._Paragraph(0), u"ab", kEnglish);
    AppendChars(unshaped._Paragraph(0), u"\u05D0", kHebrew);
    EXPECT_FALSE(unshaped.IsAmbiguous(0, 2)) << "without clusters nothing is shown";
}

TEST_F(RightToLeft, TheFrameGoesByItsFirstParagraph)
{
    // Starts as true to show that the call writes false itself.
    bool enabled = true;
    const TextImp empty(*m_info, nullptr, /*artistic=*/false, /*rightToLeft=*/false);
    EXPECT_FALSE(empty.IsFrameRTL(&enabled));
    EXPECT_FALSE(enabled);

    TextImp& text = ParagraphText({u"a", u"b"});
    text.EnableRTLText(1);
    text._Paragraph(1).SetParaRTL(true);
    // Set back to true, because the call above left it false and the check would otherwise prove
    // nothing.
    enabled = true;
    EXPECT_FALSE(text.IsFrameRTL(&enabled));
    EXPECT_FALSE(enabled) << "only the first paragraph counts";

    text.EnableRTLText(0);
    text._Paragraph(0).SetParaRTL(true);
    EXPECT_TRUE(text.IsFrameRTL(&enabled));
    EXPECT_TRUE(enabled);
}

TEST_F(RightToLeft, ControlsShowForAnyOfTheirReasons)
{
    // Default settings hold for the whole test, so neither a keyboard nor the window gives the
    // answer. The inner scopes add one reason at a time, and the last check shows that each went
    // with its scope.
    const HostControl::ScopedUserSettings western(HostControl::UserSettings{});
    const TextImp empty(*m_info, nullptr, /*artistic=*/false, /*rightToLeft=*/false);
    EXPECT_FALSE(empty.IsRTLControlsEnabled());
    const TextImp marked(*m_info, nullptr, /*artistic=*/false, /*rightToLeft=*/true);
    EXPECT_TRUE(marked.IsRTLControlsEnabled());

    TextImp& text = ParagraphText({u"a", u"b"});
    EXPECT_FALSE(text.IsRTLControlsEnabled());
    text._Paragraph(1).Characters().SetRTLEnabled(true);
    EXPECT_TRUE(text.IsRTLControlsEnabled()) << "a paragraph alone";
    // Takes this reason away again; otherwise the checks of the keyboard and the window would pass
    // because of it.
    text._Paragraph(1).Characters().SetRTLEnabled(false);
    {
        const HostControl::ScopedUserSettings keyboard({.otherKeyboards = {kHebrew}});
        EXPECT_TRUE(text.IsRTLControlsEnabled()) << "an installed keyboard";
    }
    {
        const HostControl::ScopedUserSettings window({.rtlWindow = true});
        EXPECT_TRUE(text.IsRTLControlsEnabled()) << "the window";
    }
    EXPECT_FALSE(text.IsRTLControlsEnabled());
}

/// The paragraphs' part of the answer is kept between keys, and must follow every change that can alter it.
TEST_F(RightToLeft, ControlsFollowEveryChangeOfTheParagraphs)
{
    const HostControl::ScopedUserSettings western(HostControl::UserSettings{});
    TextImp& text = ParagraphText({u"a", u"b", u"c"});
    // Walks the paragraphs afresh at each call and keeps nothing, so it can judge the answer that
    // the text keeps.
    const auto anyEnabled = [&] {
        return std::ranges::any_of(text._Paragraphs().All(), [](const PARAGRAPH& p) { return p.IsDefaultRTL(); });
    };
    const auto enabledParagraph = [&] {
        return std::make_unique<PARAGRAPH>(text, kEnglish, NewParagraphOptions{.rightToLeft = true});
    };
    std::unique_ptr<PARAGRAPH> taken;
    // Each step starts from what the one before left, so the order is fixed. From a, b, c: Hebrew
    // enables c, which is then removed; an enabled paragraph E comes in at 0, is taken out, and
    // goes back at 1 to give a, E, b; a plain one replaces E, an enabled one replaces a, and
    // removing 0 to 1 leaves b alone.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"enabled", [&] { text._Paragraph(1).Characters().SetRTLEnabled(true); }},
        {"disabled", [&] { text._Paragraph(1).Characters().SetRTLEnabled(false); }},
        {"typed Hebrew", [&] { AppendChars(text._Paragraph(2), u"\u05D0", kHebrew); }},
        {"removed", [&] { text._Paragraphs().RemoveAt(2); }},
        {"inserted enabled", [&] { text._Paragraphs().InsertAt(0, enabledParagraph()); }},
        {"taken", [&] { taken = text._Paragraphs().TakeAt(0); }},
        {"put back", [&] { text._Paragraphs().InsertAt(1, std::move(taken)); }},
        {"replaced", [&] { text._Paragraphs().ReplaceAt(1, std::make_unique<PARAGRAPH>(text, kEnglish)); }},
        {"exchanged", [&] { taken = text._Paragraphs().ExchangeAt(0, enabledParagraph()); }},
        {"range removed", [&] { text._Paragraphs().RemoveRange(0, 1); }},
    };
    // Each change turns the answer over.
    bool expected = false;
    // Also makes the text keep an answer before the first change, so that this change has
    // something old to outdate.
    EXPECT_FALSE(text.IsRTLControlsEnabled());
    for (const auto& [change, make] : changes) {
        make();
        expected = !expected;
        // Checks that the step really turned the state over; a later step would mean nothing if
        // this one had not.
        ASSERT_EQ(anyEnabled(), expected) << change;
        EXPECT_EQ(text.IsRTLControlsEnabled(), expected) << change;
        // The first question may work the answer out; the second must get the same from what was
        // kept.
        EXPECT_EQ(text.IsRTLControlsEnabled(), expected) << change << ", asked again";
    }
}

} // namespace
