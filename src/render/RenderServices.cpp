// What the renderers ask of the text and its host.

#include "core/TextImp.h"
#include "core/TextInfo.h"

bool TextImp::UserInterruptedDisplay() const
{
    int32_t interrupted = 0;
    m_info->AskHost(TXT_HostRequest::IsDisplayInterrupted, &interrupted);
    return interrupted != 0;
}
