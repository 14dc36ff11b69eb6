/*
 * Runs import clips through the filter manager with real files on disk, and the import dialogs
 * with scripted answers. The first test writes its input into a temporary folder, lets the manager
 * recognise and convert it, then plays the resulting rich text into a callback port that gathers
 * the paragraphs for comparison. The order is Setup, ReadHeader, ImportClip; before Setup even a
 * good file is refused.
 */
#include <BvnUtils/SystemIO.h>
#include <QmkFlt/FilterManager.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/Rtf.h>
#include <QmkGfx/TextStream.h>
#include <control/Filters.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using BvnPlatform::BvnStringT;

/// Files of a test in a folder of their own.
struct Folder
{
    // The process id keeps test programs that run side by side out of each other's files. Two
    // Folders alive in one process would share a path, and the first to go would delete it for
    // both.
    Folder() : path(std::filesystem::temp_directory_path() / ("filters-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }

    BvnStringT File(const std::string& name, const std::string& bytes) const
    {
        const BvnStringT file = (path / name).u16string();
        SystemIO::File::WriteAllBytes(file, bytes);
        return file;
    }

    std::filesystem::path path;
};

// Text arrives in batches that are appended to the last paragraph, so a begin-paragraph record has
// to precede the first characters; back() on an empty vector is undefined.
UDI_RC CollectText(void* context, int32_t opcode, const void* record)
{
    auto& paragraphs = *static_cast<std::vector<std::u16string>*>(context);
    if (opcode == UdiOpcode::kBeginParagraph)
        paragraphs.emplace_back();
    if (opcode == UdiOpcode::kCharacters) {
        const auto& batch = *static_cast<const UDITXTCharacters*>(record);
        for (int32_t i = 0; i < batch.count; ++i)
            paragraphs.back() += batch.chars[i].GetUnicode().View();
    }
    return UDI_RC::Ok;
}

std::vector<std::u16string> ParagraphsOf(const BvnStringT& richTextFile)
{
    std::vector<std::u16string> paragraphs;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kDrawing] = &CollectText;
    table.context = &paragraphs;
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table);
    RTF2UDI_FILERECORD record;
    record.port = port;
    record.file = BvnUtils::CFile::Open(richTextFile);
    EXPECT_EQ(RTF2UDI_PlayRTFFromFile(record), UDI_RC::Ok);
    // The port's callback writes into the local vector, so the port goes before the vector is
    // returned.
    UDIDestroyPort(port);
    return paragraphs;
}

TEST(ImportFilters, PassRichTextThroughAndTurnPlainTextIntoIt)
{
    const Folder folder;
    WFilterManager filters;
    FLTCLIPDATA clip;
    clip.fileName = folder.File("a.rtf", "{\\rtf1 Rich}");
    EXPECT_EQ(filters.ReadHeader(clip), 0) << "not set up";
    ASSERT_NE(filters.Setup(SETUPFM{}), 0);

    ASSERT_EQ(filters.ReadHeader(clip), WFilterManager::kRichText);
    ASSERT_NE(filters.ImportClip(clip), 0);
    EXPECT_EQ(clip.tempFileName, clip.fileName) << "the same spelling, so that it is not deleted";

    // The input mixes both line endings, a two-byte UTF-8 letter, a tab and the characters that
    // rich text reserves. The upper-case extension must be recognised too.
    clip.fileName = folder.File("c.TXT", "one\r\ntwo \xC3\xA9{\\}\tthree\nfour");
    ASSERT_EQ(filters.ReadHeader(clip), WFilterManager::kPlainText);
    ASSERT_NE(filters.ImportClip(clip), 0);
    EXPECT_EQ(clip.error, 0);
    EXPECT_NE(clip.tempFileName, clip.fileName);
    EXPECT_THAT(ParagraphsOf(clip.tempFileName), testing::ElementsAre(u"one", u"two é{\\}\tthree", u"four"));
    SystemIO::File::Delete(clip.tempFileName);

    clip.fileName = folder.File("b.xyz", "no filter takes this");
    EXPECT_EQ(filters.ReadHeader(clip), 0);
    EXPECT_EQ(filters.ImportClip(clip), 0);
    clip.fileName = (folder.path / "missing.rtf").u16string();
    EXPECT_EQ(filters.ReadHeader(clip), 0);
    filters.ShutDown();
    EXPECT_EQ(filters.Setup(SETUPFM{.size = 4}), 0);
}

TEST(ImportFilters, ScriptedDialogsAnswerAsSet)
{
    WFilterManager filters;
    FLTCLIPDATA clip;
    HostControl::SetImportFileChoice(std::nullopt);
    EXPECT_FALSE(FltUIGetImportFileName(filters, clip, nullptr, {}));
    HostControl::SetImportFileChoice(std::vector<BvnStringT>{u"/data/a.rtf", u"/data/c.txt"});
    ASSERT_TRUE(FltUIGetImportFileName(filters, clip, nullptr, {}));
    EXPECT_EQ(clip.fileName, u"/data/a.rtf");
    // The names are each null-terminated, with one more null to close the list: 5 + 1 + 5 + 1 + 1
    // = 13. Without the explicit length the string would end at the first null.
    EXPECT_EQ(clip.selectedNames, BvnStringT(u"a.rtf\0c.txt\0\0", 13));
    HostControl::SetImportFileChoice(std::nullopt);

    // The single answer declines the first dialog; the second call finds no answer left and counts
    // as confirmed.
    HostControl::SetFilterDialogAnswers({false});
    EXPECT_EQ(filters.DisplayImportDialog(clip, nullptr), 0);
    EXPECT_NE(filters.DisplayImportDialog(clip, nullptr), 0) << "confirmed once the answers run out";
}

} // namespace
