#pragma once

#include <BvnComponent/MessageMgr.h>

#include <vector>

namespace HostControl {

struct Message
{
    enum class Kind
    {
        Warning,
        Error,
        Confirmation
    };

    Kind kind = Kind::Warning;
    BvnPlatform::BvnStringT text;
    uint32_t style = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

/// Stands in for the user while it lives: keeps the message boxes and gives every question the same answer.
/// Without one, messages go to the standard error stream and the answer is no.
class QMKHOST_API MessageRecorder
{
public:
    explicit MessageRecorder(int answer = IDNO);
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    ~MessageRecorder();

    std::vector<Message> Messages() const;

    /// Hands a message to the newest recorder and returns the answer.
    static int Deliver(Message message);

private:
    int m_answer;
    std::vector<Message> m_messages;
    MessageRecorder* m_outer = nullptr;
};

} // namespace HostControl
