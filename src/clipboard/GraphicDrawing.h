#pragma once

#include <BvnMath/Matrix.h>
#include <QmkGfx/Budi.h>
#include <QmkRip/Raster.h>
#include <Windows/Types.h>

#include "format/fitpath/FitToPathImp.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct UDIPort;
class UDIIMG_Store;

/// The matrix that places a graphic in its box: the given one about the box's lower left corner, and that of a
/// character on a path where the text is fitted to one.
MATRIX GraphicMatrix(const RECT& box, const MATRIX& matrix, int32_t angle, const FitToPathAPI::FitTxtScaleData& fit);

/// Locks the store and draws its image into the box through the matrix. False when there is no image or the port
/// refuses it.
bool DrawStoredImage(UDIPort* port, UDIIMG_Store* store, const RECT& box, const MATRIX& matrix);

/// Which of EG_BUDI::kRasterSizes shows a graphic whose longer side covers that many device pixels: the nearer of
/// the two sizes around it, the smaller when halfway.
size_t RasterSizeIndex(int32_t devicePixels);

/// Destroys a raster image.
struct RasterImageDeleter
{
    void operator()(RIMAGE* image) const { RIPDestroyImage(image); }
};
using RasterImagePtr = std::unique_ptr<RIMAGE, RasterImageDeleter>;

/// How a stored drawing finds its fonts when it is played for the document.
UDI_FONTMAPPING FontMappingFor(const IBavinCmn_Doc* document);
