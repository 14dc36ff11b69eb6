/*
 * Checks where HyphenationSession splits words, first by calling it directly and then through the
 * lines that paragraphs break into. The install tests answer the session's question through a
 * message recorder and catch the installer with a program recorder, so the outcome is judged by
 * the messages shown and the command line recorded. The fixtures further down switch hyphenation
 * on for a paragraph, format it at a width counted in letters and compare the lines. Sessions rely
 * on a shared converter that takes its data folder when it is made, so tests that swap the folder
 * or hide the tools release the converter around the change.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <Windows/Shell.h>
#include <control/Folders.h>
#include <control/Fonts.h>
#include <control/Messages.h>
#include <control/Programs.h>
#include <control/Registry.h>
#include <control/WritingTools.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "core/IniFile.h"
#include "format/FittingTest.h"
#include "language/HyphenationSession.h"
#include "language/Lifetime.h"
#include "language/SpellAssistContext.h"
#include "language/WritingTools.h"
#include "support/GlbText.h"
#include "support/Layout.h"

using HostControl::Message;
using HostControl::ProgramRun;

namespace {

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kFrench{"FRA"};
// The fixture writes this code to the registry and FrenchInstaller() expects it back as an
// argument, so both have to use the same constant.
constexpr char16_t kProductCode[] = u"{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}";

/// The places where the session may split the word, from the end of the word down.
std::vector<int32_t> BreaksOf(const HyphenationSession& session, int32_t length)
{
    std::vector<int32_t> breaks;
    // LastBreakUpTo gives the last break at or below the limit, or 0 when there is none. For
    // "hyphenation" the limit 11 gives 6, limit 5 gives 2, and limit 1 gives 0, which ends the
    // loop. Stepping to last - 1 keeps the same break from being found again, and inserting at the
    // front leaves the result ascending: {2, 6}.
    for (int32_t limit = length; limit > 0;) {
        const int32_t last = session.LastBreakUpTo(limit);
        if (last == 0)
            break;
        breaks.insert(breaks.begin(), last);
        limit = last - 1;
    }
    return breaks;
}

// Reduces messages to their kinds, in order, so that one comparison checks both which messages
// came and how many, without depending on their wording.
std::vector<Message::Kind> KindsOf(const std::vector<Message>& messages)
{
    std::vector<Message::Kind> kinds;
    for (const Message& message : messages)
        kinds.push_back(message.kind);
    return kinds;
}

/// Gives the writing tools' data another folder, which the installer may fill. The library takes the folder when a
/// converter is made.
class ScopedDataFolder
{
public:
    // The old folders are saved in the initializer list, before the body replaces them. The tools
    // folder is kept as it was and only the data folder changes.
    ScopedDataFolder() : m_saved(HostControl::GetWritingToolsFolders())
    {
        HostControl::SetWritingToolsFolders({m_saved.tools, m_folder.Path() + u"/"});
        // Without this, a converter made earlier would go on using the folder it was made with.
        Refresh();
    }
    // The body runs before the members are destroyed, so the old folders are back in place and a
    // new converter has taken them before the temporary folder goes away.
    ~ScopedDataFolder()
    {
        HostControl::SetWritingToolsFolders(m_saved);
        Refresh();
    }

    // Ends in a slash, so callers append names such as "hyphen" directly.
    BvnPlatform::BvnStringT Path() const { return m_folder.Path() + u"/"; }

private:
    static void Refresh()
    {
        // The release has to come first: asking for the converter while one still exists would not
        // make it take the new folder.
        ReleaseWritingToolsConverter();
        GetWritingToolsConverter();
    }

    HostControl::TemporaryFolder m_folder;
    HostControl::WritingToolsFolders m_saved;
};

class HyphenationInstall : public testing::Test
{
protected:
    // Lives as long as the fixture, so the product code is in the registry for the whole test
    // body.
    const HostControl::ScopedRegistryValue m_productCode{PREFUTILS::RegistryRoot::LocalMachine,
                                                         INIGetRegistryProductKey(), u"ProductCodeWT", kProductCode};

    static ProgramRun FrenchInstaller()
    {
        // The exact command expected for French: msiexec from the system folder, the product code
        // after /i, and the feature to add. Comparing whole runs catches a changed argument or a
        // changed order.
        return {*SHGetFolderPathW(CSIDL_SYSTEM) + u"\\msiexec.exe", {u"/i", kProductCode, u"ADDLOCAL=French", u"/QB"}};
    }
};

} // namespace

TEST(HyphenationSession, SplitsAWordWhereTheDictionarySays)
{
    HyphenationSession session;
    EXPECT_FALSE(session.IsReady());
    EXPECT_FALSE(session.Hyphenate(Terminated(u"hyphenation").data(), kEnglish)) << "not open yet";
    ASSERT_TRUE(session.Open(kEnglish));
    EXPECT_TRUE(session.IsAvailable());
    ASSERT_TRUE(session.Hyphenate(Terminated(u"hyphenation").data(), kEnglish));
    // hy-phen-ation
    EXPECT_EQ(BreaksOf(session, 11), (std::vector<int32_t>{2, 6}));
    // A leading capital does not stop the session from finding breaks. Leaving capitalized words
    // whole is a paragraph setting, tested further down.
    ASSERT_TRUE(session.Hyphenate(Terminated(u"Typesetting").data(), kEnglish));
    EXPECT_EQ(session.LastBreakUpTo(11), 7) << "type-set-ting";
}

TEST(HyphenationSession, AnotherDialectOpensTheSessionAgain)
{
    HyphenationSession session;
    ASSERT_TRUE(session.Open(kEnglish));
    ASSERT_TRUE(session.Hyphenate(Terminated(u"hyphenation").data(), kEnglish));
    // Planted by hand, so that the empty list after the next call shows that the change of
    // language cleared it.
    session.BreakPositions() = {2, 6};
    // British English is hyphenated as English, but the session is opened for it.
    ASSERT_TRUE(session.Hyphenate(Terminated(u"hyphenation").data(), CGlbLang("ENG")));
    EXPECT_TRUE(session.BreakPositions().empty());
    EXPECT_EQ(BreaksOf(session, 11), (std::vector<int32_t>{2, 6}));
    // Differs from the real breaks {2, 6}, so finding it unchanged shows that the list was neither
    // cleared nor filled again.
    session.BreakPositions() = {2};
    ASSERT_TRUE(session.Hyphenate(Terminated(u"hyphenation").data(), CGlbLang("ENG")));
    EXPECT_EQ(session.BreakPositions(), std::vector<int32_t>{2}) << "the same language keeps the positions";
}

TEST(HyphenationSession, AWordThatCannotBeConvertedIsNotSplit)
{
    HyphenationSession session;
    ASSERT_TRUE(session.Open(kEnglish));
    {
        // A converter made earlier would still work while the tools are hidden. Dropping it forces
        // the next call to try to make one and fail.
        ReleaseWritingToolsConverter();
        const HostControl::WritingToolsHider hidden;
        EXPECT_FALSE(session.Hyphenate(Terminated(u"hyphenation").data(), kEnglish));
    }
    // The hider's scope has ended, so a converter can be made again. The session itself was not
    // reopened, which shows that the failure did not close it.
    ReleaseWritingToolsConverter();
    EXPECT_TRUE(session.Hyphenate(Terminated(u"hyphenation").data(), kEnglish));
}

TEST_F(HyphenationInstall, AMissingLanguageIsAskedForOnceAndRefused)
{
    const HostControl::MessageRecorder user(IDNO);
    const HostControl::ProgramRecorder programs;
    HyphenationSession session;
    EXPECT_FALSE(session.Open(kFrench));
    EXPECT_FALSE(session.IsReady());
    const std::vector<Message> messages = user.Messages();
    // Has to be an ASSERT, because messages[0] is read below. The question comes first, and the
    // error follows once the answer is no.
    ASSERT_EQ(KindsOf(messages), (std::vector{Message::Kind::Confirmation, Message::Kind::Error}));
    EXPECT_EQ(messages[0].style, MB_YESNO | MB_ICONWARNING);
    EXPECT_NE(messages[0].text.find(u"French"), std::u16string::npos);
    EXPECT_TRUE(programs.Runs().empty());
}

TEST_F(HyphenationInstall, TheInstallerAddsTheLanguagesFeature)
{
    const ScopedDataFolder data;
    ASSERT_TRUE(SystemIO::Folder::Create(data.Path() + u"hyphen"));
    const HostControl::MessageRecorder user(IDYES);
    // What the installer would do: put the language's patterns where the writing tools look.
    const HostControl::ProgramRecorder programs([&](const ProgramRun&) {
        // English patterns under the French file name are enough here, as the test asks whether
        // the session opens and not where it splits.
        SystemIO::File::Copy(u"/usr/share/hyphen/hyph_en_US.dic", data.Path() + u"hyphen/hyph_fr_FR.dic", false);
    });
    HyphenationSession session;
    ASSERT_TRUE(session.Open(kFrench));
    EXPECT_TRUE(session.IsReady());
    EXPECT_EQ(programs.Runs(), std::vector{FrenchInstaller()});
    // A successful installation adds no message after the question.
    EXPECT_EQ(KindsOf(user.Messages()), std::vector{Message::Kind::Confirmation});
}

TEST_F(HyphenationInstall, AnInstallerThatAddsNothingIsReported)
{
    const HostControl::MessageRecorder user(IDYES);
    // Has no action to carry out, so the run is recorded but no patterns appear.
    const HostControl::ProgramRecorder programs;
    HyphenationSession session;
    EXPECT_FALSE(session.Open(kFrench));
    EXPECT_EQ(programs.Runs(), std::vector{FrenchInstaller()});
    // The warning also comes when InstallLanguage is called directly, as in the next test. The
    // closing error is seen when Open is the caller.
    EXPECT_EQ(KindsOf(user.Messages()),
              (std::vector{Message::Kind::Confirmation, Message::Kind::Warning, Message::Kind::Error}));
}

TEST_F(HyphenationInstall, OnlyALanguageThatTheHyphenatorSelectsCountsAsInstalled)
{
    const ScopedDataFolder data;
    ASSERT_TRUE(SystemIO::Folder::Create(data.Path() + u"hyphen"));
    const HostControl::MessageRecorder user(IDYES);
    // The module arrives without patterns: the hyphenator knows the language but cannot use it.
    const HostControl::ProgramRecorder programs([&](const ProgramRun&) {
        SystemIO::File::WriteAllBytes(data.Path() + u"hyphen/hyph_fr_FR.dic", "");
    });
    HyphenationSession session;
    EXPECT_FALSE(session.InstallLanguage(kFrench));
    EXPECT_FALSE(session.IsReady());
    EXPECT_EQ(programs.Runs(), std::vector{FrenchInstaller()});
    EXPECT_EQ(KindsOf(user.Messages()), (std::vector{Message::Kind::Confirmation, Message::Kind::Warning}));
}

TEST_F(HyphenationInstall, RunsNothingForAProductCodeThatIsNotOne)
{
    // The user agrees, so what keeps the installer from running is the product code and not the
    // answer.
    const HostControl::MessageRecorder user(IDYES);
    const HostControl::ProgramRecorder programs;
    HyphenationSession session;
    for (const std::u16string_view code :
         {std::u16string_view(u"{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5} /qn REBOOT=Force"), std::u16string_view(u"")}) {
        // Covers the fixture's good code for one pass of the loop and is undone at the end of it.
        // The first value starts with a well-formed code but has more text after the closing
        // brace, which must not reach a command line.
        const HostControl::ScopedRegistryValue bad(PREFUTILS::RegistryRoot::LocalMachine, INIGetRegistryProductKey(),
                                                   u"ProductCodeWT", code);
        EXPECT_FALSE(session.InstallLanguage(kFrench));
    }
    EXPECT_TRUE(programs.Runs().empty());
}

TEST_F(HyphenationInstall, ALanguageWithoutAFeatureIsAskedAboutThenNotInstalled)
{
    const HostControl::MessageRecorder user(IDYES);
    const HostControl::ProgramRecorder programs;
    HyphenationSession session;
    // Both calls ask the user and get a yes, but neither language leads to an installer run or to
    // a warning.
    EXPECT_FALSE(session.InstallLanguage(CGlbLang("ZUL")));
    EXPECT_FALSE(session.InstallLanguage(CGlbLang()));
    EXPECT_EQ(KindsOf(user.Messages()), (std::vector{Message::Kind::Confirmation, Message::Kind::Confirmation}));
    EXPECT_TRUE(programs.Runs().empty());
}

namespace {

/// Lines broken with a hyphenation session in the engine's spell-assist state.
class DictionaryHyphenation : public FittingTest
{
protected:
    DictionaryHyphenation()
    {
        // The session is put in place unopened. Formatting a paragraph has to open it for the
        // language of the text.
        m_info->spellAssist = std::make_shared<SPELLASSIST_CONTEXT>();
        m_info->spellAssist->hyphenation = std::make_unique<HyphenationSession>();
    }

    Lines HyphenatedAt(int32_t letters, std::u16string_view chars = u"in hyphenation",
                       const std::function<void(TXT_Hyphenate&)>& change = {})
    {
        Given(chars);
        TXT_Hyphenate settings = Style().GetHyphenate();
        settings.autoHyphenate = true;
        // No gap at the end of a line is too small to split a word for, and "hy" is too short to stand alone.
        settings.hotZone = 0;
        settings.minCharsBefore = 3;
        // Runs after the defaults above, so a case can override any of them.
        if (change)
            change(settings);
        // The settings were changed in a local copy and take effect once they are written back.
        Style().SetHyphenate(settings);
        return LinesAt(letters * kLetter);
    }
};

} // namespace

TEST_F(DictionaryHyphenation, ANarrowLineSplitsAWordWhereTheDictionarySays)
{
    // "in hyphenation" needs 14 letters and the line holds 12. "in hyphen" with its hyphen takes
    // 10, so the word splits after "hyphen".
    EXPECT_EQ(HyphenatedAt(12), (Lines{u"in hyphen", u"ation"}));
    // After "in " there is room for 4 letters. "hy-" would fit, but minCharsBefore is 3, so the
    // whole word moves down, where "hyphen-" takes exactly 7.
    EXPECT_EQ(HyphenatedAt(7), (Lines{u"in ", u"hyphen", u"ation"}));
    EXPECT_TRUE(m_info->spellAssist->hyphenation->IsReady());

    // The session stays open and ready. The flag alone keeps the word whole.
    m_info->spellAssist->hyphenationOff = true;
    EXPECT_EQ(HyphenatedAt(12), (Lines{u"in ", u"hyphenation"}));
}

TEST_F(DictionaryHyphenation, TheSettingsDecideWhichWordsAndSplitsMayBeTaken)
{
    const Lines split{u"in hyphen", u"ation"};
    const Lines whole{u"in ", u"hyphenation"};
    // The cases come in pairs on either side of a limit. The split leaves "ation", 5 letters, so
    // minCharsAfter 5 allows it and 6 does not. The word has 11 letters, so minWordLength 12
    // excludes it. The gap after "in " is 12 - 3 = 9 letters, and it has to be larger than the hot
    // zone: 8 splits, 9 does not. breakCapitalizedWords admits "Hyphenation" but not a word wholly
    // in capitals.
    const struct
    {
        std::u16string_view chars;
        std::function<void(TXT_Hyphenate&)> change;
        Lines lines;
    } cases[] = {
        // "hyphenation" splits after 2 and 6 letters.
        {u"in hyphenation", [](TXT_Hyphenate& s) { s.minCharsAfter = 6; }, whole},
        {u"in hyphenation", [](TXT_Hyphenate& s) { s.minCharsAfter = 5; }, split},
        {u"in hyphenation", [](TXT_Hyphenate& s) { s.minWordLength = 12; }, whole},
        // The line is 12 letters wide, and "in " takes 3 of them.
        {u"in hyphenation", [](TXT_Hyphenate& s) { s.hotZone = 9 * kLetter; }, whole},
        {u"in hyphenation", [](TXT_Hyphenate& s) { s.hotZone = 8 * kLetter; }, split},
        {u"in Hyphenation", [](TXT_Hyphenate&) {}, {u"in ", u"Hyphenation"}},
        {u"in Hyphenation", [](TXT_Hyphenate& s) { s.breakCapitalizedWords = true; }, {u"in Hyphen", u"ation"}},
        {u"in HYPHENATION", [](TXT_Hyphenate& s) { s.breakCapitalizedWords = true; }, {u"in ", u"HYPHENATION"}},
    };
    int number = 0;
    for (const auto& [chars, change, lines] : cases)
        EXPECT_EQ(HyphenatedAt(12, chars, change), lines) << "case " << number++;
}

TEST_F(DictionaryHyphenation, AMissingLanguageIsAskedForOnceInAnEngineState)
{
    const HostControl::MessageRecorder user(IDNO);
    Given(u"une c\u00E9sure tr\u00E8s importante", kFrench);
    Style().SetAutoHyphenate(true);
    // The words stay whole: "une césure " fills 11 of 12 letters, and "très importante" would need
    // 15, so those two words take a line each.
    EXPECT_EQ(LinesAt(12 * kLetter).size(), 3u);
    EXPECT_EQ(m_info->spellAssist->hyphenation, nullptr) << "given up for this engine state";
    Given(u"une c\u00E9sure tr\u00E8s importante", kFrench);
    Style().SetAutoHyphenate(true);
    LinesAt(12 * kLetter);
    // The recorder covers both texts, so one question and one error mean that the second text did
    // not ask again.
    EXPECT_EQ(KindsOf(user.Messages()), (std::vector{Message::Kind::Confirmation, Message::Kind::Error}));
}

namespace {

/// Hyphenation as an engine state sets it up from its settings, in a frame of its own.
class EngineHyphenation : public TextTest
{
protected:
    // The width of one letter in the font and size that HyphenatedText sets. The font is
    // monospaced, so frames can be measured in letters, but a change of font or size there needs a
    // new value here.
    static constexpr int32_t kLetter = 12290;

    std::vector<std::u16string> LinesIn(int32_t letters, std::u16string_view chars, CGlbLang language = kEnglish)
    {
        return LinesOf(Formatted(HyphenatedText(letters, chars, language)));
    }

    /// Not yet formatted, in the engine state given or the test's own.
    TextImp& HyphenatedText(int32_t letters, std::u16string_view chars, CGlbLang language = kEnglish,
                            TEXTINFO* state = nullptr)
    {
        const FRAMEDATA frame = RectangleFrame(letters * kLetter, 9 * kInch);
        TextImp& text = Keep(CreateTEXT(state ? state : m_info, &frame, nullptr, nullptr, {}));
        PARAGRAPH& paragraph = text._Paragraph(0);
        TXT_Attributes& style = paragraph.GetAttributes();
        style.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
        style.SetTypeSize(kEnglish, 20480);
        TXT_Hyphenate settings = style.GetHyphenate();
        settings.autoHyphenate = true;
        settings.hotZone = 0;
        settings.minCharsBefore = 3;
        style.SetHyphenate(settings);
        AppendChars(paragraph, chars, language);
        return text;
    }
};

} // namespace

TEST_F(EngineHyphenation, ANarrowFrameSplitsAtADictionaryPointUnlessTheSettingsSayNo)
{
    EXPECT_EQ(LinesIn(12, u"in hyphenation"), (std::vector<std::u16string>{u"in hyphen", u"ation"}));

    // The setting is read while the context is made, so it can be put back straight afterwards and
    // the context still has hyphenation off.
    TXTINIWriteInt(IniKeys::kHyphenEnabled, 0);
    m_info->spellAssist = CreateSpellAssistContext();
    TXTINIWriteInt(IniKeys::kHyphenEnabled, IniKeys::kHyphenEnabled.defaultValue);
    EXPECT_EQ(LinesIn(12, u"in hyphenation"), (std::vector<std::u16string>{u"in ", u"hyphenation"}));
}

TEST_F(EngineHyphenation, AMissingLanguageIsAskedForOnceAndRefusedForTheEngineState)
{
    const HostControl::MessageRecorder user(IDNO);
    for (int pass = 0; pass < 2; ++pass)
        LinesIn(12, u"une c\u00E9sure tr\u00E8s importante", kFrench);
    EXPECT_EQ(KindsOf(user.Messages()), (std::vector{Message::Kind::Confirmation, Message::Kind::Error}));
}

// Texts that hyphenate tell the host to keep them on its own thread; one that formats them at once anyway still gets
// the lines of each alone, as the speller's users on other threads do.
TEST_F(EngineHyphenation, TextsFormattedAtOnceAreSplitAsEachAlone)
{
    constexpr int kTexts = 4;
    const std::u16string chars =
        u"international representation of extraordinary hyphenation in typesetting communities ";
    std::vector<TextImp*> texts;
    for (int i = 0; i < kTexts; ++i) {
        // The widths run from 11 to 14 letters, so the texts break differently and lines mixed up
        // between threads would show.
        texts.push_back(&HyphenatedText(11 + i, chars + chars + chars));
        EXPECT_FALSE(texts.back()->CanFormatOnBackgroundThread());
    }
    // Holds the threads until all of them have started, so that the formatting overlaps. It is
    // declared outside the block below because the threads use it by reference.
    std::latch start(kTexts);
    {
        // Each jthread joins when the vector is destroyed at the end of this block, so formatting
        // is finished before the lines are compared.
        std::vector<std::jthread> threads;
        for (TextImp* text : texts)
            threads.emplace_back([&start, text] {
                start.arrive_and_wait();
                text->FormatFrame(0);
            });
    }
    for (int i = 0; i < kTexts; ++i) {
        const std::vector<std::u16string> alone = LinesIn(11 + i, chars + chars + chars);
        // A line that does not end in a space ends in part of a word.
        ASSERT_GT(alone.size(), 1u);
        // The last line is left out, since it ends with the text and not at a break.
        EXPECT_TRUE(std::any_of(alone.begin(), alone.end() - 1,
                                [](const std::u16string& line) { return !line.ends_with(u' '); }))
            << "some word is split";
        EXPECT_EQ(LinesOf(*texts[i]), alone) << i;
    }
}

TEST_F(EngineHyphenation, EachEngineStateKeepsItsLanguageWhileAnotherHyphenates)
{
    const ScopedDataFolder data;
    ASSERT_TRUE(SystemIO::Folder::Create(data.Path() + u"hyphen"));
    // The new data folder starts out empty, so the English patterns have to be there too or the
    // English lines could not split.
    ASSERT_TRUE(SystemIO::File::Copy(u"/usr/share/hyphen/hyph_en_US.dic", data.Path() + u"hyphen/hyph_en_US.dic",
                                     false));
    // French patterns of our own that split only between "r" and "t".
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(data.Path() + u"hyphen/hyph_fr_FR.dic", "UTF-8\nr1t\n"));

    TEXTINITDATA init;
    TEXTINFO* french = QmkTxt::Text::Initialize(&init);
    ASSERT_NE(french, nullptr);
    const std::vector<std::u16string> english{u"in hyphen", u"ation"};
    EXPECT_EQ(LinesIn(12, u"in hyphenation"), english);
    {
        TextImp& text = HyphenatedText(12, u"une importante", kFrench, french);
        EXPECT_EQ(LinesOf(Formatted(text)), (std::vector<std::u16string>{u"une impor", u"tante"}));
        // The text belongs to the French engine state, so it has to go before that state is shut
        // down.
        Delete(text);
    }
    EXPECT_EQ(LinesIn(12, u"in hyphenation"), english) << "hyphenated with English patterns again";
    QmkTxt::Text::Shutdown(french);
}
