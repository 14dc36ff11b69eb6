#include <BvnUtils/Stream.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

using namespace SystemIO;
using namespace BvnUtils;
using Bytes = std::vector<uint8_t>;

TEST(Paths, TakeEitherSeparator)
{
    EXPECT_EQ(Path::Combine(u"a", u"b"), u"a/b");
    EXPECT_EQ(Path::Combine(u"a\\", u"/b"), u"a\\b");
    EXPECT_EQ(Path::Combine(u"", u"b"), u"b");
    EXPECT_EQ(Path::GetFolderName(u"a/b\\c"), u"a/b");
    EXPECT_EQ(Path::GetFolderName(u"/c"), u"/");
    EXPECT_EQ(Path::GetFolderName(u"c"), u"");
    EXPECT_EQ(Path::GetFileName(u"a/b\\c"), u"c");
}

TEST(Files, CopyOverwritesOnlyWhenTold)
{
    const HostControl::TemporaryFolder folder;
    const auto source = folder.PathOf(u"sub\\\u00E9");
    const auto target = folder.PathOf(u"target");
    EXPECT_FALSE(File::WriteAllBytes(source, "new"));
    EXPECT_FALSE(File::Copy(source, target, true));
    ASSERT_TRUE(Folder::Create(folder.PathOf(u"sub")));
    ASSERT_TRUE(File::WriteAllBytes(source, "new") && File::WriteAllBytes(target, "older"));
    EXPECT_TRUE(File::Exists(folder.PathOf(u"sub/\u00E9")));
    EXPECT_FALSE(File::Exists(folder.Path()));

    EXPECT_FALSE(File::Copy(source, target, false));
    EXPECT_EQ(File::ReadAllBytes(target), "older");
    EXPECT_TRUE(File::Copy(source, target, true));
    EXPECT_EQ(File::ReadAllBytes(target), "new");
}

TEST(Streams, MemoryAndFilesBehaveAlike)
{
    const HostControl::TemporaryFolder folder;
    const auto path = folder.PathOf(u"file");
    Bytes memory;
    EXPECT_EQ(CFile::Open(path), nullptr);

    for (const Stream& stream : {MemStream::Create(memory), CFile::Create(path)}) {
        EXPECT_EQ(stream->Write(Bytes{1, 2, 3}), 3u);
        EXPECT_FALSE(stream->Seek(4));
        EXPECT_TRUE(stream->Seek(2));
        EXPECT_EQ(stream->Write(Bytes{8, 9}), 2u);
        EXPECT_EQ(stream->GetSize(), 4u);
    }
    for (const Stream& stream : {MemStream::Open(memory), CFile::Open(path)}) {
        Bytes read(5);
        EXPECT_EQ(stream->Write(Bytes{7}), 0u);
        EXPECT_EQ(stream->Read(read), 4u);
        EXPECT_EQ(read, (Bytes{1, 2, 8, 9, 0}));
        EXPECT_EQ(stream->GetPosition(), 4u);
        EXPECT_EQ(stream->Read(read), 0u);
    }
}
