/*
 * Keeps the values that characters carry beyond their style (anchor, hot link, graphic, field data
 * and language), with a use flag that tells whether each one counts. Copying takes over the
 * source's whole state, while merging takes only what the source has in use and leaves the rest
 * alone. The setters of the attachments store fresh objects and do not touch the flags, so the
 * copy and merge methods adjust these afterwards. Comparison looks at the flags and at the values
 * in use.
 */
#include <QmkTxt/CharacterProperties.h>

#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>

#include <bit>
#include <tuple>

using BvnPlatform::BvnStringT;

auto CharacterPropertiesData::ValuesInUse() const
{
    // A value whose flag is off counts as 0, so leftovers do not make two records differ.
    // Attachments are compared by address: two strings made separately count as different even
    // with the same text.
    const auto address = [this](Usage usage, const auto& value) {
        return m_flags.Has(usage) ? reinterpret_cast<uintptr_t>(value.get()) : 0;
    };
    return std::tuple(address(Usage::Anchor, m_anchor), address(Usage::HotLink, m_hotLink),
                      address(Usage::EmbeddedGraphic, m_graphic), address(Usage::FieldData, m_fieldData),
                      UseLangID() ? static_cast<int32_t>(m_language.GetLangName()) : 0);
}

bool CharacterPropertiesData::operator==(const CharacterPropertiesData& other) const
{
    return m_flags == other.m_flags && ValuesInUse() == other.ValuesInUse();
}

bool CharacterPropertiesData::operator<(const CharacterPropertiesData& other) const
{
    const unsigned differing = m_flags.ToWord() ^ other.m_flags.ToWord();
    if (differing == 0)
        return ValuesInUse() < other.ValuesInUse();
    // The lowest flag that differs decides, and the record without it comes first. With flags 0110
    // here and 0011 there the difference is 0101, its lowest bit is 0001, and the other record has
    // it, so this one is less. The test for 0 above matters, as countr_zero would answer the full
    // width of the word and the shift would be undefined.
    const auto lowestDiffering = static_cast<Usage>(1u << std::countr_zero(differing));
    return other.m_flags.Has(lowestDiffering);
}

void CharacterProperties::Clear()
{
    CharacterStyle::Clear();
    // Assigns through the data base alone, so flags and values go back to their defaults without
    // touching the style cleared above.
    CharacterPropertiesData::operator=({});
}

void CharacterProperties::Swap(CharacterProperties& other)
{
    CharacterStyle::Swap(other);
    // The base is named so that only the data part is exchanged. The style part has been swapped
    // already.
    std::swap<CharacterPropertiesData>(*this, other);
}

void CharacterProperties::CopyCharacterPropertiesFrom(const CharacterProperties& other,
                                                      QmkTxt::IDuplicationContext* context, bool remapStyle)
{
    CharacterStyle::CopyFrom(other, context, remapStyle);
    // The flags come first because two of them are corrected below, once it is known what was
    // really stored.
    m_flags = other.m_flags;
    m_language = other.m_language;
    SetAnchor(other.GetAnchor());
    SetHotLink(other.GetHotLink());
    SetGraphic(other.GetGraphic());
    // SetGraphic turns an empty graphic into null, so a source that has the flag on but no usable
    // graphic gives a copy with the flag off. Field data is treated likewise.
    SetUseEmbeddedGraphic(UseEmbeddedGraphic() && m_graphic);
    SetFieldData(other.GetFieldData());
    SetUseFieldData(UseFieldData() && m_fieldData);
}

void CharacterProperties::SetAnchor(const char16_t* text)
{
    // A new string is made instead of changing the old one, which other data may share. Null
    // removes the anchor.
    m_anchor = text ? std::make_shared<BvnStringT>(text) : nullptr;
}

void CharacterProperties::SetHotLink(const char16_t* text)
{
    m_hotLink = text ? std::make_shared<BvnStringT>(text) : nullptr;
}

void CharacterProperties::SetGraphic(const EmbeddedGraphic* graphic)
{
    // A graphic that tests false is stored as null, so a stored graphic is one that tested true
    // when it was set.
    m_graphic = graphic && *graphic ? std::make_shared<EmbeddedGraphic>(*graphic) : nullptr;
}

void CharacterProperties::SetFieldData(const FieldData* field)
{
    m_fieldData = field ? std::make_shared<FieldData>(*field) : nullptr;
}

void CharacterProperties::MergeIntoOwnLanguage(const CharacterProperties& source, CGlbLang fallback)
{
    MergeAppliedCharacterStyle(source);
    // Has to come before the font properties, which are written under m_language. If the source
    // brings a language, they must land under the new one.
    MergeLanguage(source);

    // A source without a language of its own is read under `fallback`, and its values still go to
    // this record's present language.
    const CGlbLang sourceLang = source.UseLangID() ? source.m_language : fallback;
    for (const QmkTxt::FontProperty property : QmkTxt::kFontProperties) {
        // Font properties are taken one by one, so a source that uses only the size leaves the
        // other font values as they were.
        if (source.UseFontProperty(sourceLang, property)) {
            SetUseFontProperty(m_language, property, true);
            CopyFontProperty(m_language, property, source, sourceLang);
        }
    }
    MergeAngleAndShifts(source);
    MergeOpenTypeFeatures(source);

    constexpr bool kPartial = false;
    if (source.UseCharFill())
        CopyCharFill(source, kPartial, nullptr, nullptr);
    if (source.UseCharOutline())
        CopyCharOutline(source, kPartial, nullptr, nullptr);
    if (source.UseCharBackFill())
        CopyCharBackFill(source, kPartial, nullptr, nullptr);

    MergeAttachments(source);
}

void CharacterProperties::MergeAppliedCharacterStyle(const CharacterProperties& source)
{
    if (source.UseAppliedCharacterStyle()) {
        SetUseAppliedCharacterStyle(true);
        SetAppliedCharacterStyle(source.GetAppliedCharacterStyle());
    }
}

void CharacterProperties::MergeAngleAndShifts(const CharacterProperties& source)
{
    if (source.UseCharAngle()) {
        SetUseCharAngle(true);
        SetCharAngle(source.GetCharAngle());
    }
    if (source.UseCharHShift()) {
        SetUseCharHShift(true);
        SetCharHShift(source.GetCharHShift());
    }
    if (source.UseCharVShift()) {
        SetUseCharVShift(true);
        SetCharVShift(source.GetCharVShift());
    }
}

void CharacterProperties::MergeOpenTypeFeatures(const CharacterProperties& source)
{
    CopyUsedOpenTypeFeatures(source);
    if (source.UseCheckAutoOpenTypeFeature())
        CheckAndApplyAutoOpenTypeFeaturesFrom(source);
}

void CharacterProperties::MergeLanguage(const CharacterProperties& source)
{
    if (source.UseLangID()) {
        SetUseLangID(true);
        m_language = source.m_language;
    }
}

void CharacterProperties::MergeAttachments(const CharacterProperties& source)
{
    if (source.UseAnchor()) {
        SetAnchor(source.GetAnchor());
        // The flag follows what was stored: a source that uses its anchor but has no text switches
        // the anchor off here. The other three attachments work the same way.
        SetUseAnchor(m_anchor != nullptr);
    }
    if (source.UseHotLink()) {
        SetHotLink(source.GetHotLink());
        SetUseHotLink(m_hotLink != nullptr);
    }
    if (source.UseEmbeddedGraphic()) {
        SetGraphic(source.GetGraphic());
        SetUseEmbeddedGraphic(m_graphic != nullptr);
    }
    if (source.UseFieldData()) {
        SetFieldData(source.GetFieldData());
        SetUseFieldData(m_fieldData != nullptr);
    }
}
