/*
 * Follows a text state from initialization to shutdown, together with the host layers it starts
 * and the style list it uses or makes. Most checks compare the layers' counts of open starts
 * before and after, so a start without its matching stop shows up as a difference. The last test
 * follows the file of type assist rules that start-up copies from the installation to the user.
 */
#include "support/TextTest.h"

#include <BvnConfig/Folders.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>
#include <control/Folders.h>
#include <control/Installation.h>
#include <control/Layers.h>

#include <filesystem>
#include <fstream>

namespace {

using HostControl::Layer;
using QmkTxt::Text;

constexpr Layer kLayers[] = {Layer::DeviceContexts, Layer::Fonts, Layer::Interprocess, Layer::GraphicsPorts};

// The counts come in the order of kLayers, so two snapshots can be compared as a whole.
std::vector<int> OpenStarts()
{
    std::vector<int> starts;
    for (const Layer layer : kLayers)
        starts.push_back(HostControl::OpenStarts(layer));
    return starts;
}

std::u16string DefaultStyleName(const WStyleList& list, std::u16string_view className)
{
    const WStyle* style = list.GetDefaultStyle(className);
    return style ? std::u16string(style->GetName()) : u"";
}

void StartAndStop()
{
    TEXTINITDATA data;
    Text::Shutdown(Text::Initialize(&data));
}

using StartUp = TextTest;

TEST_F(StartUp, MakesAStyleListWhenGivenNoneAndNeverChangesToAnother)
{
    // The style list is null on entry, and Initialize writes the one it made back into data.
    TEXTINITDATA data;
    TEXTINFO* info = Text::Initialize(&data);
    ASSERT_TRUE(info && data.styleList);
    EXPECT_EQ(Text::GetStyleList(info), data.styleList);
    EXPECT_EQ(DefaultStyleName(*data.styleList, u"WParagraphTextStyle"), u"Default Paragraph Text");
    EXPECT_EQ(DefaultStyleName(*data.styleList, u"WArtisticTextStyle"), u"Default Artistic Text");
    EXPECT_EQ(DefaultStyleName(*data.styleList, u"WGraphicStyle"), u"Default Graphic");

    const TEXTINITDATA later{.styleList = Text::GetStyleList(m_info), .hostHasUndo = true};
    Text::ReInitialize(info, &later);
    EXPECT_TRUE(info->initData.hostHasUndo);
    // The new init data is stored as given, but the list in use stays the one made at the start.
    // The two pointers therefore differ from here on, and the state still counts as owner of its
    // own list.
    EXPECT_EQ(info->initData.styleList, later.styleList);
    EXPECT_EQ(Text::GetStyleList(info), data.styleList);
    EXPECT_TRUE(info->OwnsStyleList());
    Text::Shutdown(info);
}

TEST_F(StartUp, ASecondStateLeavesTheFirstAndItsStyleListUsable)
{
    TextImp& text = ParagraphText({u"one"});
    const std::vector<int> before = OpenStarts();

    TEXTINITDATA data{.styleList = Text::GetStyleList(m_info)};
    TEXTINFO* second = Text::Initialize(&data);
    ASSERT_TRUE(second);
    EXPECT_EQ(Text::GetStyleList(second), Text::GetStyleList(m_info));
    Text::Shutdown(second);

    EXPECT_EQ(OpenStarts(), before);
    EXPECT_EQ(DefaultStyleName(*data.styleList, u"WGraphicStyle"), u"Default Graphic");
    // Editing after the second shutdown shows that the first state still works, beyond the counts
    // being equal.
    AppendChars(text._Paragraph(0), u" two");
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"one two");
}

TEST_F(StartUp, ALayerThatFailsLeavesNothingRunning)
{
    const std::vector<int> before = OpenStarts();
    for (const Layer layer : kLayers) {
        SCOPED_TRACE(static_cast<int>(layer));
        // Lasts for one round of the loop, so a single layer fails at a time. Whatever had started
        // before the failure must have been stopped again, and no style list may be handed out.
        const HostControl::FailingLayer failing(layer);
        TEXTINITDATA data;
        EXPECT_EQ(Text::Initialize(&data), nullptr);
        EXPECT_EQ(data.styleList, nullptr);
        EXPECT_EQ(OpenStarts(), before);
    }
}

TEST_F(StartUp, TheUserGetsACopyOfTheTypeAssistRulesOnlyOnce)
{
    namespace fs = std::filesystem;
    // An empty profile is needed, since a copy of the rules already there would be left alone.
    const HostControl::TemporaryProfile profile;
    const fs::path name(HostControl::TheInstallation().typeAssistFileName);
    const fs::path installed = fs::path(INIGetCustomDir()) / name;
    const fs::path own = fs::path(GetUserProfileCustomDir()) / name;
    const auto ownRules = [&] {
        std::string line;
        std::getline(std::ifstream(own), line);
        return line;
    };
    fs::create_directories(installed.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // start that copies it.
    std::ofstream(installed) << "as shipped";

    StartAndStop();
    EXPECT_EQ(ownRules(), "as shipped");

    // Replaces the user's copy while the installed file keeps its text; a second copying would
    // bring back "as shipped".
    std::ofstream(own) << "as edited";
    StartAndStop();
    EXPECT_EQ(ownRules(), "as edited");
}

} // namespace
