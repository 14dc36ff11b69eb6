#pragma once

#include <QmkTxt/BlockIO.h>
#include <QmkTxt/EmbeddedGraphic.h>

struct TEXTINFO;

/// What the engine's inline graphics have in common.
class EG_Data_Base : public EG_Data_Interface
{
public:
    /// A graphic read from a text stream, with the one reference that the caller takes over; null when it cannot be
    /// read.
    static EG_Data_Interface* LoadNoThrow(void* context, TEXTIO_Reader reader, int* count, TEXTINFO& info);
};
