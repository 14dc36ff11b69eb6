#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/GlyphRun.h>

#include <string>

class CHARACTER;
class WGlyphClusterFontInfo;

/// What a run whose first character this is draws with, as its attributes will show it. Nothing is copied, so it holds
/// while the character's look stays as it is.
struct RunPaint
{
    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outline = nullptr;
    const PLM_FILL* backFill = nullptr;

    static RunPaint Of(const CHARACTER& first);
};

class WBvnGlyphRunAttributes final : public IBvnGlyphRunAttributes
{
public:
    WBvnGlyphRunAttributes(const CHARACTER& character, std::shared_ptr<WGlyphClusterFontInfo> font, int32_t angle);

    const PLM_FILL* GetFill() const override { return m_fill ? m_fill->GetPLMFill() : nullptr; }
    const PLM_OUTLINE* GetOutline() const override { return m_outline ? m_outline->GetPLMOutline() : nullptr; }
    const PLM_FILL* GetBackFill() const override { return m_backFill ? m_backFill->GetPLMFill() : nullptr; }
    const MATRIX& GetFillTransform() const override;

    const WGlyphClusterFontInfo& GetFontInfo() const { return *m_font; }
    const FontRecord& GetFontRecord() const override;
    int32_t GetAngle() const override { return m_angle; }
    void SetAngle(int32_t angle) override { m_angle = angle; }
    const char16_t* GetHotLink() const override { return m_hotLink ? m_hotLink->c_str() : nullptr; }
    const TXT_Underlines& GetUnderlines() const override { return m_underlines; }

private:
    std::optional<WFillHandle> m_fill;
    std::optional<WOutlineHandle> m_outline;
    std::optional<WFillHandle> m_backFill;
    /// A copy, since a host may keep the attributes longer than the character keeps its link.
    std::optional<std::u16string> m_hotLink;
    std::shared_ptr<WGlyphClusterFontInfo> m_font;
    int32_t m_angle;
    TXT_Underlines m_underlines;
};
