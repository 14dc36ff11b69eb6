#pragma once

#include "format/Formatter.h"

// Each version is the next newer one, less what that release changed.

namespace QmkTxt {

class WFormatter18 : public WFormatter
{
public:
    explicit WFormatter18(TextImp& text) : WFormatter(text) {}

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
};

/// Before list levels and variable fonts.
class WFormatter17 : public WFormatter18
{
public:
    using WFormatter18::WFormatter18;

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version17; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    int32_t GetLevelIndent(const PARAGRAPH&) const override { return 0; }
    bool BulletFirstCharIndentIncludesBullet(const ParagraphStyle& style, int32_t level) const override;
    const VariableAxisMap& GetVariableAxes(const CharacterStyle& style, CGlbLang language) const override;
    std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                      const VariableAxisMap& axes) const override;
};

/// Capitals are spaced unasked, and a bullet needs a symbol font.
class WFormatter16 : public WFormatter17
{
public:
    using WFormatter17::WFormatter17;

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version16; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                      const VariableAxisMap& axes) const override;
};

/// Before OpenType features, the baseline grid and paragraph back fills.
class WFormatter15 final : public WFormatter16
{
public:
    using WFormatter16::WFormatter16;

    // ---- The family, shaping, effects and the grid

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version15; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    bool UsesParagraphBackFill() const override { return false; }
    bool IsCharacterArrayRTL(const CHARACTERARRAY& chars, int32_t index) const override;
    bool IsOpenTypeFeatureAvailable(FontHandle, CGlbLang, OPENTYPE_TAG) const override { return false; }
    bool IsOpenTypeFeatureApplied(const CHARACTER&, FONTSTYLE, int32_t, OPENTYPE_TAG) const override { return false; }
    bool NeedsSyntheticSmallCaps(const CHARACTER&, FONTSTYLE, int32_t) const override { return true; }
    bool NeedsSyntheticSubSuperscript(const CHARACTER&, FONTSTYLE, int32_t) const override { return true; }
    int32_t GetBaselineGridSpacing(const FRAMEDATA&) const override { return 0; }
    int32_t SnapToBaselineGrid(const FRAMEDATA& frame, int32_t y, BaselineGrid grid, bool* moved) const override;

    // ---- Runs, drop caps and lines

    bool CanShareRunWithFeatures(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                 const CHARACTER& second) const override
    {
        return SameRunAttributes(style, first, second);
    }
};

} // namespace QmkTxt
