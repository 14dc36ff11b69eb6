#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>
#include <control/Fonts.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No test touches the user's own profile. What the processes of death tests leave behind goes with this folder.
    const HostControl::TemporaryFolder scratch;
    setenv("TMPDIR", BvnPlatform::ToUtf8(scratch.Path()).c_str(), true);
    HostControl::SetFolderRoots({scratch.PathOf(u"Profile"), scratch.PathOf(u"Installation")});
    // Most tests compare texts as they were typed, so the corrections while typing start switched off; the tests of
    // type assist start from a profile of their own.
    SystemIO::File::WriteAllBytes(SystemIO::Path::Combine(GetUserProfileCustomDir(), u"SAmendReplace.xml"),
                                  "<SwiftAmendSetting CaptilizeFirstLetter='false' CorrectTwoInitial='false' "
                                  "CapitalizeDayName='false' AutoHyperLink='false'><SAmendReplaceWith/>"
                                  "<SAmendSingleQuotes/><SAmendDoubleQuotes/></SwiftAmendSetting>");

    testing::InitGoogleMock(&argc, argv);
    // A death test then runs in a process started afresh, which is how we test what happens once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HostControl::UsePinnedFonts();
    return RUN_ALL_TESTS();
}
