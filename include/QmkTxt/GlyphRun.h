#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnMath/Matrix.h>
#include <BvnUtl/Duplication.h>
#include <QmkFnt/FontStyle.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/CharOutlineInfo.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/ParagraphRecords.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct PLM_FILL;
struct PLM_OUTLINE;
class WGlyphCluster;

/// A font as it is drawn.
struct FontRecord
{
    int typeNum = 0;
    int32_t typeSize = 0;
    FONTSTYLE style;
};

/// What a glyph run is drawn with, as its first character had it when the run was first asked.
class IBvnGlyphRunAttributes
{
public:
    /// A highlight takes the place of the character's own. This and the next two are null without one.
    virtual const PLM_FILL* GetFill() const = 0;
    virtual const PLM_OUTLINE* GetOutline() const = 0;
    virtual const PLM_FILL* GetBackFill() const = 0;
    /// All zeros without a fill.
    virtual const MATRIX& GetFillTransform() const = 0;

    virtual const FontRecord& GetFontRecord() const = 0;
    /// In millionths of a degree.
    virtual int32_t GetAngle() const = 0;
    virtual void SetAngle(int32_t angle) = 0;
    /// Null without one.
    virtual const char16_t* GetHotLink() const = 0;
    virtual const TXT_Underlines& GetUnderlines() const = 0;

protected:
    ~IBvnGlyphRunAttributes() = default;
};

/// An inline graphic, and where it is drawn.
struct PlacedGraphic
{
    EmbeddedGraphic graphic;
    FitToPathAPI::FitTxtScaleData fitData;
    SIZE size;
    POINT origin;
};

/// Neighbouring clusters of a line that are drawn in one go. Coordinates are the frame's.
class IBvnGlyphRun : public BvnUtl::Duplicatable
{
public:
    /// What a render device draws for. Only a display gets what helps the user edit.
    enum ERenderDevType : int32_t
    {
        OtherDevice = 0,
        SecondaryDevice = 1,
        DisplayDevice = 2,
    };

    /// Null for a run without characters.
    virtual std::shared_ptr<IBvnGlyphRunAttributes> GetAttributes() const = 0;
    virtual const std::vector<opentype_feature_record>& GetOpenTypeFeatureRecords() const = 0;

    /// One glyph-index character per glyph, with its pen position on the page and the cluster it belongs to. The three
    /// vectors grow in step. Without `append` they are emptied first. True when they hold anything afterwards.
    virtual bool ConvertToLegacyChars(std::vector<CGlbChar>& characters, std::vector<POINT>& positions,
                                      std::vector<std::shared_ptr<WGlyphCluster>>& clusters, ERenderDevType device,
                                      bool append) const = 0;
    /// One record per cluster that shows something, or one box for an inline graphic. `transformed` places each
    /// outline on the page; `markedOnly` keeps only clusters with a marked or node-selected character. True when the
    /// records hold anything afterwards.
    virtual bool ConvertToOutlines(std::vector<QmkTxt::CharOutlineInfo>& records, bool transformed, bool markedOnly,
                                   ERenderDevType device, bool append) const = 0;

    virtual bool IsEmbeddedGraphic() const = 0;
    virtual std::optional<PlacedGraphic> GetEmbeddedGraphic() const = 0;
    virtual bool IsMultiColorBullet() const = 0;
    virtual void SetMultiColorBullet(bool on) = 0;

    /// Of the ink.
    virtual RECT GetExtent1() const = 0;
    /// Of the clusters' cells, from ascent to descent.
    virtual RECT GetExtent2() const = 0;
    /// Of the cells, turned and shifted with their characters.
    virtual RECT GetExtent3() const = 0;
    virtual void ComputeExtents() = 0;

    /// Replaces `nearest` when one of the run's characters is at least as near, and tells whether one is.
    virtual bool HitTestCluster(POINT point, bool reversed, QmkTxt::CharHit& nearest) const = 0;
};
