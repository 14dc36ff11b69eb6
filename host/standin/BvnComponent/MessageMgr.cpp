#include <BvnComponent/MessageMgr.h>

#include <control/Messages.h>

#include <cstdio>
#include <mutex>
#include <utility>

using HostControl::Message;
using HostControl::MessageRecorder;

namespace {

std::mutex g_mutex;
MessageRecorder* g_recorder = nullptr;

} // namespace

MessageRecorder::MessageRecorder(int answer) : m_answer(answer)
{
    const std::lock_guard lock(g_mutex);
    m_outer = std::exchange(g_recorder, this);
}

MessageRecorder::~MessageRecorder()
{
    const std::lock_guard lock(g_mutex);
    g_recorder = m_outer;
}

std::vector<Message> MessageRecorder::Messages() const
{
    const std::lock_guard lock(g_mutex);
    return m_messages;
}

int MessageRecorder::Deliver(Message message)
{
    const std::lock_guard lock(g_mutex);
    if (!g_recorder) {
        std::fprintf(stderr, "%s\n", BvnPlatform::ToUtf8(message.text).c_str());
        return IDNO;
    }
    g_recorder->m_messages.push_back(std::move(message));
    return g_recorder->m_answer;
}

namespace BvnComponent::MessageMgr {

void ShowWarning(std::u16string_view text)
{
    MessageRecorder::Deliver({Message::Kind::Warning, BvnPlatform::BvnStringT(text)});
}

void ShowError(std::u16string_view text)
{
    MessageRecorder::Deliver({Message::Kind::Error, BvnPlatform::BvnStringT(text)});
}

int ShowConfirmation(std::u16string_view text, uint32_t style)
{
    return MessageRecorder::Deliver({Message::Kind::Confirmation, BvnPlatform::BvnStringT(text), style});
}

} // namespace BvnComponent::MessageMgr
