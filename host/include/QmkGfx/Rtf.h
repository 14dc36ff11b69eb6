#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>
#include <QmkGfx/Port.h>

#include <cstddef>
#include <cstdint>

// Rich text played into a port as a text stream: one begin and end of the stream, and per paragraph its begin, its
// character styles, its characters and its end. Character styles are counted from 0 in each paragraph; a character
// that names -1 takes the paragraph's own. Both players answer Ok when the whole text was played, the first answer of
// the port that is not Ok, or Refused for text that is not rich text or is damaged.

namespace BvnUtl {
class ITaskProgress;
}

/// Rich text in memory.
struct RTF2UDI_MEMRECORD
{
    UDIPort* port = nullptr;
    int32_t reserved = 0;
    /// May be null.
    BvnUtl::ITaskProgress* progress = nullptr;
    /// The text's bytes, which need no terminator.
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    /// The caller's option, which the stand-in does not read.
    bool option = true;
    uint8_t reserved2 = 0;
};

/// Rich text in a file.
struct RTF2UDI_FILERECORD
{
    UDIPort* port = nullptr;
    /// Read from its current position to its end.
    BvnUtils::Stream file;
    BvnUtl::ITaskProgress* progress = nullptr;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    /// The caller's options, which the stand-in does not read.
    int32_t options = 256;
};

QMKHOST_API UDI_RC RTF2UDI_PlayRTFFromGlobalMem(const RTF2UDI_MEMRECORD& record);
QMKHOST_API UDI_RC RTF2UDI_PlayRTFFromFile(const RTF2UDI_FILERECORD& record);
