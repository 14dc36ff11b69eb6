/*
 * Keeps raster override data separately for each thread: setting it fills both the current and the
 * last set value, while clearing empties the current one and leaves the other readable.
 */
#include <QmkFnt/FontManager.h>
#include <control/Fonts.h>

namespace {

thread_local HostControl::RipRasterActivity t_ripRaster;

} // namespace

void NVKSetRipRasterData(NVK_RasterOverRide rasterOverride, int32_t number, NVK_RipTopAlignStretch mode)
{
    const HostControl::RipRasterData data{.rasterOverride = rasterOverride, .number = number, .mode = mode};
    t_ripRaster.current = data;
    t_ripRaster.lastSet = data;
}

void NVKClearRipRasterData()
{
    t_ripRaster.current.reset();
}

HostControl::RipRasterActivity HostControl::GetRipRasterActivity()
{
    return t_ripRaster;
}
