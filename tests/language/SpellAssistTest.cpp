/*
 * Checks spell checking from the idle step to the menu commands. Idle steps give characters a
 * state such as Accepted, Misspelled or Pending; the menu calls then work on the word at a
 * position held in the context of the host state, which several texts share. A typical test makes
 * a text, idles until a step finds nothing to do, sets the position and calls a command. Words and
 * rules that the writing tools keep for the whole process are tried in a process of their own.
 */
#include <QmkGfx/Paint.h>
#include <control/DeviceContexts.h>
#include <control/Features.h>
#include <control/Fonts.h>
#include <control/Menus.h>
#include <control/Messages.h>
#include <control/WritingTools.h>

#include <functional>
#include <string>
#include <vector>

#include "chars/Character.h"
#include "core/IniFile.h"
#include "core/StreamInfo.h"
#include "format/Line.h"
#include "glyphs/RecordingDevice.h"
#include "glyphs/SquiggleDecorator.h"
#include "language/OwnEngineState.h"
#include "language/SpellAssistContext.h"
#include "language/SpellingWord.h"
#include "support/EditedTextTest.h"
#include "support/EditingHost.h"
#include "support/FreshProcess.h"
#include "support/GlbText.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"

#include <Styles/StyleSheet.h>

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
        // Must run before the context under test is made, since its constructor reads the
        // settings.
        TXTINIWriteInt(setting, value);
    }
    // Writes the default back, not the value found before, so two scopes for the same setting do
    // not nest.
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
        // Both ends are included, and a character that differs from the first one is reported with
        // its index.
        const std::vector<SpellState> states = StatesOf(text, paragraph);
        for (int32_t i = first; i <= last; ++i)
            EXPECT_EQ(states[i], states[first]) << "character " << i;
        return states[first];
    }

    /// Idles until nothing is left to check; answers how many steps did work.
    static int Idle(QmkTxt::Text& text, __DVXDC* dc = nullptr)
    {
        int steps = 0;
        while (text.DoSpellAssistOnIdle(dc, false)) {
            // The step that answers false ends the loop and is not counted. At the hundred and
            // first working step the failure is noted and the loop left, so a check that never
            // settles cannot hang the run.
            if (++steps > 100)
                ADD_FAILURE() << "idle spell assist does not end";
            if (steps > 100)
                break;
        }
        return steps;
    }

    // Belongs to the host state, so a setting changed here holds for each text made from m_info,
    // and a position set for one text replaces the one set for another.
    SPELLASSIST_CONTEXT& Context() const { return *m_info->spellAssist; }

    void PointAt(TextImp& text, int32_t paragraph, int32_t character)
    {
        // The menu type, the alternatives and the commands all take their word from here; any
        // character of the word will do.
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
        // The speller exists from the start but has no open session until a language is asked for.
        EXPECT_FALSE(defaults.speller->IsOpen());
        // -1 means that no position is set.
        EXPECT_EQ(defaults.positionParagraph, -1);
    }
    {
        // Any value but 0 should count as on, hence the 5.
        const ScopedSetting visible(IniKeys::kVisibleInAllTextFrames, 5);
        const ScopedSetting most(IniKeys::kMaxAlternatives, 3);
        // The setting says enabled while the field says off, so 0 here reads as true there.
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
        // Switched on by the setting as well, so the false below can come only from the feature
        // the host withholds.
        const ScopedSetting on(IniKeys::kSpellAssistEnabled, 1);
        const SPELLASSIST_CONTEXT read;
        EXPECT_FALSE(read.enabled);
    }
}

TEST_F(SpellAssist, ASuspensionIsUndoneOnlyByAResumeAndNeverSwitchesOnWhatTheSettingsSwitchedOff)
{
    TextImp& text = ParagraphText({u"wrod"});
    QmkTxt::Text& host = text;
    ASSERT_TRUE(text.SpellAssistActive());
    // A resume without a suspension before it changes nothing.
    host.SuspendSpellAssist(false);
    EXPECT_TRUE(Context().enabled);
    EXPECT_FALSE(Context().suspended);

    host.SuspendSpellAssist(true);
    EXPECT_FALSE(Context().enabled);
    EXPECT_TRUE(Context().suspended);
    // A suspended text still counts as active; what stops is the work, as the idle step and the
    // drawing below show.
    EXPECT_TRUE(text.SpellAssistActive());
    EXPECT_FALSE(host.DoSpellAssistOnIdle(nullptr, false));
    EXPECT_EQ(host.RenderSpellAssistMarkup(nullptr, QmkTxt::FrameID(1), 0), TXT_RESULT::Done);
    host.SuspendSpellAssist(false);
    EXPECT_TRUE(Context().enabled);
    EXPECT_FALSE(Context().suspended);

    // Now spell assist is off before the suspension begins. The resume must bring back that state
    // and not simply switch on.
    Context().enabled = false;
    host.SuspendSpellAssist(true);
    host.SuspendSpellAssist(false);
    EXPECT_FALSE(Context().enabled);
    EXPECT_FALSE(text.SpellAssistActive());
    EXPECT_FALSE(QmkTxt::Text::IsSpellAssistMarkupInAllFrames(m_info));
}

TEST_F(SpellAssist, IgnoredWordsAreHeldOnceWhateverTheirCase)
{
    WORDARRAY words;
    bool added = false;
    // The result tells whether the call worked, `added` whether the word was new. The buffer from
    // Terminated ends with this statement, so the list has to hold a copy of its own.
    EXPECT_TRUE(words.Add(Terminated(u"Wrod").data(), false, &added));
    EXPECT_TRUE(added);
    EXPECT_TRUE(words.Add(Terminated(u"WROD").data(), false, &added));
    EXPECT_FALSE(added);
    // The flag makes the case count, so "WROD" goes in beside "Wrod" although the call above took
    // them for the same word.
    EXPECT_TRUE(words.Add(Terminated(u"WROD").data(), true, &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(words.GetSize(), 2);
    EXPECT_EQ(words.FindIndex(Terminated(u"wrod").data()), 0);
    EXPECT_THROW(words[2], std::out_of_range);

    bool removed = false;
    // Matching without case takes the first entry, "Wrod", and "WROD" moves down to 0.
    EXPECT_TRUE(words.RemoveAndFree(Terminated(u"wROD").data(), &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(CGlbChar::GlbStrToWStr(CGlbChar::View(words[0])), u"WROD");
    // Removing a word that is not there still succeeds; only `removed` says that nothing went.
    EXPECT_TRUE(words.RemoveAndFree(Terminated(u"none").data(), &removed));
    EXPECT_FALSE(removed);
}

TEST_F(SpellAssist, ACopyOfTheStateHasSessionsAndWordsOfItsOwn)
{
    // Held by a pointer so that it can be destroyed before the copies are used.
    auto original = std::make_unique<SPELLASSIST_CONTEXT>();
    bool added = false;
    original->ignoreList.Add(Terminated(u"wrod").data(), false, &added);
    ASSERT_TRUE(original->speller->Open(CGlbLang("ENU").GetWTLang()));

    SPELLASSIST_CONTEXT copy(*original);
    SPELLASSIST_CONTEXT assigned;
    // Assignment is tried beside construction, since each is a path of its own for copying the
    // sessions and the words.
    assigned = *original;
    // Different addresses show that nothing is shared; a shared session or word would dangle after
    // the reset below.
    EXPECT_NE(copy.speller.get(), original->speller.get());
    EXPECT_NE(copy.hyphenation.get(), original->hyphenation.get());
    EXPECT_NE(copy.ignoreList[0], original->ignoreList[0]);
    original.reset();
    // The copies still hold their words and can check after the original has gone.
    EXPECT_TRUE(copy.ignoreList.Find(Terminated(u"WROD").data(), false));
    EXPECT_TRUE(assigned.ignoreList.Find(Terminated(u"wrod").data(), false));
    int32_t verdict = -1;
    uint16_t start = 0;
    // Only the original's speller was opened by hand, yet the copy must be able to check with its
    // own.
    EXPECT_EQ(copy.speller->CheckWord(Terminated(u"wrod").data(), &verdict, &start, CGlbLang("ENU"), false), 0);
    EXPECT_EQ(verdict, SpellerVerdict::Misspelled);
}

TEST_F(SpellAssist, IdleCheckingMarksOnlyTheMisspelledWordAndLeavesOtherScriptsUnchecked)
{
    TextImp& text = ParagraphText({u"This is wrod", u""});
    // Each script brings its own language, and the checks below expect both to stay unchecked.
    AppendChars(text._Paragraph(1), u"\u0645\u0631\u062D\u0628\u0627 ", CGlbLang("ARA"));
    AppendChars(text._Paragraph(1), u"\u65E5\u672C", CGlbLang("JPN"));
    // The squiggles belong to the lines, so the text must be laid out before idling can rebuild
    // and draw them.
    Formatted(text);
    HostControl::PageBitmap page(RECT{0, 0, 6 * kInch, -4 * kInch}, 300);
    page.Fill(RGB(255, 255, 255));
    const EditingHost host(*m_info);
    // Outside editing the marks show only where they show in every frame.
    Context().squigglesInAllFrames = true;

    // The misspelled word makes one step answer true; the next finds nothing left.
    EXPECT_EQ(Idle(text, page.DC()), 1);
    EXPECT_FALSE(text.DoSpellAssistOnIdle(page.DC(), false));
    // The eight characters of "This is " are accepted, spaces included, and the four of "wrod" are
    // marked.
    EXPECT_THAT(StatesOf(text), ElementsAre(Accepted, Accepted, Accepted, Accepted, Accepted, Accepted, Accepted,
                                            Accepted, Misspelled, Misspelled, Misspelled, Misspelled));
    // The Arabic word is 0 to 4 and the Japanese one 6 to 7; the space at 5 between them is left
    // out of the check.
    EXPECT_EQ(StateOfWord(text, 1, 0, 4), Unchecked);
    EXPECT_EQ(StateOfWord(text, 1, 6, 7), Unchecked);
    EXPECT_TRUE(text.HasSpellAssistMarkup());

    // The line's squiggles were built again from the new states.
    int bands = 0;
    // Drawing each decorator into a recorder counts the bands without depending on pixels; one
    // wrong word gives one.
    for (const std::shared_ptr<WRunDecorator>& decorator : text._Line(0).GetSquiggleDecorators()) {
        RecordingDevice device;
        decorator->Draw(device);
        bands += static_cast<int>(device.shapes.size());
    }
    EXPECT_EQ(bands, 1);

    // And drawn: the band's red shows under the word.
    int64_t red = 0;
    for (int32_t y = 0; y < page.Height(); ++y) {
        for (int32_t x = 0; x < page.Width(); ++x) {
            const COLORREF colour = page.ColorAt(x, y);
            // Counts strong red with green and blue equal and clearly lower. White ground has too
            // much green and black letters too little red, so only the squiggle and its softened
            // edges can count.
            red += GetRValue(colour) > 200 && GetGValue(colour) < 160 && GetBValue(colour) < 160 && GetGValue(colour) == GetBValue(colour) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 0);
}

TEST_F(SpellAssist, AMisspelledWordIsMarkedOnlyOnceTheCaretHasLeftIt)
{
    // "wrod" runs from 8 to 11: a caret at its start, inside it or right after it holds its mark back.
    const std::pair<int32_t, SpellState> cases[] = {
        {7, Misspelled}, {8, Pending}, {10, Pending}, {12, Pending},
    };
    for (const auto& [caret, whileTyping] : cases) {
        // A new text for each caret, so that no state is carried over from the case before.
        TextImp& text = Edited({u"This is wrod"});
        text.MoveCaret(nullptr, 0, caret);
        // Only while typing does the caret hold a mark back; with the flag off the same word is
        // marked at once.
        text.GetStreamInfo().typing = true;
        Idle(text);
        EXPECT_EQ(StateOfWord(text, 0, 8, 11), whileTyping) << caret;

        // Once typing has moved on, the word that waited is looked at again.
        text.GetStreamInfo().typing = false;
        // Only a word that was held back gives the step something to do. With the caret at 7 the
        // word was marked in the first round, so the answer is false.
        EXPECT_EQ(text.DoSpellAssistOnIdle(nullptr, false), whileTyping == Pending) << caret;
        EXPECT_EQ(StateOfWord(text, 0, 8, 11), Misspelled) << caret;
        EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false)) << caret;
    }
}

TEST_F(SpellAssist, IdleCheckingMarksButDrawsNothingWhereTheHostShowsNoFrame)
{
    TextImp& text = ParagraphText({u"This is wrod"});
    Formatted(text);
    HostControl::PageBitmap page(RECT{0, 0, 6 * kInch, -4 * kInch}, 300);
    page.Fill(RGB(255, 255, 255));
    EditingHost host(*m_info);
    // An engaged but empty list means that the host shows no frame; leaving it unset would not
    // limit anything.
    host.framesShown.emplace();
    // Marks would show in every frame, so a page that stays white can only be due to the host's
    // empty list.
    Context().squigglesInAllFrames = true;

    EXPECT_EQ(Idle(text, page.DC()), 1);
    EXPECT_EQ(StateOfWord(text, 0, 8, 11), Misspelled);
    bool untouched = true;
    // Both loops stop at the first pixel that is no longer white.
    for (int32_t y = 0; y < page.Height() && untouched; ++y) {
        for (int32_t x = 0; x < page.Width() && untouched; ++x)
            untouched = page.ColorAt(x, y) == RGB(255, 255, 255);
    }
    EXPECT_TRUE(untouched);
}

TEST_F(SpellAssist, TheMenuOffersEachAlternativeOnceBottomUpWithIdentifiersInListOrder)
{
    TextImp& text = ParagraphText({u"This is wrod"});
    QmkTxt::Text& host = text;
    // The word must carry its mark before the menu can tell what kind of word it is.
    Idle(text);
    PointAt(text, 0, 9);
    ASSERT_EQ(host.GetSpellAssistMenuType(), SA_MENU_TYPE::Misspelled);

    const CGlbChar* list = nullptr;
    int32_t count = 0;
    int32_t maxLength = 0;
    ASSERT_TRUE(host.GetSpellAssistAlternates(&list, &count, &maxLength));
    ASSERT_GT(count, 0);
    EXPECT_LE(count, Context().maxAlternatives);

    constexpr uint32_t kFirstId = 4000;
    HostControl::ScopedMenu menu;
    ASSERT_EQ(host.RMBAddSpellAssistAlternatesToMenu(menu.Get(), kFirstId), 1);
    const std::vector<HostControl::MenuItem> items = menu.Items();
    // The menu call leaves its alternatives in the context; an identifier is the first one plus
    // the place in that list.
    const int32_t offered = Context().alternatives.GetSize();
    ASSERT_EQ(static_cast<int32_t>(items.size()), offered);
    EXPECT_LE(offered, Context().maxAlternatives);
    int words = 0;
    // With three alternatives the items from top to bottom have the identifiers 4002, 4001 and
    // 4000, and each one leads back to the spelling it shows.
    for (size_t i = 0; i < items.size(); ++i) {
        // The last alternative stands on top.
        const uint32_t id = kFirstId + static_cast<uint32_t>(items.size() - 1 - i);
        EXPECT_EQ(items[i].id, id);
        EXPECT_FALSE(items[i].greyed);
        EXPECT_EQ(CGlbChar::GlbStrToWStr(CGlbChar::View(host.RMBGetSpellAssistAlternateSpelling(kFirstId, id))),
                  items[i].text);
        words += items[i].text == u"word" ? 1 : 0;
    }
    EXPECT_EQ(words, 1);
    // One past the last identifier belongs to no alternative and gives null.
    EXPECT_EQ(host.RMBGetSpellAssistAlternateSpelling(kFirstId, kFirstId + offered), nullptr);

    // The host's list form names the same alternatives.
    const std::vector<BvnPlatform::BvnStringT> texts = host.GetSpellAssistAlternates();
    EXPECT_EQ(static_cast<int32_t>(texts.size()), offered);
    // This list runs in list order and the menu bottom up, so the last text is the first item.
    EXPECT_EQ(texts.back(), items.front().text);

    // The setting bounds what is offered.
    ASSERT_GT(offered, 1);
    Context().maxAlternatives = 1;
    HostControl::ScopedMenu shorter;
    ASSERT_EQ(host.RMBAddSpellAssistAlternatesToMenu(shorter.Get(), kFirstId), 1);
    EXPECT_EQ(shorter.Items().size(), 1u);
}

TEST_F(SpellAssist, AWordWithoutAlternativesGetsOneGreyedItem)
{
    TextImp& text = ParagraphText({u"zzxqqzzxqqk"});
    QmkTxt::Text& host = text;
    Idle(text);
    PointAt(text, 0, 1);
    HostControl::ScopedMenu menu;
    // The greyed item still counts as success and takes the first identifier, here 17.
    EXPECT_EQ(host.RMBAddSpellAssistAlternatesToMenu(menu.Get(), 17), 1);
    EXPECT_THAT(menu.Items(), ElementsAre(HostControl::MenuItem{17, u"(No suggestions)", true}));

    // Nowhere to ask: the same item, and a failure.
    Context().positionParagraph = -1;
    HostControl::ScopedMenu none;
    EXPECT_EQ(host.RMBAddSpellAssistAlternatesToMenu(none.Get(), 17), 0);
    EXPECT_THAT(none.Items(), ElementsAre(HostControl::MenuItem{17, u"(No suggestions)", true}));
    HostControl::ScopedMenu dictionaries;
    // With no position set this call succeeds but adds nothing, unlike the one for the
    // alternatives.
    EXPECT_EQ(host.RMBAddSpellAssistPDictionariesToMenu(dictionaries.Get(), 0, 30, true), 1);
    EXPECT_TRUE(dictionaries.Items().empty());
    EXPECT_TRUE(host.GetSpellAssistPDictionariesItems().empty());
}

TEST_F(SpellAssist, ReplacingTheWordCorrectsItAndClearsItsMark)
{
    TextImp& text = Edited({u"This is wrod"});
    QmkTxt::Text& host = text;
    Idle(text);
    PointAt(text, 0, 10);
    ASSERT_EQ(StateOfWord(text, 0, 8, 11), Misspelled);
    // Old and new word have the same length, so 8 to 11 covers the word before and after.
    EXPECT_TRUE(host.DoSpellAssistReplace(nullptr, Terminated(u"word").data()));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"This is word"));
    // No idle step runs in between; the replacement itself leaves the word accepted.
    EXPECT_EQ(StateOfWord(text, 0, 8, 11), Accepted);
    EXPECT_FALSE(host.HasSpellAssistMarkup());
    EXPECT_TRUE(text.GetStreamInfo().selection.IsSelectionEmpty());
}

TEST_F(SpellAssist, AReplacementFromTheMenuBecomesATypingRuleOnlyWhenTheSettingAsks)
{
    // The writing tools keep their rules, and typing its word lists, for the rest of the process.
    InFreshProcess([this] {
        // Two different words, because a rule learned from one would last and could reach the
        // other.
        for (const auto& [adds, wrong] : {std::pair(false, u"zqwrkx"), std::pair(true, u"zqwrky")}) {
            TextImp& text = Edited({std::u16string(u"This is ") + wrong});
            Idle(text);
            Context().addCorrectionsToTypeAssist = adds;
            PointAt(text, 0, 9);
            ASSERT_TRUE(text.DoSpellAssistReplace(nullptr, Terminated(u"work").data()));
            EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"This is work"));

            // The rule is tried by typing into a new text. The space at the end finishes the word,
            // which is when a typing rule can replace it.
            TextImp& typed = Edited({u""});
            for (const CGlbChar code : CGlbChar::WStrToGlbStr(std::u16string(u"my ") + wrong + u" "))
                ASSERT_NE(typed.InsertChar(code, nullptr, nullptr, false, CGlbLang("ENU"), false, false),
                          TXT_RESULT::Failed);
            // Only the word replaced with the setting on turns into "work"; the other stays as
            // typed.
            const std::u16string expected = adds ? std::u16string(u"my work ") : std::u16string(u"my ") + wrong + u" ";
            EXPECT_THAT(ParagraphsOf(typed), ElementsAre(expected)) << adds;
        }
    });
}

TEST_F(SpellAssist, IgnoringMarksEveryOccurrenceInEveryCaseAndSurvivesASaveAndALoad)
{
    TextImp& text = ParagraphText({u"wrod here Wrod", u"a WROD"});
    QmkTxt::Text& host = text;
    Idle(text);
    ASSERT_EQ(StateOfWord(text, 0, 0, 3), Misspelled);
    PointAt(text, 0, 1);
    // Marks the occurrences in both paragraphs at once, whatever their case; no idle step is
    // needed before the checks.
    EXPECT_TRUE(host.DoSpellAssistIgnore(nullptr, true));
    EXPECT_EQ(StateOfWord(text, 0, 0, 3), Ignored);
    EXPECT_EQ(StateOfWord(text, 0, 10, 13), Ignored);
    EXPECT_EQ(StateOfWord(text, 1, 2, 5), Ignored);
    // The word between two ignored ones keeps its own state.
    EXPECT_EQ(StateOfWord(text, 0, 5, 8), Accepted);
    EXPECT_EQ(text.GetSpellAssistMenuType(), SA_MENU_TYPE::Ignored);
    // A word typed later is ignored too.
    AppendChars(text._Paragraph(1), u" wROD");
    Idle(text);
    // " wROD" was added to the six characters of "a WROD", so the word stands at 7 to 10.
    EXPECT_EQ(StateOfWord(text, 1, 7, 10), Ignored);

    // Another host state learns the ignored words from the characters it loads.
    m_info->streamOpen = true;
    m_info->streamVersion = 14;
    TextStreamWriterHost writer;
    int count = 0;
    Styles::StyleSheet sheet;
    // Hands the characters back unchanged, so what is written is what the text holds.
    const auto shownAsItIs = [](void*, const std::vector<CGlbChar>& shown) { return shown; };
    ASSERT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, shownAsItIs, 1, sheet), 1);
    m_info->streamOpen = false;

    // A copy of the data the first state started with, so the second one starts in the same way.
    TEXTINITDATA data = m_info->initData;
    TEXTINFO* fresh = QmkTxt::Text::Initialize(&data);
    ASSERT_NE(fresh, nullptr);
    // Starts empty, so a word found later can have come only from the loaded characters.
    EXPECT_EQ(fresh->spellAssist->ignoreList.GetSize(), 0);
    fresh->streamOpen = true;
    TextStreamReaderHost reader(writer.Recorded(), {}, &CopyOfWrittenStyle);
    count = 0;
    std::unique_ptr<QmkTxt::Text> loaded(
        CreateTEXT(fresh, reader.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0));
    fresh->streamOpen = false;
    fresh->loadedTexts.clear();
    ASSERT_NE(loaded, nullptr);
    auto& reread = static_cast<TextImp&>(*loaded);
    // Reading is complete only after this step, so the ignored words are looked for afterwards.
    EXPECT_EQ(reread.RemapAfterRead(nullptr, nullptr, KeepStoredFont, nullptr, nullptr, 1), 1);
    EXPECT_TRUE(fresh->spellAssist->ignoreList.Find(Terminated(u"wrod").data(), false));
    EXPECT_EQ(StateOfWord(reread, 0, 10, 13), Ignored);
    // The text must go before the state it was made in.
    loaded.reset();
    QmkTxt::Text::Shutdown(fresh);

    // Stopping to ignore it marks every occurrence again.
    PointAt(text, 1, 3);
    EXPECT_TRUE(host.DoSpellAssistIgnore(nullptr, false));
    EXPECT_FALSE(Context().ignoreList.Find(Terminated(u"wrod").data(), false));
    for (const auto& [paragraph, first] : {std::pair(0, 0), std::pair(0, 10), std::pair(1, 2), std::pair(1, 7)}) {
        const SpellState state = StateOfWord(text, paragraph, first, first + 3);
        // Compares by the order of the SpellState values, so a new state put among them, or a
        // changed order, would change what passes here.
        EXPECT_GE(static_cast<int>(state), static_cast<int>(Repeated)) << paragraph << "," << first;
    }
}

TEST_F(SpellAssist, IgnoringAWordWithANonBreakingHyphenMarksEachOccurrence)
{
    TextImp& text = ParagraphText({u"qmkz\u2011wrod and qmkz\u2011wrod"});
    Idle(text);
    // Four letters, the hyphen and four letters make one word of nine characters; after " and "
    // the second one runs from 14 to 22.
    ASSERT_EQ(StateOfWord(text, 0, 0, 8), Misspelled);
    PointAt(text, 0, 1);
    EXPECT_TRUE(text.DoSpellAssistIgnore(nullptr, true));
    // The hyphen at 4 must change with the letters, since the whole range is checked.
    EXPECT_EQ(StateOfWord(text, 0, 0, 8), Ignored);
    EXPECT_EQ(StateOfWord(text, 0, 14, 22), Ignored);
}

TEST_F(SpellAssist, TheSpellerReadsFormattingCodesAsWhatTheyStandForUnlessASymbolFontKeepsThem)
{
    // A letter, two no-break spaces of which the second is in a symbol font, a no-break hyphen, a line break and a
    // column break.
    TextImp& text = ParagraphText({u"a\u00A0\u00A0\u2011\u2028\u2063"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    TXT_Attributes symbols;
    symbols.SetTypeNum(CharacterStyle::Latin, HostControl::TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    symbols.SetUseTypeNum(CharacterStyle::Latin, true);
    // Only the second no-break space, at index 2, gets the symbol font.
    ApplyToChars(paragraph, 2, 2, symbols);
    // If the font had not taken hold, or had spread to its neighbour, the comparison below would
    // test something else.
    ASSERT_TRUE(paragraph.IsSymbolFont(2));
    ASSERT_FALSE(paragraph.IsSymbolFont(1));

    // Index 1 is read as a plain space while index 2 stays a no-break space; the hyphen, the line
    // break and the column break become "-", a return and a space.
    const std::u16string_view read = u"a \u00A0-\r ";
    ASSERT_EQ(paragraph.NumCharacters(), static_cast<int32_t>(read.size()));
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
        EXPECT_EQ(SpellingFormAt(paragraph, i), CGlbChar(read[static_cast<size_t>(i)])) << "character " << i;
}

TEST_F(SpellAssist, AWordAddedToTheUsersDictionaryIsNoLongerMarked)
{
    TextImp& text = ParagraphText({u"a qmkzrtv word"});
    QmkTxt::Text& host = text;
    Idle(text);
    ASSERT_EQ(StateOfWord(text, 0, 2, 8), Misspelled);
    PointAt(text, 0, 4);
    EXPECT_TRUE(host.DoSpellAssistAddWordToPDictionary(nullptr, 0));
    // The word is accepted at once, and with the mark gone the menu has nothing to offer for it.
    EXPECT_EQ(StateOfWord(text, 0, 2, 8), Accepted);
    EXPECT_EQ(text.GetSpellAssistMenuType(), SA_MENU_TYPE::None);

    // Too long for the dictionary.
    TextImp& longer = ParagraphText({std::u16string(81, u'q')});
    // The word of 81 letters is refused for its length before any idle step has looked at it.
    PointAt(longer, 0, 0);
    EXPECT_FALSE(longer.DoSpellAssistAddWordToPDictionary(nullptr, 0));
}

TEST_F(SpellAssist, DeletingARepeatedWordIsOneUndoStep)
{
    TextImp& text = Edited({u"the the cat"});
    QmkTxt::Text& host = text;
    Idle(text);
    // Only the second "the", at 4 to 6, is the repeated one.
    ASSERT_EQ(StateOfWord(text, 0, 4, 6), Repeated);
    PointAt(text, 0, 5);
    ASSERT_EQ(host.GetSpellAssistMenuType(), SA_MENU_TYPE::Repeated);
    EXPECT_TRUE(host.DoSpellAssistDelete());
    // A space goes with the word; otherwise two would stand before "cat".
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"the cat"));
    EXPECT_FALSE(text.HasSpellAssistMarkup());
    UndoAPI::UNDOOPERATION operation{};
    // A single undo must bring back the word together with its space.
    EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"the the cat"));
}

TEST_F(SpellAssist, AVeryLongWordBeforeLeavesTheNextWordCheckedWhole)
{
    TextImp& text = ParagraphText({std::u16string(600, u'a') + u" wrod"});
    Idle(text);
    // The long word fills 0 to 599 and a space follows, so "wrod" starts at 601. Text left over
    // from the long word would spoil this check.
    EXPECT_EQ(StateOfWord(text, 0, 601, 604), Misspelled);
    // A word longer than the buffer is checked on its first characters.
    EXPECT_EQ(StateOfWord(text, 0, 0, 599), Misspelled);
}

TEST_F(SpellAssist, AWordLongerThanTheBufferIsIgnoredAndMarkedAgainOnItsCheckedCharacters)
{
    const std::u16string longWord(600, u'q');
    TextImp& text = ParagraphText({longWord + u" and " + longWord});
    Idle(text);
    // Though only the first characters are checked, the mark covers all 600.
    ASSERT_EQ(StateOfWord(text, 0, 0, 599), Misspelled);
    PointAt(text, 0, 3);
    EXPECT_TRUE(text.DoSpellAssistIgnore(nullptr, true));
    EXPECT_EQ(StateOfWord(text, 0, 0, 599), Ignored);
    // The second word starts after 600 letters and the five characters of " and ", so it runs from
    // 605 to 1204.
    EXPECT_EQ(StateOfWord(text, 0, 605, 1204), Ignored);

    // Pointing into the second word must free the first one too, since both give the same checked
    // characters.
    PointAt(text, 0, 700);
    EXPECT_TRUE(text.DoSpellAssistIgnore(nullptr, false));
    EXPECT_EQ(StateOfWord(text, 0, 0, 599), Misspelled);
    EXPECT_EQ(StateOfWord(text, 0, 605, 1204), Misspelled);
}

TEST_F(SpellAssist, APositionSetInAnotherTextOrNoLongerInThisOneCountsAsUnset)
{
    TextImp& marked = ParagraphText({u"wrod"});
    TextImp& other = ParagraphText({u"wrod"});
    Idle(marked);
    Idle(other);
    // Both texts come from the same host state, so this is the only position there is, and it
    // belongs to `other`.
    PointAt(other, 0, 2);
    EXPECT_EQ(other.GetSpellAssistMenuType(), SA_MENU_TYPE::Misspelled);
    EXPECT_EQ(marked.GetSpellAssistMenuType(), SA_MENU_TYPE::None);
    // The same indexes hold a misspelled word here too, so an answer that went by the numbers
    // alone would change the wrong text.
    EXPECT_FALSE(marked.DoSpellAssistReplace(nullptr, Terminated(u"word").data()));
    EXPECT_FALSE(marked.DoSpellAssistDelete());
    EXPECT_THAT(ParagraphsOf(marked), ElementsAre(u"wrod"));

    // The text has four characters, so 7 is a position that it does not have.
    PointAt(marked, 0, 7);
    EXPECT_EQ(marked.GetSpellAssistFlagType(), SA_CHAR_FLAG_TYPE::None);
    EXPECT_FALSE(marked.DoSpellAssistDelete());
}

TEST_F(SpellAssist, AWordListFindsEachWordByItsLetterCaseAfterEarlierOnesAreRemoved)
{
    WORDARRAY words;
    bool added = false;
    // The case counts when adding, so "Beta" and "beta" both go in.
    for (const std::u16string_view word : {u"alpha", u"Beta", u"beta", u"\u00C4rger", u"gamma"})
        ASSERT_TRUE(words.Add(Terminated(word).data(), true, &added));
    EXPECT_FALSE(words.Find(Terminated(u"BETA").data(), true));
    EXPECT_TRUE(words.Find(Terminated(u"BETA").data(), false));
    // Letters outside ASCII must also match without regard to case.
    EXPECT_TRUE(words.Find(Terminated(u"\u00E4RGER").data(), false));
    // Of two spellings that match, the first answers.
    EXPECT_EQ(words.FindIndex(Terminated(u"bEtA").data()), 1);

    bool removed = false;
    ASSERT_TRUE(words.RemoveAndFree(Terminated(u"ALPHA").data(), &removed));
    ASSERT_TRUE(removed);
    // Without case this matches "Beta" first, so of alpha, Beta, beta, Ärger, gamma there remain
    // beta, Ärger, gamma.
    ASSERT_TRUE(words.RemoveAndFree(Terminated(u"beta").data(), &removed));
    ASSERT_TRUE(removed);
    // The first of the two spellings went; the words after them moved up.
    ASSERT_EQ(words.GetSize(), 3);
    EXPECT_EQ(CGlbChar::GlbStrToWStr(CGlbChar::View(words[0])), u"beta");
    // "gamma" was at 4 and two words before it have gone; a lookup still using old places would
    // answer wrongly.
    EXPECT_EQ(words.FindIndex(Terminated(u"GAMMA").data()), 2);
    EXPECT_TRUE(words.Find(Terminated(u"beta").data(), true));
    EXPECT_FALSE(words.Find(Terminated(u"Beta").data(), true));
    EXPECT_FALSE(words.Find(Terminated(u"alpha").data(), false));

    ASSERT_TRUE(words.Add(Terminated(u"Alpha").data(), false, &added));
    EXPECT_TRUE(added);
    // The word can be added again after its removal, and goes to the end.
    EXPECT_EQ(words.FindIndex(Terminated(u"alpha").data()), 3);
    words.RemoveAndFreeAll();
    EXPECT_FALSE(words.Find(Terminated(u"gamma").data(), false));
}

/// Every paragraph that holds a character waiting for a check says so, whatever made it wait.
void ExpectWaitingParagraphsKnowIt(const TextImp& text, const std::string& after)
{
    for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
        const PARAGRAPH& paragraph = text._Paragraph(p);
        bool waits = false;
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
            waits = waits || AwaitsSpellCheck(paragraph.GetCharacter(i).GetSpellState());
        // Checked in one direction only: a paragraph may say that it waits when nothing does,
        // which costs a walk, but the opposite would leave a character unchecked.
        if (waits) {
            EXPECT_TRUE(paragraph.IsSpellingWaiting()) << "paragraph " << p << " after " << after;
        }
    }
}

TEST_F(SpellAssist, IdlingOnlyTheWaitingParagraphsGivesTheVerdictsOfIdlingThemAll)
{
    // The one text idles as the engine does; the other has every paragraph walked at every step.
    TextImp& skipping = Edited({u"This is fine", u"a word here", u"the end"});
    TextImp& walking = Edited({u"This is fine", u"a word here", u"the end"});
    // Typing corrections would load the process's word lists; they are not what this is about.
    skipping.EnableTypeAssist(false);
    walking.EnableTypeAssist(false);
    // Keeps each step's answer, so the comparison covers the number of steps as well as the final
    // states. Fifty steps are the limit if one never ends.
    const auto idle = [this](TextImp& text, bool walkAll) {
        std::vector<bool> answers;
        for (int step = 0; step < 50; ++step) {
            if (walkAll) {
                // Marking each paragraph as waiting makes the next step walk them all, which gives
                // the verdicts to compare with.
                for (int32_t p = 0; p < text.NumParagraphs(); ++p)
                    text._Paragraph(p).NoteSpellingWaiting();
            }
            answers.push_back(text.DoSpellAssistOnIdle(nullptr, false));
            if (!answers.back())
                break;
        }
        return answers;
    };
    const auto allStates = [](const TextImp& text) {
        std::vector<std::vector<SpellState>> states;
        for (int32_t p = 0; p < text.NumParagraphs(); ++p)
            states.push_back(StatesOf(text, p));
        return states;
    };
    // Changes only the language of the characters; the font is kept so that nothing else differs.
    const auto inLanguage = [](TextImp& text, int32_t paragraph, int32_t first, int32_t last, CGlbLang language) {
        PARAGRAPH& p = text._Paragraph(paragraph);
        TXT_Attributes look;
        look.SetUseLangID(true);
        look.SetGlbLang(language);
        for (int32_t i = first; i <= last; ++i)
            p.Characters().ApplyAttributes(i, look, p.GetAttributes(), {.keepFont = true});
    };

    struct Edit
    {
        const char* what;
        std::function<void(TextImp&)> apply;
    };
    // The edits add up, so their order and indexes belong together: " wrod" goes after the eleven
    // characters of "a word here", which is why the language changes below use 12 to 15.
    const Edit edits[] = {
        {"nothing", [](TextImp&) {}},
        {"appending a word", [](TextImp& text) { AppendChars(text._Paragraph(1), u" wrod"); }},
        {"deleting a letter", [](TextImp& text) { text._Paragraph(0).DeleteChars(9, 10); }},
        {"typing at the caret",
         [](TextImp& text) {
             text.MoveCaret(nullptr, 2, text._Paragraph(2).NumCharacters());
             for (const CGlbChar code : CGlbChar::WStrToGlbStr(u" wrnog"))
                 text.InsertChar(code, nullptr, nullptr, false, CGlbLang("ENU"), false, false);
         }},
        {"typing ending", [](TextImp& text) { text.GetStreamInfo().typing = false; }},
        {"changing case",
         [](TextImp& text) {
             PARAGRAPH& p = text._Paragraph(1);
             p.MarkCharsInRange(2, 5);
             p.ChangeCase(TEXTCASE::Upper, false);
             p.ClearCharMarks();
         }},
        {"a far-east language", [&](TextImp& text) { inLanguage(text, 1, 12, 15, CGlbLang("JPN")); }},
        // The entry changes its language in place: nothing marks the characters, but they were never checked.
        {"the entry becoming English",
         [](TextImp& text) {
             PARAGRAPH& p = text._Paragraph(1);
             p.Characters().GetCharInfo(p.GetCharacter(12).GetStyleIndex()).SetGlbLang(CGlbLang("ENU"));
         }},
        {"an English language again", [&](TextImp& text) { inLanguage(text, 0, 0, 3, CGlbLang("ENG")); }},
        {"splitting",
         [](TextImp& text) {
             // Split keeps the first five characters in paragraph 0 and returns the rest as a new
             // paragraph, which goes in right behind it.
             text._Paragraphs().InsertAt(1, text._Paragraph(0).Split(5));
         }},
        {"joining",
         [](TextImp& text) {
             // Appending comes before removing, because paragraph 2 is read here.
             text._Paragraph(1).AppendParagraph(text._Paragraph(2));
             text._Paragraphs().RemoveAt(2);
         }},
    };
    for (const auto& [what, apply] : edits) {
        apply(skipping);
        apply(walking);
        // Looked at before idling, when the edit alone must have raised the flag, and again
        // afterwards for words that are still held back.
        ExpectWaitingParagraphsKnowIt(skipping, what);
        EXPECT_EQ(idle(skipping, false), idle(walking, true)) << what;
        EXPECT_EQ(ParagraphsOf(skipping), ParagraphsOf(walking)) << what;
        EXPECT_EQ(allStates(skipping), allStates(walking)) << what;
        ExpectWaitingParagraphsKnowIt(skipping, what);
    }
    // The edits did reach the speller: these are marked.
    EXPECT_EQ(StateOfWord(skipping, 0, 0, 3), Accepted);
    // Equal results could also mean that neither text was checked; a mark rules that out.
    EXPECT_TRUE(skipping.HasSpellAssistMarkup());
}

TEST_F(SpellAssist, OneIdleStepAfterOneChangeInALongTextWalksOnlyTheChangedParagraph)
{
    constexpr int32_t kParagraphs = 10000;
    constexpr int32_t kChanged = 6789;
    TextImp& text = ParagraphText({u"fine"});
    // Paragraph 0 came with the text, so the loop starts at 1.
    for (int32_t p = 1; p < kParagraphs; ++p) {
        text._Paragraphs().InsertAt(p, std::make_unique<PARAGRAPH>(text, CGlbLang("ENU")));
        AppendChars(text._Paragraph(p), u"fine");
    }
    // A reference to a running total that is not set back, so each check below gives the sum so
    // far.
    int64_t& walked = Context().idleParagraphsWalked;
    // Nothing is misspelled, so one step checks everything, and the next finds nothing to walk.
    EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false));
    // The first step walks all 10000; the second adds nothing.
    EXPECT_EQ(walked, kParagraphs);
    EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false));
    EXPECT_EQ(walked, kParagraphs);

    AppendChars(text._Paragraph(kChanged), u" wrod");
    EXPECT_TRUE(text.DoSpellAssistOnIdle(nullptr, false));
    // Appending one word makes a single paragraph wait, so the total grows by 1 to 10001.
    EXPECT_EQ(walked, kParagraphs + 1);
    EXPECT_EQ(StateOfWord(text, kChanged, 5, 8), Misspelled);
    EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false));
    EXPECT_EQ(walked, kParagraphs + 1);

    // Checking everything again still walks every paragraph.
    EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, true));
    // All 10000 are walked once more on top of 10001, which makes 20001, though none of them was
    // waiting.
    EXPECT_EQ(walked, 2 * kParagraphs + 1);
}

/// Starts no engine of its own, so that one can start without the writing tools.
class SpellAssistWithoutWritingTools : public StyleTest
{};

TEST_F(SpellAssistWithoutWritingTools, AnEngineStartsEditsAndIdlesWithNoMarksAndNoMessage)
{
    // The writing tools stay for the rest of the process once loaded, so hiding them works only in
    // a new one.
    InFreshProcess([] {
        // Made before the engine and gone after it, so messages at its start and its end are
        // recorded too.
        const HostControl::MessageRecorder messages(IDYES);
        // Must stand before the engine starts, because the tools are looked for then.
        const HostControl::WritingToolsHider hidden;
        {
            const OwnEngineState engine(6 * kInch, 9 * kInch);
            ASSERT_NE(engine.Text(), nullptr);
            TextImp& text = *engine.Text();
            AppendChars(text._Paragraph(0), u"This is wrod");
            EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
            // Lets at most ten steps do work; the next one must then answer false, so the engine
            // has to settle by itself.
            for (int step = 0; step < 10 && text.DoSpellAssistOnIdle(nullptr, false); ++step) {
            }
            EXPECT_FALSE(text.DoSpellAssistOnIdle(nullptr, false));
            EXPECT_FALSE(text.HasSpellAssistMarkup());
            // Ends the edit while the text and its state still exist; both go at the end of this
            // scope, before the messages are checked.
            text.EndEdit(nullptr, nullptr, true);
        }
        EXPECT_TRUE(messages.Messages().empty());
    });
}

} // namespace
