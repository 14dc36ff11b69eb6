/*
 * Checks that message boxes are recorded by the newest living recorder.
 */
#include <control/Messages.h>

#include <gtest/gtest.h>

using namespace BvnComponent::MessageMgr;
using HostControl::Message;
using HostControl::MessageRecorder;

TEST(MessageBoxes, GoToTheNewestRecorder)
{
    const MessageRecorder outer;
    {
        // The value given here is what the confirmation returns.
        const MessageRecorder inner(IDYES);
        EXPECT_EQ(ShowConfirmation(u"Sure?", MB_YESNO), IDYES);
        EXPECT_EQ(inner.Messages(), (std::vector<Message>{{Message::Kind::Confirmation, u"Sure?", MB_YESNO}}));
    }
    // With the inner recorder destroyed, messages reach the outer one again.
    ShowWarning(u"Full");
    ShowError(u"Lost");
    EXPECT_EQ(outer.Messages(),
              (std::vector<Message>{{Message::Kind::Warning, u"Full"}, {Message::Kind::Error, u"Lost"}}));
}
