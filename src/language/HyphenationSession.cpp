#include "language/HyphenationSession.h"

#include <algorithm>

int32_t HyphenationSession::LastBreakUpTo(int32_t limit) const
{
    constexpr uint16_t kEndOfBreaks = 253;

    int32_t last = 0;
    for (const uint16_t entry : m_output) {
        const int32_t position = entry >> 1;
        if (entry == 0 || entry == kEndOfBreaks || position > limit)
            break;
        last = std::max(last, position);
    }
    return last;
}
