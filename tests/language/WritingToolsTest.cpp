/*
 * Checks the finding of the spelling and hyphenation library, the conversion of text to and from
 * its form, and the tables and defaults that pick a language. Loaders keep the answer of their
 * first search, so tests with the library hidden use a loader of their own or a fresh process. The
 * converter is shared too and is released around the tests that must see it fail. Recorders stand
 * in for messages and started programs, to show that an absent library stays silent. The language
 * tests change host settings through scoped objects, so each block sees just the settings it made.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <control/Messages.h>
#include <control/Programs.h>
#include <control/Resources.h>
#include <control/UserSettings.h>
#include <control/WritingTools.h>

#include <gtest/gtest.h>

#include "language/HyphenationSession.h"
#include "language/OwnEngineState.h"
#include "language/SpellerSession.h"
#include "language/WritingTools.h"
#include "support/FreshProcess.h"
#include "support/GlbText.h"
#include "support/TextTest.h"

using WritingTools::LanguageCode;
using WritingTools::MakeLanguageCode;

namespace {

/// Lets go of the converter before and after, so that it is made from the folders of the moment.
class FreshConverter
{
public:
    FreshConverter() { ReleaseWritingToolsConverter(); }
    ~FreshConverter() { ReleaseWritingToolsConverter(); }
};

} // namespace

TEST(WritingToolsLoader, HandsOutTheSpellerAndTheHyphenatorOfTheLibrary)
{
    WritingToolsLoader& tools = GetWritingToolsLoader();
    EXPECT_EQ(&tools, &GetWritingToolsLoader());
    EXPECT_NE(tools.GetSpeller(), nullptr);
    EXPECT_EQ(tools.GetSpeller(), tools.GetSpeller());
    EXPECT_NE(tools.GetHyphenator(), nullptr);
    EXPECT_TRUE(GetWritingToolsConverter());
}

TEST(WritingToolsLoader, WithoutTheLibraryAnswersNullSilentlyAndDoesNotLookAgain)
{
    const HostControl::MessageRecorder messages;
    // The path must be read before the hider exists: the same expression further down gives
    // another folder, and that difference makes the copy possible.
    const BvnPlatform::BvnStringT library = INIGetWTDir() + u"lgpk.dll";
    const HostControl::WritingToolsHider hidden;
    WritingToolsLoader loader;
    EXPECT_EQ(loader.GetSpeller(), nullptr);
    EXPECT_EQ(loader.GetHyphenator(), nullptr);
    EXPECT_EQ(loader.CreateConverter(), nullptr);

    // The library turning up later is seen by a new loader, not by one that did not find it.
    ASSERT_TRUE(SystemIO::File::Copy(library, INIGetWTDir() + u"lgpk.dll", false));
    EXPECT_EQ(loader.GetSpeller(), nullptr);
    // A new temporary loader searches for the first time and so finds the copy that the older
    // loader goes on ignoring.
    EXPECT_NE(WritingToolsLoader().GetSpeller(), nullptr);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(WritingToolsLoader, FindsTheLibraryInAFolderOfAnyLength)
{
    const BvnPlatform::BvnStringT library = INIGetWTDir() + u"lgpk.dll";
    const HostControl::TemporaryFolder root;
    BvnPlatform::BvnStringT folder = root.Path();
    // Each round adds 61 characters, a slash and a name of 60, until the path has at least 400.
    // That is past the classic Windows limit of 260 for a path, while each single name stays below
    // the limit of 255.
    while (folder.size() < 400)
        folder += u"/" + BvnPlatform::BvnStringT(60, u'w');
    ASSERT_TRUE(SystemIO::Folder::Create(folder));
    ASSERT_TRUE(SystemIO::File::Copy(library, folder + u"/lgpk.dll", false));

    const HostControl::WritingToolsFolders saved = HostControl::GetWritingToolsFolders();
    // The trailing slash is needed because file names are appended to the folder as they are. No
    // ASSERT may stand between this call and the one that puts the folders back, since it would
    // return early and leave the changed folders to later tests.
    HostControl::SetWritingToolsFolders({folder + u"/", saved.data});
    WritingToolsLoader loader;
    HostControl::SetWritingToolsFolders(saved);
    EXPECT_NE(loader.GetSpeller(), nullptr);
}

TEST(WritingToolsLoader, ALoaderOfItsOwnFindsTheLibraryAgain)
{
    WritingToolsLoader loader;
    EXPECT_NE(loader.GetSpeller(), nullptr);
    WritingTools::Converter* converter = loader.CreateConverter();
    ASSERT_NE(converter, nullptr);
    // The converter comes as a raw pointer that the caller has to release; the ASSERT above keeps
    // this call from running on null.
    converter->Release();
}

TEST(WritingToolsLoader, AnEngineWithoutTheLibraryChecksAndHyphenatesNothingAndSaysNothing)
{
    // The shared loader lives as long as the process and may have found the library in an earlier
    // test, so hiding it has an effect only where nothing has asked yet.
    InFreshProcess([] {
        const HostControl::MessageRecorder messages(IDYES);
        const HostControl::WritingToolsHider hidden;
        EXPECT_EQ(GetWritingToolsLoader().GetSpeller(), nullptr);
        EXPECT_EQ(GetWritingToolsLoader().GetHyphenator(), nullptr);
        EXPECT_FALSE(GetWritingToolsConverter());

        SpellerSession speller;
        EXPECT_FALSE(speller.Open(MakeLanguageCode("US")));
        // A start value of -1 lets the check below tell a verdict that was never written from one
        // that was.
        int32_t verdict = -1;
        uint16_t start = 0;
        // The session is used although Open failed: the call must return 1 for a misspelt word and
        // leave the verdict alone.
        EXPECT_EQ(speller.CheckWord(Terminated(u"wrod").data(), &verdict, &start, CGlbLang("ENU"), false), 1);
        EXPECT_EQ(verdict, -1);

        HyphenationSession hyphenation;
        EXPECT_FALSE(hyphenation.IsAvailable());
        EXPECT_FALSE(hyphenation.Hyphenate(Terminated(u"hyphenation").data(), CGlbLang("ENU")));
        EXPECT_TRUE(messages.Messages().empty());
    });
}

using WritingToolsAbsent = StyleTest;

TEST_F(WritingToolsAbsent, AnEngineStartsEditsAndIdlesAndSaysNothing)
{
    InFreshProcess([] {
        const HostControl::MessageRecorder messages(IDYES);
        const HostControl::ProgramRecorder programs;
        const HostControl::WritingToolsHider hidden;
        {
            const OwnEngineState engine(kInch, 9 * kInch);
            TextImp* const text = engine.Text();
            ASSERT_NE(text, nullptr);
            ASSERT_TRUE(text->BeginEdit(EditMode::TextTool, nullptr, false));
            // The sentence holds a misspelt word and a doubled one, so that a working speller
            // would have something to mark.
            for (const CGlbChar typed : CGlbChar::WStrToGlbStr(u"This is wrod, the the end. "))
                EXPECT_NE(text->InsertChar(InsertCharType::Plain, typed, nullptr, {}), TXT_RESULT::Failed);
            for (int pass = 0; pass < 3; ++pass)
                text->DoSpellAssistOnIdle(nullptr, false);
            text->EndEdit(nullptr, nullptr, true);
            const PARAGRAPH& paragraph = text->_Paragraph(0);
            // This relies on the order of the SpellState values: a character passes only with a
            // state below Ignored.
            for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
                EXPECT_LT(paragraph.GetCharacter(i).GetSpellState(), SpellState::Ignored) << i;
        }
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_TRUE(programs.Runs().empty());
    });
}

TEST(WritingToolsText, ConvertsBothWaysAndKeepsTheLength)
{
    // Seven characters, but eight UTF-16 units, because U+1F600 takes a surrogate pair. The length
    // going out is therefore 8, and the way back must return 7.
    const GlbString word = Terminated(u"na\u00EFve \U0001F600");
    char16_t converted[32] = {};
    const int32_t length = ConvertToWritingToolsText(word.data(), converted, 7, 32, MakeLanguageCode("US"));
    EXPECT_EQ(std::u16string_view(converted, length), u"na\u00EFve \U0001F600");

    CGlbChar back[16] = {};
    EXPECT_EQ(ConvertFromWritingToolsText(converted, back, length, 16, MakeLanguageCode("US")), 7);
    EXPECT_EQ(GlbString(back, back + 7), CGlbChar::WStrToGlbStr(u"na\u00EFve \U0001F600"));
    // A target too small for the word does not receive a part of it.
    EXPECT_THROW(ConvertFromWritingToolsText(converted, back, length, 3, MakeLanguageCode("US")), int);

    const WritingToolsTextBuffer buffer(word.data(), MakeLanguageCode("US"), false);
    EXPECT_EQ(std::u16string_view(buffer.Text(), buffer.Length()), u"na\u00EFve \U0001F600");
    const WritingToolsTextBuffer ansi(Terminated(u"caf\u00E9 \u20AC").data(), MakeLanguageCode("US"), true);
    EXPECT_EQ(std::u16string_view(ansi.Text(), ansi.Length()), u"caf\u00E9 \u20AC");
}

TEST(WritingToolsText, ThrowsWithoutAConverter)
{
    // Declared before the hider, so destroyed after it: the last release happens once the library
    // is visible again, and the next user gets a working converter.
    const FreshConverter fresh;
    const HostControl::WritingToolsHider hidden;
    const GlbString word = Terminated(u"word");
    char16_t converted[8] = {};
    EXPECT_THROW(ConvertToWritingToolsText(word.data(), converted, 4, 8, 0), int);
    CGlbChar back[8] = {};
    EXPECT_THROW(ConvertFromWritingToolsText(u"word", back, 4, 8, 0), int);
    EXPECT_THROW(WritingToolsTextBuffer(word.data(), 0, false), int);
    EXPECT_THROW(WritingToolsTextBuffer(word.data(), 0, true), int);
}

TEST(WritingToolsLanguages, DialectsFoldOntoTheirLanguage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"US", "EN"}, {"UK", "EN"}, {"OZ", "EN"}, {"SD", "DE"}, {"CF", "FR"},
        {"BR", "PO"}, {"EA", "ES"}, {"IT", "IT"}, {"EN", "EN"},
    };
    for (const auto& [dialect, base] : cases) {
        // The first letter goes in the low byte, so "US" becomes 0x5355.
        const LanguageCode code = static_cast<LanguageCode>(dialect[0] | dialect[1] << 8);
        const LanguageCode expected = static_cast<LanguageCode>(base[0] | base[1] << 8);
        EXPECT_EQ(WritingToolsDialectTable::Fold(code), expected) << dialect;
    }
}

TEST(WritingToolsLanguages, EachLanguageHasItsInstallerFeature)
{
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("US")), u"English");
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("KD")), u"German");
    // These codes are not the ISO ones: NO stands for Dutch here, and Norwegian is NY.
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("NO")), u"Dutch");
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("NY")), u"Norway");
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("XH")), u"Xhosa");
    // A code without a feature, like the code 0, gives an empty name and no error.
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(MakeLanguageCode("ZU")), u"");
    EXPECT_EQ(WritingToolsFeatureTable::FeatureOf(0), u"");
}

TEST(WritingToolsLanguages, TheDefaultComesFromTheKeyboardElseTheLocalizationElseUS)
{
    WritingToolsLanguage language;
    {
        const HostControl::ScopedUserSettings german(CGlbLang("DES"));
        // The result tells where the language came from: true for the keyboard, false for the
        // localization or the last resort. The language is filled in either way, so false is no
        // failure.
        EXPECT_TRUE(GetDefaultWritingToolsLanguage(language));
        EXPECT_EQ(language.code, MakeLanguageCode("SD"));
        EXPECT_EQ(language.base, MakeLanguageCode("DE"));
        EXPECT_EQ(GetKeyboardWritingToolsLanguage(), MakeLanguageCode("SD"));
    }

    // A keyboard language of no writing-tools code.
    HostControl::UserSettings settings = HostControl::GetUserSettings();
    settings.defaultKeyboard = CGlbLang();
    const HostControl::ScopedUserSettings none(settings);
    EXPECT_EQ(GetKeyboardWritingToolsLanguage(), 0);
    {
        const HostControl::ScopedResourceString localized(u"c63a2e21-59a9-4711-8b39-978d6ecc1ab3", u"CF");
        EXPECT_FALSE(GetDefaultWritingToolsLanguage(language));
        EXPECT_EQ(language.code, MakeLanguageCode("CF"));
        EXPECT_EQ(language.base, MakeLanguageCode("FR"));
    }
    const HostControl::ScopedResourceString empty(u"c63a2e21-59a9-4711-8b39-978d6ecc1ab3", u"");
    // Both calls answer false, but only the second goes on to fill in US with its base EN.
    EXPECT_FALSE(GetResourceDefaultWritingToolsLanguage(language));
    EXPECT_FALSE(GetDefaultWritingToolsLanguage(language));
    EXPECT_EQ(language.code, MakeLanguageCode("US"));
    EXPECT_EQ(language.base, MakeLanguageCode("EN"));

    // Without the writing tools the same choice is made, and nothing is asked of them.
    const FreshConverter fresh;
    const HostControl::WritingToolsHider hidden;
    EXPECT_FALSE(GetDefaultWritingToolsLanguage(language));
    EXPECT_EQ(language.code, MakeLanguageCode("US"));
    EXPECT_EQ(language.base, MakeLanguageCode("EN"));
}
