#pragma once

/// While the calling thread's flag is set, no formatting starts on that thread. Set it with BvnPlatform::ScopedValue.
inline bool& GetThreadFormatFlag()
{
    thread_local bool flag = false;
    return flag;
}
