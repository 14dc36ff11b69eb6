/*
 * Checks that a temporary profile redirects the custom folder and cleans up afterwards.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

TEST(Folders, ATemporaryProfileLeavesNothingBehind)
{
    const BvnPlatform::BvnStringT usual = GetUserProfileCustomDir();
    BvnPlatform::BvnStringT temporary;
    {
        const HostControl::TemporaryProfile profile;
        temporary = GetUserProfileCustomDir();
        EXPECT_NE(temporary, usual);
        EXPECT_NE(temporary, INIGetCustomDir());
        // Leaves a file behind, so the cleanup must also remove a folder that is not empty.
        EXPECT_TRUE(SystemIO::File::WriteAllBytes(temporary + u"list.xml", "<list/>"));
    }
    EXPECT_FALSE(SystemIO::Folder::Exists(temporary));
    EXPECT_EQ(GetUserProfileCustomDir(), usual);
}
