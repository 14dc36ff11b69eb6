#include <BvnConfig/BoxID.h>
#include <BvnUtils/Process.h>
#include <BvnUtils/SystemIO.h>
#include <Windows/Shell.h>
#include <control/Folders.h>
#include <control/Programs.h>
#include <control/Registry.h>

#include <gtest/gtest.h>

namespace {

using BvnPlatform::BvnStringT;
using HostControl::ProgramRecorder;

TEST(Programs, AreRecordedWithTheirArgumentsAndNeverRun)
{
    const HostControl::TemporaryFolder folder;
    const BvnStringT marker = folder.PathOf(u"ran");
    bool effect = false;
    const ProgramRecorder recorder([&](const HostControl::ProgramRun&) { effect = true; });
    // Were it run through a shell, the second argument would make the file.
    const std::vector<BvnStringT> arguments{u"/i", u"{1} & touch " + marker};
    EXPECT_TRUE(BvnUtils::RunProgramAndWait(u"/bin/sh", arguments));
    EXPECT_EQ(recorder.Runs(), (std::vector<HostControl::ProgramRun>{{u"/bin/sh", arguments}}));
    EXPECT_TRUE(effect);
    EXPECT_FALSE(SystemIO::File::Exists(marker));
}

TEST(Programs, CannotStartWithoutARecorderOrWhenItRefuses)
{
    EXPECT_FALSE(BvnUtils::RunProgramAndWait(u"msiexec.exe", {}));
    ProgramRecorder recorder;
    recorder.failStart = true;
    EXPECT_FALSE(BvnUtils::RunProgramAndWait(u"msiexec.exe", {}));
    EXPECT_TRUE(recorder.Runs().empty());
}

TEST(Registry, ReadsValuesThatWereSetWithinTheirLimit)
{
    using PREFUTILS::IRegistry;
    using PREFUTILS::RegistryRoot;
    const IRegistry& registry = IRegistry::GetInstance();
    WBoxID box;
    ASSERT_TRUE(box.Read());
    const BvnStringT key = box.GetProductRegistryKey();
    EXPECT_FALSE(registry.ReadString(RegistryRoot::LocalMachine, key, PREFUTILS::KEY_READ, u"ProductCodeWT", 260));
    {
        const HostControl::ScopedRegistryValue value(RegistryRoot::LocalMachine, key, u"ProductCodeWT", u"{A-B}");
        EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key, PREFUTILS::KEY_READ, u"ProductCodeWT", 260),
                  u"{A-B}");
        EXPECT_FALSE(registry.ReadString(RegistryRoot::LocalMachine, key, PREFUTILS::KEY_READ, u"ProductCodeWT", 4));
        EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, key, PREFUTILS::KEY_READ, u"ProductCodeWT", 260));
    }
    EXPECT_FALSE(registry.ReadString(RegistryRoot::LocalMachine, key, PREFUTILS::KEY_READ, u"ProductCodeWT", 260));
    EXPECT_TRUE(SHGetFolderPathW(CSIDL_SYSTEM).has_value());
}

} // namespace
