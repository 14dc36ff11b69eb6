#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>

struct RIMAGE;

/// What the host hands a raster port so that it can call back while it rasterises. The meaning of the functions and
/// of the state value is the host's.
struct UDI_RIP_CALLBACKS
{
    std::array<void*, 6> functions{};
    int32_t hostState = 0;
};

/// How a raster port is made: the image it rasterises into, the page rectangle that the image shows, and how it
/// rasterises. A port of kind UdiPortKind::RasterImage is made over one, which must outlive it.
struct QMKHOST_API UDI_RIP_PORT_PARAM
{
public:
    UDI_RIP_PORT_PARAM() = default;
    UDI_RIP_PORT_PARAM(const UDI_RIP_PORT_PARAM&) = delete;
    UDI_RIP_PORT_PARAM& operator=(const UDI_RIP_PORT_PARAM&) = delete;
    /// Destroys the working image, when it owns one.
    ~UDI_RIP_PORT_PARAM();

    void SetDestinationType(int32_t type, int32_t subtype);
    void SetRIPPortType(int32_t type) { m_portType = type; }
    void SetColorCompositingSpace(int32_t space) { m_compositingSpace = space; }
    void SetAntiAliasing(int32_t level) { m_antiAliasing = level; }
    void SetRasterizeWithTransparency(bool on) { m_transparency = on; }
    void SetResolution(int32_t x, int32_t y);
    void SetBitmapQuality(int32_t quality) { m_bitmapQuality = quality; }
    /// Whether the port makes an image of its own when it has no working image. It does unless told otherwise.
    void SetCreateDestinationImage(int32_t create) { m_createDestination = create != 0; }
    /// With `owns` 1 the record destroys the image.
    void SetWorkingImage(RIMAGE* image, int32_t owns);
    void SetImageDimensions(int32_t width, int32_t height);
    /// The page rectangle, y up, that the image shows.
    void SetMappingRect(const RECT& rect) { m_mapping = rect; }
    void SetCallBack(const UDI_RIP_CALLBACKS& callbacks) { m_callbacks = callbacks; }

    /// Two options of the host's own, without setters.
    std::array<int32_t, 2> hostOptions{};

    int32_t GetRIPPortType() const { return m_portType; }
    int32_t GetColorCompositingSpace() const { return m_compositingSpace; }
    int32_t GetAntiAliasing() const { return m_antiAliasing; }
    bool GetRasterizeWithTransparency() const { return m_transparency; }
    /// Nonzero when the image keeps an alpha of 32 bits a pixel, which is when it is rasterised with transparency.
    int32_t GetAlphaSetting() const { return m_transparency ? 1 : 0; }
    SIZE GetResolution() const { return m_resolution; }
    int32_t GetBitmapQuality() const { return m_bitmapQuality; }
    bool GetCreateDestinationImage() const { return m_createDestination; }
    SIZE GetImageDimensions() const { return m_dimensions; }
    const RECT& GetMappingRect() const { return m_mapping; }
    const UDI_RIP_CALLBACKS& GetCallBack() const { return m_callbacks; }

    /// The image the port rasterises into: the working image given, or the one a port made. Null before either.
    RIMAGE* GetWorkingImage() const { return m_image; }
    /// For the port: makes an image of the dimensions, which the record owns, when it has none and may make one.
    RIMAGE* MakeDestinationImage();
    /// Destroys the working image when the record owns it, and forgets it either way.
    void DestroyWorkImage();

private:
    int32_t m_destinationType = 0;
    int32_t m_destinationSubtype = 0;
    int32_t m_portType = 0;
    int32_t m_compositingSpace = 0;
    int32_t m_antiAliasing = 0;
    bool m_transparency = false;
    SIZE m_resolution{};
    int32_t m_bitmapQuality = 0;
    bool m_createDestination = true;
    RIMAGE* m_image = nullptr;
    bool m_ownsImage = false;
    SIZE m_dimensions{};
    RECT m_mapping{};
    UDI_RIP_CALLBACKS m_callbacks;
};
