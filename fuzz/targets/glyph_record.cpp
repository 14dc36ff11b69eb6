// A glyph record, as the glyph panel puts one on the clipboard, pasted into an edited text.

#include <control/Fonts.h>

#include "clipboard/GlyphRecord.h"
#include "support/Engine.h"
#include "support/Paste.h"
#include "support/Target.h"

using namespace fuzzing;

namespace {

/// The OpenType tag of standard ligatures.
constexpr uint32_t kLigatures = 0x6C696761;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PasteAndUse(BvnClip::formats::BavinGlyph, {data, size});
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    Engine();
    GlyphRecord ligature;
    ligature.font = HostControl::TypeNumOf(u"Liberation Serif");
    ligature.entry.text = u"fi";
    ligature.entry.parms.features.push_back({.tag = kLigatures, .value = 1, .extra = 0});
    ligature.entry.glyphString = u"\u00C0";

    GlyphRecord plain;
    plain.font = HostControl::TypeNumOf(u"EB Garamond");
    plain.entry.text = u"Q";
    return {WriteGlyphRecord(ligature), WriteGlyphRecord(plain), WriteGlyphRecord(GlyphRecord{})};
}
