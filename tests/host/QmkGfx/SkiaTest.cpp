/*
 * Fills one cubic arch with antialiasing on a clear 64 by 64 bitmap, then checks a solid and an
 * empty pixel, the number of soft edge pixels and the total coverage.
 */
#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkPaint.h>
#include <SkPath.h>

#include <gtest/gtest.h>

namespace {

TEST(Skia, DrawsACurvedPathWithSoftEdges)
{
    SkBitmap bitmap;
    bitmap.allocN32Pixels(64, 64);
    bitmap.eraseColor(SK_ColorTRANSPARENT);

    SkPath arch;
    arch.moveTo(2, 60);
    arch.cubicTo(2, -10, 62, -10, 62, 60);
    SkPaint paint;
    paint.setAntiAlias(true);
    SkCanvas(bitmap).drawPath(arch, paint);

    int partlyCovered = 0;
    double area = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const unsigned alpha = SkColorGetA(bitmap.getColor(x, y));
            partlyCovered += alpha > 0 && alpha < 255;
            // Alpha as a fraction of a pixel sums to the covered area, here 0.6 * 60 * 70 = 2520
            // pixels.
            area += alpha / 255.0;
        }
    }
    EXPECT_EQ(bitmap.getColor(32, 40), SK_ColorBLACK);
    EXPECT_EQ(bitmap.getColor(4, 10), SK_ColorTRANSPARENT);
    EXPECT_GT(partlyCovered, 80);
    // Such an arch covers three fifths of the box of its control points.
    EXPECT_NEAR(area, 0.6 * 60 * 70, 25);
}

} // namespace
