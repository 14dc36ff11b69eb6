#include <QmkGfx/Rtf.h>

// Rich text is not read yet: every play answers that it could not be read.

UDI_RC RTF2UDI_PlayRTFFromGlobalMem(const RTF2UDI_MEMRECORD&)
{
    return UDI_RC::Refused;
}

UDI_RC RTF2UDI_PlayRTFFromFile(const RTF2UDI_FILERECORD&)
{
    return UDI_RC::Refused;
}
