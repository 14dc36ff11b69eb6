/*
 * Shapes a string in a temporary font and lays its glyphs out from the origin as a single black
 * run. Empty text, a size of 0 or less, or a failure to get the font or the placement gives no
 * run.
 */
#include <BvnMath/Rounding.h>
#include <QmkFnt/DeviceText.h>
#include <QmkFnt/Placement.h>

namespace {

constexpr COLORREF kBlack = 0;
/// Strings are shaped by the rules of this language.
constexpr CGlbLang kShapingLanguage("ENU");

} // namespace

std::vector<GCP_RUN> NVKConvertStringToGlyphRuns(std::u16string_view text, POINT origin, int typeNum,
                                                 FONTSTYLE style, int32_t size)
{
    if (text.empty() || size <= 0)
        return {};
    const ScopedFont font({.typeNum = typeNum, .style = style, .size = size});
    std::vector<CGlbChar> chars;
    // One entry for each UTF-16 unit, so a surrogate pair takes two.
    for (const char16_t unit : text)
        chars.push_back(CGlbChar(unit, {}));
    GCP_RESULTSW placed;
    if (!font || !GBavGetCharacterPlacement15(font, chars, placed, kShapingLanguage))
        return {};

    GCP_RUN run{.typeNum = typeNum, .style = style, .size = size, .color = kBlack};
    // The pen sums in 64 bits, and only the stored results are clamped. From 100, advances of 50
    // and 60 put the glyphs at 100 and 150 and end the box at 210. Offsets shift a glyph but not
    // the pen.
    int64_t x = origin.x;
    for (uint32_t g = 0; g < placed.NumGlyphs(); ++g) {
        run.glyphs.push_back(CGlbChar::FromGlyphIndex(placed.lpGlyphs[g]));
        run.positions.push_back({BvnMath::ClampToInt32(x + placed.glyphOffsets[g].du),
                                 BvnMath::ClampToInt32(int64_t{origin.y} + placed.glyphOffsets[g].dv)});
        x += placed.lpDx[g];
    }
    // The box spans the advances, and the font's ascent and descent.
    const CharExtents cell = NVKGetCharExtents(font, chars.front()).value_or(CharExtents{});
    run.boxCorners[0] = {origin.x, BvnMath::ClampToInt32(int64_t{origin.y} - cell.bottom)};
    run.boxCorners[1] = {BvnMath::ClampToInt32(x), BvnMath::ClampToInt32(int64_t{origin.y} + cell.top)};
    return {run};
}
