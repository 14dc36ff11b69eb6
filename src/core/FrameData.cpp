#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/Frame.h>

FRAMEDATA::FRAMEDATA(bool rectangular) : m_styleset(nullptr, Styles::StyleCategoryName), m_rectangular(rectangular)
{
    UpdateSubstyleCache();
}

FRAMEDATA::FRAMEDATA(const FRAMEDATA& other) : FRAMEDATA()
{
    DeepCopy(other, FittedPath::Take);
}

FRAMEDATA& FRAMEDATA::operator=(const FRAMEDATA& other)
{
    ShallowCopy(other, FittedPath::Take);
    return *this;
}

FRAMEDATA::~FRAMEDATA() = default;

void FRAMEDATA::Clear()
{
    m_id = QmkTxt::FrameID::Null;
    m_legacyPose = LegacyFirstLinePose::None;
    m_rectangular = m_autoHeight = false;
    m_width = m_height = m_skew = 0;
    m_polygon = {};
    m_transformation = {};
    m_fitted.reset();
    FrameStyle::Clear();
}

void FRAMEDATA::ShallowCopy(const FRAMEDATA& other, FittedPath path, QmkTxt::IDuplicationContext* context)
{
    if (&other == this)
        return;
    m_id = other.m_id;
    m_legacyPose = other.m_legacyPose;
    m_transformation = other.m_transformation;
    m_fullTransformation = other.m_fullTransformation;
    m_fountainFillBox = other.m_fountainFillBox;
    if (path == FittedPath::Take)
        m_fitted = other.m_fitted;
    TakeShape(other);
    CopyFrom(other, context, false);
    m_styleset.SetParent(other.m_styleset.GetParent());
}

void FRAMEDATA::TakeShape(const FRAMEDATA& other)
{
    m_rectangular = other.m_rectangular;
    m_autoHeight = other.m_autoHeight;
    m_width = other.m_width;
    if (m_rectangular) {
        m_polygon = {};
        m_height = other.m_height;
        m_skew = other.m_skew;
    } else {
        m_polygon = other.m_polygon;
    }
}

void FRAMEDATA::DeepCopy(const FRAMEDATA& other, FittedPath path, QmkTxt::IDuplicationContext* context)
{
    ShallowCopy(other, path, context);
    if (path == FittedPath::Take && m_fitted)
        m_fitted = std::make_shared<FITTED_TEXT_PARAMETERS>(*m_fitted);
    if (context)
        context->RemapStyleDependencies(&m_styleset, true);
}

void FRAMEDATA::UpdateSubstyleCache()
{
    m_frameStyle = &m_styleset.GetOrCreateSubstyle(GetFrameStyleCategoryName(), GetFrameStyleCategoryName());
}

void FRAMEDATA::SetStyleset(const Styles::Style* style, BvnFOM::FOMStyleSheet* sheet)
{
    m_frameStyle->ClearAllProperties();
    m_styleset.SetParent(style);
    BuildFrameFillAndOutlinesFromStyle(sheet);
}

void FRAMEDATA::CopyFrameStyleFrom(const FrameStyle& other)
{
    CopyFrom(other, nullptr, false);
}

bool FRAMEDATA::HasStyleDependency(Styles::StyleSpan styles) const
{
    return m_styleset.HasDependency(styles);
}

bool FRAMEDATA::UpdateStyles(Styles::StyleSpan styles, BvnFOM::FOMStyleSheet* sheet)
{
    if (!HasStyleDependency(styles))
        return false;
    UpdateSubstyleCache();
    BuildFrameFillAndOutlinesFromStyle(sheet);
    return true;
}

void FRAMEDATA::DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json)
{
    m_styleset.Clear();
    m_styleset.DeserializeJson(sheet, json);
    UpdateSubstyleCache();
    DeserializeFrameStyle(false, sheet, json);
}

int32_t FRAMEDATA::GetFrameWidth() const
{
    if (m_rectangular || m_polygon.GetCurve().IsEmpty())
        return m_width;
    const RECT box = m_polygon.GetCurve().GetTightBBox();
    return BvnMath::ClampToInt32(int64_t{box.right} - box.left);
}
