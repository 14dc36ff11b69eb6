/*
 * Exercises choosing and upgrading a text's formatter, comparing its layout with an older
 * version's, scaling text to fill its frame and putting custom hyphens back into words. Most tests
 * lay a text out first, record its sizes, layout or last valid line, run one operation and compare
 * the record with the new state. The return value is checked apart from the text, because some
 * calls report 0 after changing something. Fitting is also followed through the local undo, which
 * has to be enabled before the change for a step to be recorded.
 */
#include <gmock/gmock.h>

#include <BvnPlatform/ScopeGuard.h>
#include <BvnUtils/Singleton.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/PropertyKeys.h>
#include <control/Folders.h>
#include <control/Fonts.h>

#include <cmath>

#include "edit/UndoImp.h"
#include "format/Formatter.h"
#include "format/ThreadFormatFlag.h"
#include "glyphs/GlyphCluster.h"
#include "language/CustomHyphens.h"
#include "support/Layout.h"

using namespace QmkTxt;
using testing::ElementsAre;

namespace {

constexpr CGlbLang kEnglish("ENU");

class FormatterChoice : public TextTest
{
protected:
    static EFormatterID IdOf(const TextImp& text) { return text.Formatter().GetFormatterID(); }

    static std::vector<int32_t> SizesOf(const TextImp& text)
    {
        // Sizes are listed in reading order across all paragraphs, so comparing two lists shows
        // whether any single character changed.
        std::vector<int32_t> sizes;
        for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
            for (const CHARACTER& character : paragraph.Characters())
                sizes.push_back(character.GetTypeSize(LookMode::Stored));
        }
        return sizes;
    }

    static bool ScaleSizes(TextImp& text, double factor)
    {
        // The size change is followed by a new layout, so that a later question whether the text
        // is contained is answered for the new sizes.
        const bool inRange = text.ChangeCharsSize(factor, FrameID{}, FrameID{});
        text.ReformatAllText();
        return inRange;
    }
};

TEST_F(FormatterChoice, AnUnknownIdGivesTheNewestAndUpgradingStopsShortOf1500)
{
    TextImp& text = ParagraphText({u"one"});
    text.UseFormatter(static_cast<EFormatterID>(1750));
    EXPECT_EQ(IdOf(text), EFormatterID::Version18);

    using enum EFormatterID;
    const std::pair<EFormatterID, EFormatterID> cases[] = {
        {Version18, Version18}, {Version17, Version18}, {Version16, Version18}, {Version15, Version15}};
    for (const auto& [from, to] : cases) {
        // One text runs through all the cases, so its formatter is set afresh each time; otherwise
        // the second case would start from the result of the first.
        text.UseFormatter(from);
        text.UpgradeFormatterIfPossible();
        EXPECT_EQ(IdOf(text), to) << static_cast<int>(from);
    }
}

TEST_F(FormatterChoice, UpgradingFrom1600SpacesRunsOfCapitalsOnly)
{
    TextImp& text = ParagraphText({u"ABc D EF", u"xY"});
    text.UseFormatter(EFormatterID::Version16);
    text.UpgradeFormatterIfPossible();

    // A character is marked when its own entry sets cpsp to 1; another value or none counts as
    // false.
    const auto spaced = [&](int32_t paragraph) {
        std::vector<bool> marks;
        for (const CHARACTER& character : text._Paragraph(paragraph).Characters())
            marks.push_back(character.GetOwnEntry().GetOpenTypeFeature(Styles::OpenType::cpsp) == 1);
        return marks;
    };
    // A run needs at least two capitals: AB and EF are marked, while the lone D and the Y after a
    // small letter are not.
    EXPECT_THAT(spaced(0), ElementsAre(true, true, false, false, false, false, true, true));
    EXPECT_THAT(spaced(1), ElementsAre(false, false));
    EXPECT_EQ(IdOf(text), EFormatterID::Version18);
}

TEST_F(FormatterChoice, AnOlderFormatterDiffersWhereItWouldDropALigature)
{
    TextImp& text = ParagraphText({u"office fine"});
    TXT_Attributes& style = text._Paragraph(0).GetAttributes();
    style.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"EB Garamond"));
    style.SetItalic(kEnglish, true);
    text.ReformatAllText();
    const std::vector<std::string> layout = LayoutOf(Formatted(text));
    const auto joined = [](const TextImp& shown) {
        int32_t joinedChars = 0;
        // Each character of a ligature is counted, so three letters joined into one glyph add 3. A
        // character may have no cluster, which is tested first.
        for (const CHARACTER& character : shown._Paragraph(0).Characters())
            joinedChars += character.GetGlyphCluster() && character.GetGlyphCluster()->GetCharacterCount() > 1;
        return joinedChars;
    };
    ASSERT_GT(joined(text), 0) << "the newest rules join letters into a ligature";

    EXPECT_TRUE(text.IsFormatterResultDifferent(EFormatterID::Version15));
    EXPECT_FALSE(text.IsFormatterResultDifferent(EFormatterID::Version18)) << "not older";
    // The question has to be answered without side effects: neither the layout nor the chosen
    // formatter may change, although another version's result was asked for.
    EXPECT_EQ(LayoutOf(text), layout);
    EXPECT_EQ(IdOf(text), EFormatterID::Version18);

    text.UseFormatter(EFormatterID::Version15);
    // The text now uses version 15 itself, so there is no older result to differ from.
    EXPECT_FALSE(text.IsFormatterResultDifferent(EFormatterID::Version15));
    EXPECT_EQ(joined(Formatted(text)), 0) << "the oldest rules show one glyph per character";

    // Where the rules agree, the older one lays the text out alike.
    TextImp& plain = ParagraphText({u"one two"});
    plain._Paragraph(0).GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
    plain.ReformatAllText();
    EXPECT_FALSE(Formatted(plain).IsFormatterResultDifferent(EFormatterID::Version15));
}

TEST_F(FormatterChoice, FittingScalesTooLittleAndTooMuchTextToJustFill)
{
    for (const int words : {8, 200}) {
        TextImp& text = ParagraphText({Words(words), Words(words / 2)}, 3 * kInch, 2 * kInch);
        const std::vector<int32_t> before = SizesOf(Formatted(text));
        // Sizes are undone while the text is edited, with the caret in one paragraph.
        text.GetSharedData().editMode = EditMode::TextTool;
        ASSERT_TRUE(text.ImpUndo().EnableLocalUndo(true));
        EXPECT_EQ(text.TextIsFullyContained(true), words < 100);

        double scale = 0;
        ASSERT_EQ(text.FitTextToFrame(&scale), 1) << words;
        const std::vector<int32_t> after = SizesOf(text);
        EXPECT_TRUE(text.TextIsFullyContained(true));
        // The reported scale is the old size divided by the new one: text that grows from 12 to 24
        // gives 0.5. That is why the short text, which is enlarged, expects a value below 1.
        EXPECT_NEAR(scale, static_cast<double>(before[0]) / after[0], 0.01 * scale);
        EXPECT_EQ(words < 100, scale < 1.0);

        // Within the precision of the search, no larger size fits.
        TextImp& larger = Keep(CreateTEXT(text, false));
        ScaleSizes(larger, 1.02);
        EXPECT_FALSE(larger.TextIsFullyContained(true)) << words;

        UndoImp::UNDOOPERATION operation{};
        EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
        EXPECT_EQ(operation, UndoImp::UNDOOPERATION::TypeSize);
        EXPECT_EQ(SizesOf(text), before) << "one step takes the whole change back";
    }
}

TEST_F(FormatterChoice, FittingThatMeetsASizeLimitStopsThere)
{
    constexpr int32_t kLargest = 10583333;
    constexpr int32_t kSmallest = 4;
    struct Case
    {
        int32_t width, height;
        int32_t limit;
    };
    // A letter that fits at the largest size, and a frame that nothing fits into.
    const Case cases[] = {{60 * kInch, 60 * kInch, kLargest}, {kInch, 1, kSmallest}};
    for (const auto& [width, height, limit] : cases) {
        TextImp& text = ParagraphText({u"x"}, width, height);
        const int32_t before = SizesOf(Formatted(text))[0];
        double scale = 0;
        // A result of 0 does not mean the text was left alone here: the sizes have moved to the
        // limit and stay there.
        EXPECT_EQ(text.FitTextToFrame(&scale), 0) << limit;
        EXPECT_EQ(SizesOf(text)[0], limit);
        // The factors asked for, which the limit cut short; never a division by a bound of 0.
        EXPECT_TRUE(std::isfinite(scale)) << limit;
        EXPECT_EQ(scale < 1.0, limit > before) << scale;
    }
}

TEST_F(FormatterChoice, FittingRefusesWhatItCannotScale)
{
    double scale = 0;
    EXPECT_EQ(ArtisticText(u"one").FitTextToFrame(&scale), 0);
    EXPECT_EQ(scale, 1.0);

    TextImp& automatic = ParagraphText({u"one"});
    FRAMEDATA frame;
    ASSERT_TRUE(automatic.GetFrameData(automatic.GetFrameID(0), frame));
    // The frame data is read, changed and written back as a whole, so the frame's other settings
    // are kept.
    frame.SetIsAutoFrameHeight(true);
    ASSERT_TRUE(automatic.SetFrameData(automatic.GetFrameID(0), frame));
    EXPECT_EQ(automatic.FitTextToFrame(&scale), 0);

    // Each path holds one paragraph at most.
    TextImp& fitted = ParagraphText({u"one", u"two"});
    fitted._Frame(0).SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    EXPECT_EQ(fitted.FitTextToFrame(&scale), 0);

    TextImp& empty = ParagraphText({u""});
    // An empty paragraph has nothing to scale and counts as a success with factor 1, unlike the
    // refusals above.
    EXPECT_EQ(empty.FitTextToFrame(&scale), 1);
    EXPECT_EQ(scale, 1.0);
}

TEST_F(FormatterChoice, FittingLeavesTextThatCannotBeLaidOutNowAsItIs)
{
    TextImp& text = ParagraphText({Words(8)}, 3 * kInch, 2 * kInch);
    const std::vector<int32_t> before = SizesOf(Formatted(text));
    text.GetSharedData().editMode = EditMode::TextTool;
    ASSERT_TRUE(text.ImpUndo().EnableLocalUndo(true));
    for (bool* flag : {&GetThreadFormatFlag(), &text.GetStreamInfo().formattingSuspended}) {
        // The scoped value restores its flag at the end of each pass, so each flag is shown to
        // block fitting on its own.
        const BvnPlatform::ScopedValue set(*flag, true);
        double scale = 0;
        EXPECT_EQ(text.FitTextToFrame(&scale), 0);
        EXPECT_EQ(scale, 1.0);
        EXPECT_EQ(SizesOf(text), before);
    }
    UndoImp::UNDOOPERATION operation{};
    EXPECT_EQ(text.ImpUndo().LocalUndo(operation), 0) << "nothing to undo";
}

TEST_F(FormatterChoice, CustomHyphensGoBackIntoTheSelectionFromItsStartOnlyWhileEditing)
{
    using List = BvnUtils::Singleton<WCustomHyphenXmlData>;
    const HostControl::TemporaryProfile profile;
    // Releasing the list first makes the next access build it anew while the temporary profile is
    // in force. The guard is declared after the profile and therefore runs before it is destroyed.
    List::ReleaseInstance();
    const BvnPlatform::ScopeExit release([] { List::ReleaseInstance(); });
    List::GetInstance().Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    const auto textsOf = [](const TextImp& text) {
        std::vector<std::u16string> texts;
        for (std::u16string chars : ParagraphsOf(text)) {
            // The paragraph mark is stripped from the loop's own copy so that the expected strings
            // can be written without it.
            if (!chars.empty() && chars.back() == u'\r')
                chars.pop_back();
            texts.push_back(chars);
        }
        return texts;
    };
    const std::u16string twice = u"hyphenation hyphenation";
    const std::u16string both = u"hy\u00ADphen\u00ADation hy\u00ADphen\u00ADation";
    const std::u16string second = u"hyphenation hy\u00ADphen\u00ADation";
    const std::u16string first = u"hy\u00ADphen\u00ADation hyphenation";

    for (const EditMode mode : {EditMode::None, EditMode::TextTool}) {
        TextImp& text = Formatted(ParagraphText({twice, twice, twice}));
        text.GetSharedData().editMode = mode;
        // From the second word of the first paragraph to the end of the first word of the second.
        text.GetStreamInfo().selection.SetSelection(CharRange({0, 12}, {1, 11}));
        // Position 12 is where the second word begins, after eleven letters and a blank. Outside
        // editing the walk goes back to the paragraph's start and changes the first word too; the
        // selection's end is respected in both modes.
        EXPECT_EQ(text.ReApplyCustomOptionalHyphens(), 1);
        EXPECT_THAT(textsOf(text), ElementsAre(mode == EditMode::None ? both : second, first, twice));
        EXPECT_LT(text.GetStreamInfo().lastValidLine, 0) << "laid out anew";
    }

    // A word with a stop inside ends the walk, and nothing is laid out again.
    TextImp& stopped = Formatted(ParagraphText({u"e.g. hyphenation"}));
    const int32_t lastValid = stopped.GetStreamInfo().lastValidLine;
    ASSERT_GE(lastValid, 0);
    stopped.GetStreamInfo().selection.SetSelection(CharRange({0, 0}, {0, 16}));
    EXPECT_EQ(stopped.ReApplyCustomOptionalHyphens(), 0);
    EXPECT_THAT(textsOf(stopped), ElementsAre(u"e.g. hyphenation"));
    EXPECT_EQ(stopped.GetStreamInfo().lastValidLine, lastValid);

    // What went in before the stop is laid out.
    TextImp& partly = Formatted(ParagraphText({u"hyphenation", u"e.g. hyphenation"}));
    ASSERT_GE(partly.GetStreamInfo().lastValidLine, 0);
    partly.GetStreamInfo().selection.SetSelection(CharRange({0, 0}, {1, 16}));
    // The result is 0 although the first paragraph already received its hyphens, so a caller
    // cannot take 0 to mean that nothing changed.
    EXPECT_EQ(partly.ReApplyCustomOptionalHyphens(), 0);
    EXPECT_THAT(textsOf(partly), ElementsAre(u"hy\u00ADphen\u00ADation", u"e.g. hyphenation"));
    EXPECT_LT(partly.GetStreamInfo().lastValidLine, 0) << "laid out anew";
}

} // namespace
