#include <QmkGfx/Paint.h>
#include <control/DeviceContexts.h>
#include <control/Features.h>
#include <control/Menus.h>
#include <control/WritingTools.h>

#include <string>
#include <vector>

#include "chars/Character.h"
#include "core/IniFile.h"
#include "core/StreamInfo.h"
#include "format/Line.h"
#include "glyphs/RecordingDevice.h"
#include "glyphs/SquiggleDecorator.h"
#include "language/SpellAssistContext.h"
#include "support/EditedTextTest.h"
#include "support/GlbText.h"
#include "support/Layout.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"

using QmkTxt::CharIndex;
using testing::ElementsAre;

namespace {

using enum SpellState;

/// Sets a spell-assist setting until the scope ends; the engine reads them when a host state starts.
class ScopedSetting
{
public:
    ScopedSetting(const IniSetting& setting, int32_t value) : m_setting(setting)
    {
        TXTINIWriteInt(setting, value);
    }
    ~ScopedSetting() { TXTINIWriteInt(m_setting, m_setting.defaultValue); }

private:
    IniSetting m_setting;
};

class SpellAssist : public EditedTextTest
{
protected:
    static std::vector<SpellState> StatesOf(const TextImp& text, int32_t paragraph = 0)
    {
        std::vector<SpellState> states;
        const PARAGRAPH& p = text._Paragraph(paragraph);
        for (int32_t i = 0; i < p.NumCharacters(); ++i)
            states.push_back(p.GetCharacter(i).GetSpellState());
        return states;
    }

    /// The states of the characters of a word, which must all be alike.
    static SpellState StateOfWord(const TextImp& text, int32_t paragraph, int32_t first, int32_t last)
    {
        const std::vector<SpellState> states = StatesOf(text, paragraph);
        for (int32_t i = first; i <= last; ++i)
            EXPECT_EQ(states[i], states[first]) << "character " << i;
        return states[first];
    }

    /// Idles until nothing is left to check; answers how many steps did work.
    static int Idle(TextImp& text, __DVXDC* dc = nullptr)
    {
        int steps = 0;
        while (text.DoSpellAssistOnIdle(dc, false)) {
            if (++steps > 100)
                ADD_FAILURE() << "idle spell assist does not end";
            if (steps > 100)
                break;
        }
        return steps;
    }

    SPELLASSIST_CONTEXT& Context() const { return *m_info->spellAssist; }

    void PointAt(TextImp& text, int32_t paragraph, int32_t character)
    {
        Context().SetPosition(text, paragraph, character);
    }
};

TEST_F(SpellAssist, SettingsComeFromTheIniFileAndTheHostsFeatureSwitch)
{
    {
        const SPELLASSIST_CONTEXT defaults;
        EXPECT_TRUE(defaults.enabled);
        EXPECT_FALSE(defaults.squigglesInAllFrames);
        EXPECT_EQ(defaults.maxAlternatives, 10);
        EXPECT_FALSE(defaults.addCorrectionsToTypeAssist);
        EXPECT_TRUE(defaults.showIgnoredWords);
        EXPECT_FALSE(defaults.hyphenationOff);
        ASSERT_TRUE(defaults.speller && defaults.hyphenation);
        EXPECT_FALSE(defaults.speller->IsOpen());
        EXPECT_EQ(defaults.positionParagraph, -1);
    }
    {
        const ScopedSetting visible(IniKeys::kVisibleInAllTextFrames, 5);
        const ScopedSetting most(IniKeys::kMaxAlternatives, 3);
        const ScopedSetting hyphens(IniKeys::kHyphenEnabled, 0);
        const ScopedSetting off(IniKeys::kSpellAssistEnabled, 0);
        const SPELLASSIST_CONTEXT read;
        EXPECT_TRUE(read.squigglesInAllFrames);
        EXPECT_EQ(read.maxAlternatives, 3);
        EXPECT_TRUE(read.hyphenationOff);
        EXPECT_FALSE(read.enabled);
    }
    {
        const HostControl::ScopedFeature withheld(FeatureManagement::Features::WritingToolsSpellAssist, false);
        const ScopedSetting on(IniKeys::kSpellAssistEnabled, 1);
        const SPELLASSIST_CONTEXT read;
        EXPECT_FALSE(read.enabled);
    }
}

TEST_F(SpellAssist, ASuspensionIsUndoneOnlyByAResumeAndNeverSwitchesOnWhatTheSettingsSwitchedOff)
{
    TextImp& text = ParagraphText({u"wrod"});
    ASSERT_TRUE(text.SpellAssistActive());
    text.SuspendSpellAssist(false);
    EXPECT_TRUE(Context().enabled);
    EXPECT_FALSE(Context().suspended);

    text.SuspendSpellAssist(true);
    EXPECT_FALSE(Context().enabled);
    EXPECT_TRUE(Context().suspended);
    EXPECT_TRUE(text.SpellAssistActive());
    EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false));
    EXPECT_EQ(text.RenderSpellAssistMarkup(nullptr, QmkTxt::FrameID(1), 0), TXT_RESULT::Done);
    text.SuspendSpellAssist(false);
    EXPECT_TRUE(Context().enabled);
    EXPECT_FALSE(Context().suspended);

    Context().enabled = false;
    text.SuspendSpellAssist(true);
    text.SuspendSpellAssist(false);
    EXPECT_FALSE(Context().enabled);
    EXPECT_FALSE(text.SpellAssistActive());
    EXPECT_FALSE(QmkTxt::Text::IsSpellAssistMarkupInAllFrames(m_info));
}

TEST_F(SpellAssist, IgnoredWordsAreHeldOnceWhateverTheirCase)
{
    WORDARRAY words;
    bool added = false;
    EXPECT_TRUE(words.Add(Terminated(u"Wrod").data(), false, &added));
    EXPECT_TRUE(added);
    EXPECT_TRUE(words.Add(Terminated(u"WROD").data(), false, &added));
    EXPECT_FALSE(added);
    EXPECT_TRUE(words.Add(Terminated(u"WROD").data(), true, &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(words.GetSize(), 2);
    EXPECT_EQ(words.FindIndex(Terminated(u"wrod").data()), 0);
    EXPECT_THROW(words[2], std::out_of_range);

    bool removed = false;
    EXPECT_TRUE(words.RemoveAndFree(Terminated(u"wROD").data(), &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(CGlbChar::GlbStrToWStr(CGlbChar::View(words[0])), u"WROD");
    EXPECT_TRUE(words.RemoveAndFree(Terminated(u"none").data(), &removed));
    EXPECT_FALSE(removed);
}

TEST_F(SpellAssist, ACopyOfTheStateHasSessionsAndWordsOfItsOwn)
{
    auto original = std::make_unique<SPELLASSIST_CONTEXT>();
    bool added = false;
    original->ignoreList.Add(Terminated(u"wrod").data(), false, &added);
    ASSERT_TRUE(original->speller->Open(CGlbLang("ENU").GetWTLang()));

    SPELLASSIST_CONTEXT copy(*original);
    SPELLASSIST_CONTEXT assigned;
    assigned = *original;
    EXPECT_NE(copy.speller.get(), original->speller.get());
    EXPECT_NE(copy.hyphenation.get(), original->hyphenation.get());
    EXPECT_NE(copy.ignoreList[0], original->ignoreList[0]);
    original.reset();
    // The copies still hold their words and can check after the original has gone.
    EXPECT_TRUE(copy.ignoreList.Find(Terminated(u"WROD").data(), false));
    EXPECT_TRUE(assigned.ignoreList.Find(Terminated(u"wrod").data(), false));
    int32_t verdict = -1;
    uint16_t start = 0;
    EXPECT_EQ(copy.speller->CheckWord(Terminated(u"wrod").data(), &verdict, &start, CGlbLang("ENU"), false), 0);
    EXPECT_EQ(verdict, SpellerVerdict::Misspelled);
}

TEST_F(SpellAssist, IdleCheckingMarksOnlyTheMisspelledWordAndLeavesOtherScriptsUnchecked)
{
    TextImp& text = ParagraphText({u"This is wrod", u""});
    AppendChars(text._Paragraph(1), u"\u0645\u0631\u062D\u0628\u0627 ", CGlbLang("ARA"));
    AppendChars(text._Paragraph(1), u"\u65E5\u672C", CGlbLang("JPN"));
    Formatted(text);
    HostControl::PageBitmap page(RECT{0, 0, 6 * kInch, -4 * kInch}, 60);

    EXPECT_EQ(Idle(text, page.DC()), 1);
    EXPECT_FALSE(text.DoSpellAssistOnIdle(page.DC(), false));
    EXPECT_THAT(StatesOf(text), ElementsAre(Accepted, Accepted, Accepted, Accepted, Accepted, Accepted, Accepted,
                                            Accepted, Misspelled, Misspelled, Misspelled, Misspelled));
    EXPECT_EQ(StateOfWord(text, 1, 0, 4), Unchecked);
    EXPECT_EQ(StateOfWord(text, 1, 6, 7), Unchecked);
    EXPECT_TRUE(text.HasSpellAssistMarkup());

    // The line's squiggles were built again from the new states.
    int bands = 0;
    for (const std::shared_ptr<WRunDecorator>& decorator : text._Line(0).GetSquiggleDecorators()) {
        RecordingDevice device;
        decorator->Draw(device);
        bands += static_cast<int>(device.shapes.size());
    }
    EXPECT_EQ(bands, 1);
}

} // namespace
