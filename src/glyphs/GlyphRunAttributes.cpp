/*
 * Gathers the fill, outline and back fill of a run's first character, once as borrowed pointers in
 * RunPaint and once as copied handles in WBvnGlyphRunAttributes. Both choose the fill through
 * ShownFill, so a look taken before the attributes exist agrees with what they later report.
 */
#include "glyphs/GlyphRunAttributes.h"

#include <QmkTxt/Attributes.h>

#include "chars/Character.h"
#include "glyphs/GlyphClusterFontInfo.h"

namespace {

template <class Handle>
std::optional<Handle> CopyOf(const Handle* handle)
{
    return handle ? std::optional(*handle) : std::nullopt;
}

const WFillHandle* ShownFill(const CHARACTER& character)
{
    // A highlight fill replaces the character's own fill outright; the two are never blended.
    const WFillHandle* highlight = character.GetHighlightFill();
    return highlight ? highlight : character.GetFill(LookMode::Shown);
}

const PLM_FILL* PlainOf(const WFillHandle* handle)
{
    return handle ? handle->GetPLMFill() : nullptr;
}

const PLM_OUTLINE* PlainOf(const WOutlineHandle* handle)
{
    return handle ? handle->GetPLMOutline() : nullptr;
}

} // namespace

RunPaint RunPaint::Of(const CHARACTER& first)
{
    return {.fill = PlainOf(ShownFill(first)),
            .outline = PlainOf(first.GetOutline(LookMode::Shown)),
            .backFill = PlainOf(first.GetBackFill(LookMode::Shown))};
}

WBvnGlyphRunAttributes::WBvnGlyphRunAttributes(const CHARACTER& character, std::shared_ptr<WGlyphClusterFontInfo> font,
                                               int32_t angle)
    : m_fill(CopyOf(ShownFill(character))),
      m_outline(CopyOf(character.GetOutline(LookMode::Shown))),
      m_backFill(CopyOf(character.GetBackFill(LookMode::Shown))),
      m_font(std::move(font)),
      m_angle(angle),
      m_underlines(character.GetParagraphAttributes().GetUnderlines())
{
    // Without a link m_hotLink stays unset and GetHotLink answers null, whereas an empty link is
    // kept as an empty string.
    if (const char16_t* link = character.GetHotLink(LookMode::Shown))
        m_hotLink = link;
}

const MATRIX& WBvnGlyphRunAttributes::GetFillTransform() const
{
    // Static, because the caller gets a reference that has to outlive this call.
    static constexpr MATRIX kAllZeros{.xx = 0, .yy = 0};
    return m_fill ? m_fill->GetTransform() : kAllZeros;
}

const FontRecord& WBvnGlyphRunAttributes::GetFontRecord() const
{
    return m_font->GetFontRecord();
}
