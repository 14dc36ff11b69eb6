// A paragraph's record in a text stream: its legacy style, the transform that artistic text keeps from a path, its
// styleset as JSON text, then its characters.

#include <cmath>
#include <optional>

#include <BvnUtils/Json.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/StreamStrings.h"
#include "persist/StylesetReuse.h"
#include "persist/TextStream.h"

namespace {

// The stream versions at which a paragraph's record changed.
constexpr int kStyleObjectVersion = 2; ///< The legacy style travels whole, or as the host's id for it.
constexpr int kTransformVersion = 8;   ///< Artistic text keeps the transform of the path it was fitted to.
constexpr int kStylesetVersion = 12;   ///< The styleset as JSON text.
constexpr int kOwnStylesetVersion = 14; ///< Written as it stands, not restated for older readers.
constexpr int kDropCapCharVersion = 12; ///< Before this the drop cap is an ordinary character with its own size.

constexpr int kTransformBytes = 64;
/// The unused bytes between the orientation and the matrix.
constexpr size_t kTransformPadding = 4;

/// Within this, a transform counts as the identity.
constexpr double kIdentityTolerance = 2.220446049250313e-16;

bool IsIdentity(const MATRIX& matrix)
{
    const MATRIX identity;
    const double values[] = {matrix.xx - identity.xx, matrix.xy - identity.xy, matrix.tx - identity.tx,
                             matrix.yx - identity.yx, matrix.yy - identity.yy, matrix.ty - identity.ty};
    for (const double difference : values) {
        if (!(std::abs(difference) <= kIdentityTolerance))
            return false;
    }
    return true;
}

void WriteTransform(ByteWriter& out, const FitToPathAPI::FitTxtScaleData& data)
{
    out.U32(static_cast<uint32_t>(data.orientation));
    out.Zeros(kTransformPadding);
    for (const double value : {data.matrix.xx, data.matrix.xy, data.matrix.tx, data.matrix.yx, data.matrix.yy,
                               data.matrix.ty})
        out.F64(value);
    out.U32(data.mirrorVertically ? 1 : 0);
    out.U32(data.mirrorHorizontally ? 1 : 0);
}

FitToPathAPI::FitTxtScaleData DecodeTransform(ByteReader& in)
{
    FitToPathAPI::FitTxtScaleData data;
    data.orientation = static_cast<FitOrientation>(in.U32());
    in.Skip(kTransformPadding);
    for (double* value : {&data.matrix.xx, &data.matrix.xy, &data.matrix.tx, &data.matrix.yx, &data.matrix.yy,
                          &data.matrix.ty})
        *value = in.F64();
    data.mirrorVertically = in.U32() != 0;
    data.mirrorHorizontally = in.U32() != 0;
    return data;
}

/// The styleset writers of older readers expect: the first bullet restated for them.
BvnPlatform::BvnStringT RestatedStylesetText(const TXT_Attributes& attributes, int version,
                                             const Styles::StyleSheet& sheet)
{
    TXT_Attributes restated;
    restated.CopyFrom(attributes, nullptr);
    restated.DependentPropertiesAdjustments(version, CharacterStyle::EAdjustmentsType::BeforeSaving);
    return restated.GetStyleset().Serialize(sheet);
}

bool WriteStyleset(TextStreamWriter& out, const TXT_Attributes& attributes, int version,
                   const Styles::StyleSheet& sheet, SavedStylesets& saved)
{
    if (version < kOwnStylesetVersion)
        return WriteStringBlock(out, version, RestatedStylesetText(attributes, version, sheet));
    const Styles::Style& styleset = attributes.GetStyleset();
    if (const std::vector<uint8_t>* block = saved.Find(styleset))
        return out.Raw(*block);
    std::optional<std::vector<uint8_t>> block = StringBlock(version, styleset.Serialize(sheet));
    if (!block || !out.Raw(*block))
        return false;
    saved.Keep(styleset, std::move(*block));
    return true;
}

/// The styles of the style list know no language, and the paragraph keeps its own.
void TakeLegacyAttributes(TXT_Attributes& attributes, const TXT_Attributes& legacy, TXT_FarEastRules& rules)
{
    const CGlbLang language = attributes.GetGlbLang();
    attributes.CopyFrom(legacy, nullptr);
    attributes.SetGlbLang(language);
    attributes.PinFEProhibitedRules(&rules);
}

std::optional<Json::Object> ReadJson(TextStreamReader& in, int version, BvnPlatform::BvnStringT& text)
{
    if (!ReadStringBlock(in, version, text))
        return std::nullopt;
    return Json::Parse(text);
}

} // namespace

PARAGRAPH::PARAGRAPH(TextImp& text, CGlbLang language, const ParagraphStreamSource& source)
    : PARAGRAPH(text, language, NewParagraphOptions{.buildLegacyStyle = false})
{
    m_readSucceeded = source.streamVersion < 0
                          ? Read16(source.in, source.loaderOption) != 0
                          : Read32(source.meta, source.in, source.streamVersion, source.loaderOption, source.sheet,
                                   source.stylesets) != 0;
}

bool PARAGRAPH::AreFakeFittedParamsDefault() const
{
    return m_fitScale.orientation == FitOrientation::Rotated && IsIdentity(m_fitScale.matrix) &&
           !m_fitScale.mirrorVertically && !m_fitScale.mirrorHorizontally;
}

int PARAGRAPH::Write32(TextStreamWriter& out, int streamVersion, const Styles::StyleSheet& sheet,
                       const WStyle* legacyStyle, SavedStylesets* stylesets)
{
    SavedStylesets ownStylesets;
    SavedStylesets& saved = stylesets ? *stylesets : ownStylesets;
    WStyleList* list = GetTextInfo().styleList;
    if (streamVersion >= kStyleObjectVersion) {
        const uint8_t reserved[1] = {0};
        if (!out.Object(TEXTIO_BlockType::Style, legacyStyle) || !out.Raw(reserved))
            return 0;
    } else {
        // The oldest streams keep the styles apart, after the font list: only those that texts name are written.
        auto* style = const_cast<WStyle*>(legacyStyle);
        const int id = list && style ? list->GetID16ForStyle(style) : 0;
        if (list && style)
            list->SelectStyle(style);
        if (!out.U32(static_cast<uint32_t>(id)))
            return 0;
    }

    if (streamVersion >= kTransformVersion && m_shared->artistic) {
        const bool transformed = !m_chars.HasFittedKernInfo() && !AreFakeFittedParamsDefault();
        ByteWriter record;
        record.U8(transformed ? 1 : 0);
        if (transformed)
            WriteTransform(record, m_fitScale);
        if (!out.Raw(record))
            return 0;
    }

    if (streamVersion >= kStylesetVersion && !WriteStyleset(out, m_attributes, streamVersion, sheet, saved))
        return 0;
    return m_chars.Write32(out, streamVersion, m_attributes, sheet);
}

int PARAGRAPH::Read32(const QmkTxt::TextReadMetaData& meta, TextStreamReader& in, int streamVersion,
                      unsigned loaderOption, const Styles::StyleSheet& sheet, LoadedStylesets* stylesets)
{
    LoadedStylesets ownStylesets;
    LoadedStylesets& loaded = stylesets ? *stylesets : ownStylesets;
    WStyleList* list = GetTextInfo().styleList;

    const auto readLegacyStyle = [&] {
        if (streamVersion >= kStyleObjectVersion && list && list->IsUsingSerialization()) {
            const std::optional<WStyle*> style = in.Object<WStyle>(TEXTIO_BlockType::Style);
            if (!style)
                return false;
            // The load counts the handle's use, and joins its style to the list when it ends.
            m_legacyStyle.reset(*style);
            if (m_legacyStyle) {
                list->AddStyleToLoadedList(m_legacyStyle.get());
                if (const TXT_Attributes* attributes = loaded.LegacyAttributes(*m_legacyStyle))
                    TakeLegacyAttributes(m_attributes, *attributes, m_shared->farEastRules);
            }
        } else {
            const std::optional<uint32_t> id = in.U32();
            if (!id)
                return false;
            m_storedStyleId = *id;
        }
        uint8_t reserved[1] = {};
        return streamVersion < kStyleObjectVersion || in.Raw(std::span(reserved));
    };

    const auto readTransform = [&] {
        if (streamVersion < kTransformVersion || !m_shared->artistic)
            return true;
        uint8_t flag[1] = {};
        if (!in.Raw(std::span(flag)))
            return false;
        if (flag[0] == 0)
            return true;
        const std::optional<std::vector<uint8_t>> record = in.Raw(kTransformBytes);
        if (!record)
            return false;
        ByteReader bytes(*record);
        m_fitScale = DecodeTransform(bytes);
        return true;
    };

    const auto readStyleset = [&] {
        if (streamVersion < kStylesetVersion)
            return true;
        auto& writable = const_cast<Styles::StyleSheet&>(sheet);
        LoadedStyleset* styleset = loaded.Read(in, streamVersion);
        if (!styleset)
            return false;
        if (styleset->whole) {
            m_attributes.DeserializeStyleset(writable, styleset->json, styleset->deserialized);
            return true;
        }
        // A bare paragraph style, and the character style after it.
        m_attributes.DeserializeParagraphStyle(true, writable, styleset->json);
        BvnPlatform::BvnStringT characterText;
        const std::optional<Json::Object> characterJson = ReadJson(in, streamVersion, characterText);
        if (!characterJson)
            return false;
        m_attributes.DeserializeCharacterStyle(true, sheet, *characterJson, true, true);
        return true;
    };

    if (!readLegacyStyle() || !readTransform() || !readStyleset() ||
        !m_chars.Read32(in, meta, streamVersion, GetTextInfo(), loaderOption, sheet))
        return 0;

    // A record that failed leaves the characters as they came.
    if (streamVersion < kDropCapCharVersion)
        RestoreStoredDropCap();
    return 1;
}

void PARAGRAPH::RestoreStoredDropCap()
{
    if (!HasDropCap())
        return;
    int32_t savedSize = 0;
    ApplyDropCapAttributes(DropCapMode::Off, savedSize);
    m_chars.SetCharKind(0, CharKind::DropCap);
}

int PARAGRAPH::Read16(TextStreamReader& in, unsigned)
{
    const std::optional<uint16_t> id = in.U16();
    if (!id)
        return 0;
    m_storedStyleId = *id;
    return m_chars.Read16(in);
}
