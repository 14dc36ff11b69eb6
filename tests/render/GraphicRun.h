#pragma once

#include <QmkGfx/Port.h>
#include <QmkTxt/GlyphRun.h>

#include <vector>

#include "support/CountedGraphic.h"

// An inline graphic and a run that shows it, for devices that queue such runs until their frame ends.

/// A graphic that remembers where it was drawn, and on what kind of port.
struct PlacedPicture : CountedGraphic
{
    bool Draw(UDIPort* port, const RECT& box, const MATRIX&, int32_t, const FitToPathAPI::FitTxtScaleData&,
              IBavinCmn_Doc*) override
    {
        boxes.push_back(box);
        portTypes.push_back(UDIGetPortType(port));
        return true;
    }

    std::vector<RECT> boxes;
    std::vector<int32_t> portTypes;
};

/// A run that shows nothing but an inline graphic.
class GraphicRun final : public IBvnGlyphRun
{
public:
    GraphicRun(EG_Data_Interface& graphic, POINT origin, SIZE size) : m_graphic(&graphic), m_origin(origin), m_size(size)
    {}

    std::shared_ptr<IBvnGlyphRunAttributes> GetAttributes() const override { return nullptr; }
    const std::vector<opentype_feature_record>& GetOpenTypeFeatureRecords() const override { return m_features; }
    bool ConvertToLegacyChars(std::vector<CGlbChar>&, std::vector<POINT>&, std::vector<std::shared_ptr<WGlyphCluster>>&,
                              ERenderDevType, bool) const override
    {
        return false;
    }
    bool ConvertToOutlines(std::vector<QmkTxt::CharOutlineInfo>&, bool, bool, ERenderDevType, bool) const override
    {
        return false;
    }
    bool IsEmbeddedGraphic() const override { return true; }
    std::optional<PlacedGraphic> GetEmbeddedGraphic() const override
    {
        m_graphic->AddRef();
        return PlacedGraphic{EmbeddedGraphic::Adopt(m_graphic), {}, m_size, m_origin};
    }
    bool IsMultiColorBullet() const override { return false; }
    void SetMultiColorBullet(bool) override {}
    RECT GetExtent1() const override { return {}; }
    RECT GetExtent2() const override { return {}; }
    RECT GetExtent3() const override { return {}; }
    void ComputeExtents() override {}
    bool HitTestCluster(POINT, bool, QmkTxt::CharHit&) const override { return false; }

private:
    EG_Data_Interface* m_graphic;
    POINT m_origin;
    SIZE m_size;
    std::vector<opentype_feature_record> m_features;
};
