/*
 * Holds the settings of a raster port and its working image, which is either handed in, owned or
 * not, or created on first request from the dimensions set before.
 */
#include <QmkGfx/RipPort.h>

#include <QmkRip/Raster.h>

UDI_RIP_PORT_PARAM::~UDI_RIP_PORT_PARAM()
{
    DestroyWorkImage();
}

void UDI_RIP_PORT_PARAM::SetDestinationType(int32_t type, int32_t subtype)
{
    m_destinationType = type;
    m_destinationSubtype = subtype;
}

void UDI_RIP_PORT_PARAM::SetResolution(int32_t x, int32_t y)
{
    m_resolution = {x, y};
}

void UDI_RIP_PORT_PARAM::SetWorkingImage(RIMAGE* image, int32_t owns)
{
    // The old image goes first, while m_ownsImage still describes it.
    DestroyWorkImage();
    m_image = image;
    m_ownsImage = owns != 0;
}

void UDI_RIP_PORT_PARAM::SetImageDimensions(int32_t width, int32_t height)
{
    m_dimensions = {width, height};
}

RIMAGE* UDI_RIP_PORT_PARAM::MakeDestinationImage()
{
    // Later calls return the same image, so dimensions set afterwards have no effect on it.
    if (!m_image && m_createDestination) {
        m_image = RIPCreateImage(m_dimensions.cx, m_dimensions.cy);
        m_ownsImage = true;
    }
    return m_image;
}

void UDI_RIP_PORT_PARAM::DestroyWorkImage()
{
    if (m_ownsImage)
        RIPDestroyImage(m_image);
    m_image = nullptr;
    m_ownsImage = false;
}
