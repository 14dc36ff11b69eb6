#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/Flags.h>
#include <BvnPlatform/String.h>
#include <QmkTxt/CharacterStyle.h>
#include <QmkTxt/Export.h>

#include <cstdint>
#include <memory>

class EmbeddedGraphic;
class FieldData;

/// What a character carries besides its style, and which of it counts. Copies of this record share the values.
class QMKTXT_API CharacterPropertiesData
{
public:
    enum class Usage : uint8_t
    {
        Anchor = 1 << 0,
        HotLink = 1 << 1,
        EmbeddedGraphic = 1 << 2,
        FieldData = 1 << 3,
        FEProhibitedRules = 1 << 4, ///< The rules themselves are the attribute record's.
        LangID = 1 << 5,
        AppliedStyleset = 1 << 6, ///< The styleset itself is the derived record's.
    };
    using UsageFlags = BvnPlatform::Flags<Usage>;

    /// Equal flags and, as far as they are in use, equal languages and the very same values: equal texts that were
    /// set separately differ. The order goes by the same things, and means nothing beyond grouping equal records.
    bool operator==(const CharacterPropertiesData& other) const;
    bool operator<(const CharacterPropertiesData& other) const;

    UsageFlags GetPropFlags() const { return m_flags; }

    bool UseAnchor() const { return m_flags.Has(Usage::Anchor); }
    void SetUseAnchor(bool on) { m_flags.Set(Usage::Anchor, on); }
    bool UseHotLink() const { return m_flags.Has(Usage::HotLink); }
    void SetUseHotLink(bool on) { m_flags.Set(Usage::HotLink, on); }
    bool UseEmbeddedGraphic() const { return m_flags.Has(Usage::EmbeddedGraphic); }
    void SetUseEmbeddedGraphic(bool on) { m_flags.Set(Usage::EmbeddedGraphic, on); }
    bool UseFieldData() const { return m_flags.Has(Usage::FieldData); }
    void SetUseFieldData(bool on) { m_flags.Set(Usage::FieldData, on); }
    bool UseFEProhibitedRules() const { return m_flags.Has(Usage::FEProhibitedRules); }
    void SetUseFEProhibitedRules(bool on) { m_flags.Set(Usage::FEProhibitedRules, on); }
    bool UseLangID() const { return m_flags.Has(Usage::LangID); }
    void SetUseLangID(bool on) { m_flags.Set(Usage::LangID, on); }
    bool UseAppliedStyleset() const { return m_flags.Has(Usage::AppliedStyleset); }
    void SetUseAppliedStyleset(bool on) { m_flags.Set(Usage::AppliedStyleset, on); }

private:
    friend class CharacterProperties;

    auto ValuesInUse() const;

    UsageFlags m_flags;
    CGlbLang m_language;
    std::shared_ptr<const BvnPlatform::BvnStringT> m_anchor;
    std::shared_ptr<const BvnPlatform::BvnStringT> m_hotLink;
    std::shared_ptr<const EmbeddedGraphic> m_graphic;
    std::shared_ptr<FieldData> m_fieldData;
};

/// All that one character can carry: a character style, which the derived class supplies, and an anchor, a hot link,
/// an inline graphic, a field and a language.
///
/// A setter keeps its own copy of what it is given, takes null for none, and leaves the use flag alone. What a getter
/// answers stays this object's and lasts until that value is set again.
class QMKTXT_API CharacterProperties : public CharacterStyle, public CharacterPropertiesData
{
public:
    CharacterProperties& operator=(const CharacterProperties&) = delete;

    /// Nothing is held or in use afterwards.
    void Clear();
    void Swap(CharacterProperties& other);

    /// A graphic or a field is in use afterwards only when there is one. The context may be null; with `remapStyle`
    /// it also redirects the style's parents.
    void CopyCharacterPropertiesFrom(const CharacterProperties& other, QmkTxt::IDuplicationContext* context,
                                     bool remapStyle);

    /// Takes all that the source uses, the language included, but the font of one language category only: that of
    /// the source's language, or of `fallback` when it uses none. The font lands in this record's own category.
    void MergeIntoOwnLanguage(const CharacterProperties& source, CGlbLang fallback);

    CharacterPropertiesData GetCharacterPropertiesData() const { return *this; }

    const char16_t* GetAnchor() const { return m_anchor ? m_anchor->c_str() : nullptr; }
    void SetAnchor(const char16_t* text);
    const char16_t* GetHotLink() const { return m_hotLink ? m_hotLink->c_str() : nullptr; }
    void SetHotLink(const char16_t* text);

    /// The copy of a holder is one more reference to the same graphic.
    const EmbeddedGraphic* GetGraphic() const { return m_graphic.get(); }
    void SetGraphic(const EmbeddedGraphic* graphic);

    const FieldData* GetFieldData() const { return m_fieldData.get(); }
    FieldData* GetFieldData() { return m_fieldData.get(); }
    void SetFieldData(const FieldData* field);

    CGlbLang GetGlbLang() const { return m_language; }
    void SetGlbLang(CGlbLang language) { m_language = language; }

    // The font of the record's own language

    bool UseTypeNumForOwnLang() const { return UseTypeNum(m_language); }
    bool UseTypeSizeForOwnLang() const { return UseTypeSize(m_language); }
    bool UseWeightForOwnLang() const { return UseWeight(m_language); }
    bool UseItalicForOwnLang() const { return UseItalic(m_language); }
    bool UseVariableAxesPropertiesForOwnLang() const { return UseVariableAxesProperties(m_language); }
    bool UseUnderlineForOwnLang() const { return UseUnderline(m_language); }
    bool UseOverlineForOwnLang() const { return UseOverline(m_language); }
    bool UseStrikeoutForOwnLang() const { return UseStrikeout(m_language); }
    bool UseScriptForOwnLang() const { return UseScript(m_language); }
    bool UseEffectForOwnLang() const { return UseEffect(m_language); }

    int32_t GetTypeSizeForOwnLang() const { return GetTypeSize(m_language); }
    uint32_t GetWeightForOwnLang() const { return GetWeight(m_language); }
    bool GetItalicForOwnLang() const { return GetItalic(m_language); }
    UNDERLINE GetUnderlineForOwnLang() const { return GetUnderline(m_language); }
    OVERLINE GetOverlineForOwnLang() const { return GetOverline(m_language); }
    STRIKEOUT GetStrikeOutForOwnLang() const { return GetStrikeOut(m_language); }
    SCRIPT GetScriptForOwnLang() const { return GetScript(m_language); }
    EFFECT GetEffectForOwnLang() const { return GetEffect(m_language); }

protected:
    /// The style cannot be reached yet: the derived constructor ends in Clear or CopyCharacterPropertiesFrom.
    CharacterProperties() = default;

    // Each takes that group's values as far as the source uses them, and puts them in use.
    void MergeAppliedCharacterStyle(const CharacterProperties& source);
    void MergeAngleAndShifts(const CharacterProperties& source);
    void MergeOpenTypeFeatures(const CharacterProperties& source);
    void MergeLanguage(const CharacterProperties& source);
    /// Anchor, hot link, graphic and field. One that the source uses but lacks is removed, and goes out of use.
    void MergeAttachments(const CharacterProperties& source);
};
