#include <BvnConfig/BoxID.h>

#include <BvnConfig/Folders.h>

bool WBoxID::Read()
{
    m_productKey = INIGetRegistryProductKey();
    return !m_productKey.empty();
}
