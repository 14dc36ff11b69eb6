/*
 * Reads and writes INI files through the profile calls, using a file in a temporary folder.
 */
#include <BvnUtils/SystemIO.h>
#include <Windows/Profile.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

namespace {

class IniFiles : public testing::Test
{
protected:
    int32_t Read(std::u16string_view section, std::u16string_view key) const
    {
        // The default of -1 tells a missing or empty entry from one whose text reads as 0.
        return GetPrivateProfileIntW(section, key, -1, m_path);
    }

    HostControl::TemporaryFolder m_folder;
    // Declared after m_folder because its initialiser asks that folder for the path.
    BvnPlatform::BvnStringT m_path = m_folder.PathOf(u"test.ini");
};

TEST_F(IniFiles, ReadWhatWasWrittenByHand)
{
    EXPECT_EQ(Read(u"One", u"a"), -1);
    // The first a stands before any section and the second is commented out, so neither is found.
    // Names match without regard to case or surrounding spaces, and "-12x" is read up to the x.
    ASSERT_TRUE(
        SystemIO::File::WriteAllBytes(m_path, "a=9\n [ One ]\n;a=8\n A = -12x \nempty=\nword=no\n[\n[Two]\r\nb=2"));
    EXPECT_EQ(Read(u"one", u"a"), -12);
    EXPECT_EQ(Read(u"One", u"empty"), -1);
    EXPECT_EQ(Read(u"One", u"word"), 0);
    EXPECT_EQ(Read(u"One", u"b"), -1);
    EXPECT_EQ(Read(u"Two", u"b"), 2);
}

TEST_F(IniFiles, AWriteKeepsAllOtherLines)
{
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(m_path, "; note\n[One]\na=1\n[Two]\na=2\n"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"one", u"b", u"3", m_path));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Two", u"a", u"4", m_path));
    EXPECT_TRUE(WritePrivateProfileStringW(u"\u65E5", u"a", u"5", m_path));
    EXPECT_TRUE(UTLCreateUnicodeIniFile(m_path));

    const std::u16string_view expected = u"\uFEFF; note\r\n[One]\r\na=1\r\nb=3\r\n[Two]\r\na=4\r\n[\u65E5]\r\na=5\r\n";
    // The comparison is of raw bytes, two per UTF-16 unit, so it also covers the byte order mark
    // and the line ends turned into CR LF.
    EXPECT_EQ(SystemIO::File::ReadAllBytes(m_path),
              std::string(reinterpret_cast<const char*>(expected.data()), 2 * expected.size()));
}

} // namespace
