/*
 * Checks temporary files that are known by number, with 0 standing for failure. Contents are read
 * through an opened stream, and the host's count of held files shows that the deletions undo the
 * creations.
 */
#include <BvnUtils/TempFiles.h>
#include <control/TempFiles.h>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Read(uint32_t number)
{
    // A number that cannot be opened reads as empty, the same as an empty file.
    const BvnUtils::Stream stream = TMPOpenFile(number);
    Bytes bytes(stream ? stream->GetSize() : 0);
    if (stream)
        bytes.resize(stream->Read(bytes));
    return bytes;
}

TEST(TemporaryFiles, AreRealFilesKnownByNumber)
{
    const int64_t before = HostControl::TemporaryFilesHeld();
    const Bytes bytes{1, 2, 3};
    const uint32_t file = TMPCreateFileFromMem(bytes);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(Read(file), bytes);
    EXPECT_EQ(TMPGetFileSize(file), 3u);

    const uint32_t copy = TMPDuplicateTmpFile(file);
    EXPECT_NE(copy, 0u);
    EXPECT_NE(copy, file);
    // Overwrites one byte in place, so the copy becomes 9, 2, 3.
    TMPOpenFile(copy)->Write(Bytes{9});
    EXPECT_EQ(Read(copy), (Bytes{9, 2, 3}));
    EXPECT_EQ(Read(file), bytes) << "the copy is a file of its own";

    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before + 2);
    EXPECT_TRUE(TMPDeleteFile(file));
    EXPECT_FALSE(TMPDeleteFile(file));
    EXPECT_FALSE(TMPFileExists(file));
    EXPECT_EQ(TMPOpenFile(file), nullptr);
    EXPECT_EQ(TMPDuplicateTmpFile(0), 0u);
    TMPDeleteFile(copy);
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
}

TEST(TemporaryFiles, CanBeRefused)
{
    const uint32_t file = TMPCreateFile();
    {
        // While this lives, even a file that exists cannot be opened; it opens again afterwards.
        HostControl::ScopedTemporaryFileRefusal refusal;
        EXPECT_EQ(TMPCreateFileFromMem(Bytes{1}), 0u);
        EXPECT_EQ(TMPOpenFile(file), nullptr);
    }
    EXPECT_NE(TMPOpenFile(file), nullptr);
    TMPDeleteFile(file);
}

} // namespace
