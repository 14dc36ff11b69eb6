/*
 * Runs file imports into a text that is being edited and checks the answer, the resulting
 * paragraphs, the messages shown and the counters of filter activity. A test writes its sources,
 * hands their paths to OnImport as a zero-separated list or lets the file dialog choose them, and
 * then reads back what the import left behind. The fixture points TMPDIR at a folder of its own,
 * so converted files that stay behind can be seen. Filter set-up, dialog answers and the
 * environment outlive a single test, so the constructor and destructor put them back.
 */
#include <gmock/gmock.h>

#include <BvnUtils/SystemIO.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/ImportAPI.h>
#include <control/Filters.h>
#include <control/Folders.h>
#include <control/Idle.h>
#include <control/Messages.h>
#include <control/Resources.h>
#include <control/TempFiles.h>

#include "core/StreamInfo.h"
#include "support/EditedTextTest.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using BvnPlatform::BvnStringT;
using HostControl::Message;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::u16string_view kFailedKey = u"66bc7c4b-8735-4725-b25e-83ce0a58f98d";
constexpr std::u16string_view kFailedText = u"Some files could not be imported";

// Both paragraphs end in \par, yet the text gets no empty third one: the import gives "one" and
// "two" and leaves the caret after "two", so a file that follows continues that paragraph.
constexpr std::string_view kRichText = "{\\rtf1\\ansi {\\b one}\\par two\\par}";
constexpr std::string_view kPlainText = "three\r\nfour";

/// A host that cancels every question of the format of an import.
int CancelFormat(HWND, UINT, TXT_HostRequest request, void* record)
{
    if (request != TXT_HostRequest::GetImportFormat)
        return 0;
    static_cast<PXRV_TE_GetFormatAmtData*>(record)->cancel = 1;
    return 1;
}

/// The names of a list as the host hands it in: each ended by a zero, the list by an empty name.
BvnStringT ListOf(const std::vector<BvnStringT>& names)
{
    BvnStringT list;
    for (const BvnStringT& name : names) {
        list += name;
        list += u'\0';
    }
    // For the names a and b the list is a, 0, b, 0, 0. Without names it is a single zero, which
    // reads as an empty name at once.
    list += u'\0';
    return list;
}

Message Error(std::u16string_view text)
{
    return {Message::Kind::Error, BvnStringT(text), 0};
}

class FileImport : public EditedTextTest
{
protected:
    FileImport() : m_failedText(kFailedKey, kFailedText)
    {
        const char* outer = std::getenv("TMPDIR");
        // The value is copied because setenv may invalidate the pointer that getenv gave. An unset
        // variable is kept apart from an empty one, so the destructor can unset it again instead
        // of leaving an empty value.
        m_outerTemp = outer ? std::optional<std::string>(outer) : std::nullopt;
        // What the filters convert goes to a folder of this test's own, which must be empty again afterwards.
        setenv("TMPDIR", BvnPlatform::ToUtf8(m_converted.Path()).c_str(), true);
        HostControl::ClearFilterActivity();
        HostControl::SetFilterDialogAnswers({});
        HostControl::SetImportFileChoice(std::nullopt);
    }

    ~FileImport() override
    {
        // Shutting the manager down makes the next test set the filters up itself, which its count
        // of set-ups relies on. TMPDIR is put back while m_converted still exists, because members
        // are destroyed after this body.
        TXTFLTMShutDownFilterManager();
        HostControl::SetFilterSetupRefused(false);
        HostControl::SetFilterDialogAnswers({});
        HostControl::SetImportFileChoice(std::nullopt);
        if (m_outerTemp)
            setenv("TMPDIR", m_outerTemp->c_str(), true);
        else
            unsetenv("TMPDIR");
    }

    BvnStringT Source(std::u16string_view name, std::string_view bytes) const
    {
        const BvnStringT path = m_sources.PathOf(name);
        EXPECT_TRUE(SystemIO::File::WriteAllBytes(path, bytes));
        return path;
    }

    BvnStringT Missing(std::u16string_view name) const { return m_sources.PathOf(name); }

    int Import(TextImp& text, const std::vector<BvnStringT>& files)
    {
        // The list must stay in a local variable, since OnImport gets a bare pointer into it. The
        // answer is 0 as soon as one file fails, even if the others come in.
        const BvnStringT list = ListOf(files);
        return text.APIImport().OnImport(&m_app, nullptr, list.c_str());
    }

    std::vector<std::filesystem::path> ConvertedFilesLeft() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_converted.Path()))
            files.push_back(entry.path());
        return files;
    }

    // A failed import must leave no open stream and no suspended formatting. Typing is then tried
    // at the very end of the text: one inserted character has to lengthen the last paragraph by
    // exactly one, and the first frame must still format.
    static void ExpectWholeAndEditable(TextImp& text)
    {
        EXPECT_FALSE(text.GetStreamInfo().importStream.open);
        EXPECT_FALSE(text.GetStreamInfo().formattingSuspended);
        const int32_t last = text.NumParagraphs() - 1;
        text.GetStreamInfo().selection.SetSelection(last, text.NumCharacters(last));
        const size_t before = ParagraphsOf(text).back().size();
        EXPECT_EQ(text.InsertChar(CGlbChar(u'z'), nullptr, nullptr, false, CGlbLang(), false, true), TXT_RESULT::Done);
        EXPECT_EQ(ParagraphsOf(text).back().size(), before + 1);
        EXPECT_TRUE(text.FormatFrame(text.GetFirstFrameID()));
    }

    TXTAppInfo m_app;
    HostControl::MessageRecorder m_messages;

private:
    HostControl::ScopedResourceString m_failedText;
    HostControl::TemporaryFolder m_sources;
    HostControl::TemporaryFolder m_converted;
    std::optional<std::string> m_outerTemp;
};

TEST_F(FileImport, AFileWithoutAFilterIsNamedOnceWhileTheOthersAreImportedAndOneUndoTakesThemOut)
{
    const BvnStringT rich = Source(u"one.rtf", kRichText);
    const BvnStringT unknown = Source(u"picture.dat", "\x01\x02 no filter takes this");
    const BvnStringT plain = Source(u"three.txt", kPlainText);
    TextImp& text = Edited({u""});
    const int64_t numberedFiles = HostControl::TemporaryFilesHeld();

    EXPECT_EQ(Import(text, {rich, unknown, plain}), 0);

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"one", u"twothree", u"four"));
    EXPECT_THAT(m_messages.Messages(),
                ElementsAre(Error(BvnStringT(kFailedText) + u":\n\n" + unknown + u"\n")));
    for (const BvnStringT& source : {rich, unknown, plain})
        EXPECT_TRUE(SystemIO::File::Exists(source));
    EXPECT_THAT(ConvertedFilesLeft(), IsEmpty());
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), numberedFiles);

    // The header of each of the three files is read to look for a filter, but only the two that
    // have one reach a dialog and a conversion. All three share a single set-up.
    const HostControl::FilterActivity activity = HostControl::GetFilterActivity();
    EXPECT_EQ(activity.setups, 1);
    EXPECT_EQ(activity.headersRead, 3);
    EXPECT_EQ(activity.dialogs, 2);
    EXPECT_EQ(activity.conversions, 2);
    // One for each file, and one for the whole import.
    EXPECT_EQ(activity.endImports, 4);
    EXPECT_EQ(HostControl::WaitCursorDepth(), 0);

    UndoAPI::UNDOOPERATION operation{};
    EXPECT_GT(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(operation, UndoAPI::UNDOOPERATION::Paste);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u""));
}

TEST_F(FileImport, ADamagedOrMissingFileFailsAndLeavesTheTextWholeAndEditable)
{
    struct Case
    {
        const char16_t* name;
        std::optional<std::string> bytes;
    };
    // The first file breaks off inside its second paragraph, the second nests a thousand groups
    // that are all closed again, and the third is not written at all, which a missing bytes value
    // stands for.
    const Case cases[] = {
        {u"cut.rtf", "{\\rtf1\\ansi one\\par tw"},
        {u"nested.rtf", "{\\rtf1 one\\par " + std::string(1000, '{') + "two" + std::string(1000, '}') + "}"},
        {u"missing.rtf", std::nullopt},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(BvnPlatform::ToUtf8(name));
        const BvnStringT path = bytes ? Source(name, *bytes) : Missing(name);
        TextImp& text = Edited({u"AB"});
        Select(text, {0, 1}, {0, 1});
        const size_t messagesBefore = m_messages.Messages().size();

        EXPECT_EQ(Import(text, {path}), 0);

        const std::vector<Message> messages = m_messages.Messages();
        ASSERT_EQ(messages.size(), messagesBefore + 1);
        EXPECT_EQ(messages.back(), Error(BvnStringT(kFailedText) + u":\n\n" + path + u"\n"));
        const std::vector<std::u16string> paragraphs = ParagraphsOf(text);
        // How much of a damaged file arrives is left open; what must survive is the A before the
        // caret and the B after it.
        EXPECT_EQ(paragraphs.front().front(), u'A');
        EXPECT_EQ(paragraphs.back().back(), u'B');
        ExpectWholeAndEditable(text);
    }
}

TEST_F(FileImport, AFileThatTheFilterCannotConvertIsNamedAndTheOthersStillCome)
{
    const BvnStringT plain = Source(u"three.txt", kPlainText);
    const BvnStringT rich = Source(u"one.rtf", kRichText);
    TextImp& text = Edited({u""});
    // The plain-text filter has nowhere to write its rich text.
    const HostControl::TemporaryFolder gone;
    // The folder exists but this entry in it is not created, so a file opened below it fails. The
    // rich text file still comes in without it. The fixture's destructor restores TMPDIR.
    const std::string nowhere = BvnPlatform::ToUtf8(gone.PathOf(u"missing"));
    setenv("TMPDIR", nowhere.c_str(), true);

    EXPECT_EQ(Import(text, {plain, rich}), 0);

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"one", u"two"));
    EXPECT_THAT(m_messages.Messages(), ElementsAre(Error(BvnStringT(kFailedText) + u":\n\n" + plain + u"\n")));
    EXPECT_TRUE(SystemIO::File::Exists(plain));
    EXPECT_TRUE(SystemIO::File::Exists(rich));
}

TEST_F(FileImport, ACancelledFilterDialogImportsNothingAndReportsWithoutNames)
{
    const BvnStringT rich = Source(u"one.rtf", kRichText);
    const BvnStringT plain = Source(u"three.txt", kPlainText);
    TextImp& text = Edited({u"AB"});
    // The first dialog is answered with a cancel. That ends the whole import: the second file gets
    // no dialog, nothing is converted, and the answer is 0 although no file was at fault.
    HostControl::SetFilterDialogAnswers({false});

    EXPECT_EQ(Import(text, {rich, plain}), 0);

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));
    EXPECT_THAT(m_messages.Messages(), ElementsAre(Error(kFailedText)));
    EXPECT_EQ(HostControl::GetFilterActivity().dialogs, 1);
    EXPECT_EQ(HostControl::GetFilterActivity().conversions, 0);
}

TEST_F(FileImport, AFileWhoseFormatTheHostCancelsIsSkippedWithoutFailure)
{
    const BvnStringT plain = Source(u"three.txt", kPlainText);
    TextImp& text = Edited({u"AB"});
    // The host is asked once the file has been converted, hence the one conversion below and the
    // check that the converted file is gone. Unlike a cancelled filter dialog, this skip answers 1
    // and shows no message.
    m_info->initData.callback = CancelFormat;

    EXPECT_EQ(Import(text, {plain}), 1);
    m_info->initData.callback = nullptr;

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));
    EXPECT_THAT(m_messages.Messages(), IsEmpty());
    EXPECT_EQ(HostControl::GetFilterActivity().conversions, 1);
    EXPECT_THAT(ConvertedFilesLeft(), IsEmpty());
}

TEST_F(FileImport, TheFiltersAreSetUpOnceUntilTheyAreShutDownAndAFailedSetUpImportsNothing)
{
    const BvnStringT rich = Source(u"one.rtf", kRichText);
    TextImp& text = Edited({u""});

    HostControl::SetFilterSetupRefused(true);
    EXPECT_EQ(Import(text, {rich}), 0);
    EXPECT_THAT(m_messages.Messages(), ElementsAre(Error(kFailedText)));
    EXPECT_EQ(HostControl::GetFilterActivity().headersRead, 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u""));

    HostControl::SetFilterSetupRefused(false);
    EXPECT_EQ(Import(text, {rich}), 1);
    EXPECT_EQ(Import(text, {rich}), 1);
    // The refused attempt counts as the first set-up and the next import as the second; the import
    // after that reuses it.
    EXPECT_EQ(HostControl::GetFilterActivity().setups, 2);

    TXTFLTMShutDownFilterManager();
    TXTFLTMShutDownFilterManager();
    EXPECT_EQ(HostControl::GetFilterActivity().shutdowns, 1);
    EXPECT_EQ(Import(text, {rich}), 1);
    EXPECT_EQ(HostControl::GetFilterActivity().setups, 3);
    // Each of the three successful imports adds "one" and "two" at the caret, so its first
    // paragraph joins the "two" before it.
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"one", u"twoone", u"twoone", u"two"));
}

TEST_F(FileImport, WithoutAListTheFilesChosenInTheDialogAreImportedFromTheirFolder)
{
    const BvnStringT rich = Source(u"one.rtf", kRichText);
    const BvnStringT plain = Source(u"three.txt", kPlainText);
    TextImp& text = Edited({u""});

    // A cancelled dialog imports nothing, which is no failure.
    EXPECT_EQ(text.APIImport().OnImport(&m_app, nullptr, nullptr), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u""));
    EXPECT_EQ(HostControl::GetFilterActivity().headersRead, 0);

    HostControl::SetImportFileChoice(std::vector<BvnStringT>{plain, rich});
    EXPECT_EQ(text.APIImport().OnImport(&m_app, nullptr, nullptr), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"three", u"fourone", u"two"));
    EXPECT_THAT(m_messages.Messages(), IsEmpty());
    EXPECT_EQ(HostControl::WaitCursorDepth(), 0);
    EXPECT_THAT(ConvertedFilesLeft(), IsEmpty());
}

} // namespace
