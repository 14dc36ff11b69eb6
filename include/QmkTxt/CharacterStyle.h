#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/CharacterUsage.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FontInfo.h>
#include <QmkTxt/PropertyKeys.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class WFillHandle;
class WOutlineHandle;
namespace BvnFOM {
class FOMStyleSheet;
}
namespace QmkTxt {
class IDuplicationContext;
}

/// Whatever keeps character properties in a style.
class QMKTXT_API ICharacterStyle
{
public:
    /// Both answer the same style, of the "character" category.
    virtual Styles::Style& GetCharacterStyle() = 0;
    virtual const Styles::Style& GetCharacterStyle() const = 0;

    virtual ~ICharacterStyle() = default;
};

/// Typed access to the character properties of a style that a derived class owns.
///
/// The accessors of a property come as a family:
/// - Get answers the own, inherited or default value, and throws std::bad_cast for a value of another type.
/// - Set stores the value and leaves the use flag alone.
/// - Use and SetUse are the flag that says whether the value counts; `clear` also removes a value that goes out of use.
/// - Override tells whether the style holds the value itself, and Clear removes that value.
///
/// Font properties are kept once for each language category, and any language of a category stands for it. Lengths are
/// in 254000ths of an inch. A style sheet may be null throughout. Reading fills caches, so an object serves one thread
/// at a time.
class QMKTXT_API CharacterStyle : public ICharacterStyle
{
    using Font = QmkTxt::FontProperty;
    using Use = QmkTxt::CharacterUse;

public:
    using UsageFlags = QmkTxt::CharacterUses;
    using PendingFeatures = std::vector<std::pair<Styles::PropertyKey, int32_t>>;

    /// The occasion on which properties that depend on others are adjusted.
    enum class EAdjustmentsType : int32_t
    {
        BeforeSaving = 0
    };

    /// One language of each category; `Languages` is indexed by the category's value.
    static constexpr CGlbLang RTL{"ARA"};
    static constexpr CGlbLang FarEast{"JPN"};
    static constexpr CGlbLang Latin{"ENU"};
    static constexpr std::array<CGlbLang, 3> Languages{RTL, FarEast, Latin};

    // The whole object

    CharacterStyle(const CharacterStyle&) = delete;
    CharacterStyle& operator=(const CharacterStyle& source);

    /// Both leave the pending OpenType features where they are.
    void Clear();
    void Swap(CharacterStyle& other);

    /// Lets a derived class find its substyles again after they were replaced.
    virtual void UpdateSubstyleCache() {}

    /// To be called after the style, or one that it inherits from, was changed behind this object's back.
    virtual void ClearCharacterStyleCache();

    // Any font property

    bool UseFontProperty(CGlbLang lang, Font property) const { return m_uses.Has(UseOf(lang, property)); }
    void SetUseFontProperty(CGlbLang lang, Font property, bool use, bool clear = false);
    bool OverrideFontProperty(CGlbLang lang, Font property) const;

    /// Technology and version go with the face, the weight or the slant, and the axes with the face.
    void ClearFontProperty(CGlbLang lang, Font property);

    /// Hands what the source's getter answers to this object's setter.
    void CopyFontProperty(CGlbLang lang, Font property, const CharacterStyle& source, CGlbLang sourceLang);

    /// Whether the style holds the value itself.
    bool DoesOverrideLanguageProperty(CGlbLang lang, Styles::PropertyKey key) const;
    bool DoesOverrideLanguageProperty(Styles::PropertyKey categoryKey, Styles::PropertyKey key) const;
    bool DoesOverrideProperty(Styles::PropertyKey key) const { return GetCharacterStyle().DoesOverrideProperty(key); }

    /// The own or inherited value; false where only the default would answer.
    bool GetOverrideProperty(CGlbLang lang, Styles::PropertyKey key, BvnUtils::Any& value) const;
    bool GetOverrideProperty(Styles::PropertyKey key, BvnUtils::Any& value) const;

    // The face. The style holds its name and character set; the type number is looked up from these, and cached.

    /// -1 when the font manager has no such face.
    int GetTypeNum(CGlbLang lang) const
    {
        int& typeNum = CacheOf(lang).typeNum;
        if (typeNum < 0)
            typeNum = ComputeTypeNum(lang);
        return typeNum;
    }

    /// Writes nothing when the number is the cached one. An unknown number removes the style's own face.
    virtual void SetTypeNum(CGlbLang lang, int typeNum);
    bool UseTypeNum(CGlbLang lang) const { return UseFontProperty(lang, Font::TypeNum); }
    void SetUseTypeNum(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::TypeNum, use, clear);
    }
    bool OverrideTypeNum(CGlbLang lang) const { return OverrideFontProperty(lang, Font::TypeNum); }
    void ClearTypeNum(CGlbLang lang) { ClearFontProperty(lang, Font::TypeNum); }

    const BvnPlatform::BvnStringT& GetFontName(CGlbLang lang) const { return GetFontValue(lang, Font_TypeName); }
    int32_t GetFontCharset(CGlbLang lang) const { return GetFontValue(lang, Font_Charset); }
    FONTTECH GetFontTechnology(CGlbLang lang) const { return GetFontValue(lang, Font_Technology); }
    const BvnPlatform::BvnStringT& GetFontVersion(CGlbLang lang) const { return GetFontValue(lang, Font_Version); }

    /// Null also when the style names a document that is not open.
    const IBavinCmn_Doc* GetFontSubstitutionDoc(CGlbLang lang) const;
    void SetFontSubstitutionDoc(CGlbLang lang, const IBavinCmn_Doc* doc)
    {
        SetFontValue(lang, Font_SubstitutionDoc, doc);
    }

    /// Derives technology and version from the type number, and with `writeFont` name, character set and document too.
    void UpdateFontDependentProperties(CGlbLang lang, bool writeFont);

    /// Gives every category the family, size and type style of this one, each in its own character set.
    void MakeAllLangCatsTheSame(CGlbLang lang);

    /// Takes all properties of the far-east or right-to-left category out of use when its font is not of that kind.
    void ValidateFontInfo();

    // Size, weight and slant. `update` asks for UpdateFontDependentProperties afterwards.

    int32_t GetTypeSize(CGlbLang lang) const { return GetFontValue(lang, Font_TypeSize); }
    void SetTypeSize(CGlbLang lang, int32_t size) { SetFontValue(lang, Font_TypeSize, size); }
    bool UseTypeSize(CGlbLang lang) const { return UseFontProperty(lang, Font::TypeSize); }
    void SetUseTypeSize(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::TypeSize, use, clear);
    }
    bool OverrideTypeSize(CGlbLang lang) const { return OverrideFontProperty(lang, Font::TypeSize); }
    void ClearTypeSize(CGlbLang lang) { ClearFontProperty(lang, Font::TypeSize); }

    /// One of the upright weights. Setting 0 clears the weight.
    uint32_t GetWeight(CGlbLang lang) const { return GetFontValue(lang, Font_Weight); }
    void SetWeight(CGlbLang lang, uint32_t weight) { SetWeightUpdate(lang, weight, true); }
    void SetWeightUpdate(CGlbLang lang, uint32_t weight, bool update);
    bool UseWeight(CGlbLang lang) const { return UseFontProperty(lang, Font::Weight); }
    void SetUseWeight(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Weight, use, clear);
    }
    bool OverrideWeight(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Weight); }
    void ClearWeight(CGlbLang lang) { ClearFontProperty(lang, Font::Weight); }

    bool GetItalic(CGlbLang lang) const { return GetFontValue(lang, Font_Italic); }
    void SetItalic(CGlbLang lang, bool italic) { SetItalicUpdate(lang, italic, true); }
    void SetItalicUpdate(CGlbLang lang, bool italic, bool update);
    /// Both, as SetWeight and then SetItalic leave them, with the font's dependents derived once.
    void SetWeightAndItalic(CGlbLang lang, uint32_t weight, bool italic);
    /// All three, as SetTypeNum, SetWeight and SetItalic one after the other leave them, with the font's dependents
    /// derived once.
    void SetTypeNumWeightAndItalic(CGlbLang lang, int typeNum, uint32_t weight, bool italic);
    bool UseItalic(CGlbLang lang) const { return UseFontProperty(lang, Font::Italic); }
    void SetUseItalic(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Italic, use, clear);
    }
    bool OverrideItalic(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Italic); }
    void ClearItalic(CGlbLang lang) { ClearFontProperty(lang, Font::Italic); }

    uint32_t GetItalicizedWeight(CGlbLang lang) const { return CombineItalicWeight(GetItalic(lang), GetWeight(lang)); }
    void SetItalicizedWeight(CGlbLang lang, uint32_t weight) { SetItalicizedWeightUpdate(lang, weight, true); }
    bool UseItalicAndWeight(CGlbLang lang) const { return UseWeight(lang) && UseItalic(lang); }
    void SetUseItalicAndWeight(CGlbLang lang, bool use, bool clear = false);
    /// The use flags of every part that a type style carries: italic and weight, the three lines, script and effect.
    void SetUseTypeStyle(CGlbLang lang, bool use);

    const VariableAxisMap& GetVariableAxesProperty(CGlbLang lang) const { return GetFontValue(lang, Font_TypeAxes); }
    void SetVariableAxesProperty(CGlbLang lang, const VariableAxisMap& axes)
    {
        SetFontValue(lang, Font_TypeAxes, axes);
    }
    bool UseVariableAxesProperties(CGlbLang lang) const { return UseFontProperty(lang, Font::VariableAxes); }
    void SetUseVariableAxesProperties(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::VariableAxes, use, clear);
    }
    bool OverrideVariableAxesProperties(CGlbLang lang) const { return OverrideFontProperty(lang, Font::VariableAxes); }
    void ClearVariableAxesProperties(CGlbLang lang) { ClearFontProperty(lang, Font::VariableAxes); }

    // Lines, position and case

    UNDERLINE GetUnderline(CGlbLang lang) const { return GetFontValue(lang, Font_Underline); }
    void SetUnderline(CGlbLang lang, UNDERLINE line) { SetFontValue(lang, Font_Underline, line); }
    bool UseUnderline(CGlbLang lang) const { return UseFontProperty(lang, Font::Underline); }
    void SetUseUnderline(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Underline, use, clear);
    }
    bool OverrideUnderline(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Underline); }
    void ClearUnderline(CGlbLang lang) { ClearFontProperty(lang, Font::Underline); }

    OVERLINE GetOverline(CGlbLang lang) const { return GetFontValue(lang, Font_Overline); }
    void SetOverline(CGlbLang lang, OVERLINE line) { SetFontValue(lang, Font_Overline, line); }
    bool UseOverline(CGlbLang lang) const { return UseFontProperty(lang, Font::Overline); }
    void SetUseOverline(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Overline, use, clear);
    }
    bool OverrideOverline(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Overline); }
    void ClearOverline(CGlbLang lang) { ClearFontProperty(lang, Font::Overline); }

    STRIKEOUT GetStrikeOut(CGlbLang lang) const { return GetFontValue(lang, Font_StrikeOut); }
    void SetStrikeOut(CGlbLang lang, STRIKEOUT line) { SetFontValue(lang, Font_StrikeOut, line); }
    bool UseStrikeout(CGlbLang lang) const { return UseFontProperty(lang, Font::Strikeout); }
    void SetUseStrikeout(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Strikeout, use, clear);
    }
    bool OverrideStrikeout(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Strikeout); }
    void ClearStrikeout(CGlbLang lang) { ClearFontProperty(lang, Font::Strikeout); }

    SCRIPT GetScript(CGlbLang lang) const { return GetFontValue(lang, Font_Script); }
    void SetScript(CGlbLang lang, SCRIPT script) { SetFontValue(lang, Font_Script, script); }
    bool UseScript(CGlbLang lang) const { return UseFontProperty(lang, Font::Script); }
    void SetUseScript(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Script, use, clear);
    }
    bool OverrideScript(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Script); }
    void ClearScript(CGlbLang lang) { ClearFontProperty(lang, Font::Script); }

    /// Answered from the cache, which ClearEffect leaves as it is.
    EFFECT GetEffect(CGlbLang lang) const { return CacheOf(lang).effect; }
    void SetEffect(CGlbLang lang, EFFECT effect);
    bool UseEffect(CGlbLang lang) const { return UseFontProperty(lang, Font::Effect); }
    void SetUseEffect(CGlbLang lang, bool use, bool clear = false)
    {
        SetUseFontProperty(lang, Font::Effect, use, clear);
    }
    bool OverrideEffect(CGlbLang lang) const { return OverrideFontProperty(lang, Font::Effect); }
    void ClearEffect(CGlbLang lang) { ClearFontProperty(lang, Font::Effect); }

    /// Weight, slant, lines, position and case in one value.
    FONTSTYLE GetTypeStyle(CGlbLang lang) const;
    void SetTypeStyle(CGlbLang lang, FONTSTYLE style);

    /// The type style with each field from this object where it is in use, and from `other` where it is not.
    FONTSTYLE GetOverrideTypeStyle(CGlbLang lang, CGlbLang otherLang, const CharacterStyle& other) const;

    // Rotation and shifts, which are the same for all languages

    int32_t GetCharAngle() const { return QmkTxt::GetValue(GetCharacterStyle(), Character_Angle); }
    void SetCharAngle(int32_t angle) { QmkTxt::SetValue(GetCharacterStyle(), Character_Angle, angle); }
    bool UseCharAngle() const { return m_uses.Has(Use::Angle); }
    void SetUseCharAngle(bool use, bool clear = false) { SetUseOfKey(Use::Angle, Character_Angle, use, clear); }
    bool OverrideCharAngle() const { return DoesOverrideProperty(Character_Angle); }
    void ClearCharAngle() { GetCharacterStyle().ClearProperty(Character_Angle); }

    int32_t GetCharHShift() const { return QmkTxt::GetValue(GetCharacterStyle(), Character_HShift); }
    void SetCharHShift(int32_t shift) { QmkTxt::SetValue(GetCharacterStyle(), Character_HShift, shift); }
    bool UseCharHShift() const { return m_uses.Has(Use::HShift); }
    void SetUseCharHShift(bool use, bool clear = false) { SetUseOfKey(Use::HShift, Character_HShift, use, clear); }
    bool OverrideCharHShift() const { return DoesOverrideProperty(Character_HShift); }
    void ClearCharHShift() { GetCharacterStyle().ClearProperty(Character_HShift); }

    int32_t GetCharVShift() const { return QmkTxt::GetValue(GetCharacterStyle(), Character_VShift); }
    void SetCharVShift(int32_t shift) { QmkTxt::SetValue(GetCharacterStyle(), Character_VShift, shift); }
    bool UseCharVShift() const { return m_uses.Has(Use::VShift); }
    void SetUseCharVShift(bool use, bool clear = false) { SetUseOfKey(Use::VShift, Character_VShift, use, clear); }
    bool OverrideCharVShift() const { return DoesOverrideProperty(Character_VShift); }
    void ClearCharVShift() { GetCharacterStyle().ClearProperty(Character_VShift); }

    // Fill, outline and background. Each is a substyle, and a handle built from it that copies of this object share.
    // Setting or copying one puts it in use exactly when a handle results; a null handle leaves the substyle alone.
    //
    // A `partial` copy takes only what the source's substyle sets itself, and lays that over the own substyle or, when
    // that is not in use, over the one of `base`, which may be null. It rebuilds the handle only when given a sheet.

    WFillHandle* GetCharFill() const { return m_fill.get(); }
    void SetCharFill(std::shared_ptr<WFillHandle> fill, const BvnFOM::FOMStyleSheet* sheet);
    void SetCharFill(const Styles::Style& fill, const BvnFOM::FOMStyleSheet* sheet);
    void CopyCharFill(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                      const BvnFOM::FOMStyleSheet* sheet);
    bool OverrideCharFill() const { return DoesOverrideProperty(Character_Fill); }
    bool UseCharFill() const { return m_uses.Has(Use::Fill); }
    void SetUseCharFill(bool use) { m_uses.Set(Use::Fill, use); }
    bool UsePartialFillProperties() const { return m_uses.Has(Use::PartialFill); }
    void SetUsePartialFillProperties(bool use) { m_uses.Set(Use::PartialFill, use); }

    WOutlineHandle* GetCharOutline() const { return m_outline.get(); }
    void SetCharOutline(std::shared_ptr<WOutlineHandle> outline);
    void SetCharOutline(const Styles::Style& outline, const BvnFOM::FOMStyleSheet* sheet);
    void CopyCharOutline(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                         const BvnFOM::FOMStyleSheet* sheet);
    bool OverrideCharOutline() const { return DoesOverrideProperty(Character_Outline); }
    bool UseCharOutline() const { return m_uses.Has(Use::Outline); }
    void SetUseCharOutline(bool use) { m_uses.Set(Use::Outline, use); }
    bool UsePartialOutlineProperties() const { return m_uses.Has(Use::PartialOutline); }
    void SetUsePartialOutlineProperties(bool use) { m_uses.Set(Use::PartialOutline, use); }

    WFillHandle* GetCharBackFill() const { return m_backFill.get(); }
    void SetCharBackFill(std::shared_ptr<WFillHandle> fill, const BvnFOM::FOMStyleSheet* sheet);
    void SetCharBackFill(const Styles::Style& fill, const BvnFOM::FOMStyleSheet* sheet);
    void CopyCharBackFill(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                          const BvnFOM::FOMStyleSheet* sheet);
    bool OverrideCharBackFill() const { return DoesOverrideProperty(Character_BackFill); }
    bool UseCharBackFill() const { return m_uses.Has(Use::BackFill); }
    void SetUseCharBackFill(bool use) { m_uses.Set(Use::BackFill, use); }
    bool UsePartialBackFillProperties() const { return m_uses.Has(Use::PartialBackFill); }
    void SetUsePartialBackFillProperties(bool use) { m_uses.Set(Use::PartialBackFill, use); }

    /// These concern the style's own substyle: without one the getters answer false and the setters do nothing.
    bool GetCharFillOverprint() const;
    void SetCharFillOverprint(bool overprint);
    bool GetCharOutlineOverprint() const;
    void SetCharOutlineOverprint(bool overprint);

    /// Handles of the same contents, and equal own substyles.
    bool HasSameCharFill(const CharacterStyle& other) const;
    /// Handles of one outline object.
    bool HasSameCharOutline(const CharacterStyle& other) const;
    /// Handles of the same contents.
    bool HasSameCharBackFill(const CharacterStyle& other) const;

    /// Rebuilds the handles that are in use, or with `all` the three, whose use then follows their presence. A
    /// background that paints nothing gets a handle only with `forceBackFill`.
    void BuildCharacterFillAndOutlinesFromStyle(const BvnFOM::FOMStyleSheet* sheet, bool all, bool forceBackFill);

    // OpenType features. They have no flags: a feature is in use when the style holds it itself. `enforce` asks for
    // EnforceOpenTypeDependenciesAndExclusions afterwards.

    int32_t GetOpenTypeFeature(Styles::PropertyKey feature) const;
    void SetOpenTypeFeature(Styles::PropertyKey feature, int32_t value, bool enforce);
    void ClearOpenTypeFeature(Styles::PropertyKey feature, bool enforce);
    bool UseOpenTypeFeature(Styles::PropertyKey feature) const { return DoesOverrideProperty(feature); }

    /// Stores 0 for the features that this one's state excludes, sets those it implies, and makes pending those it
    /// suggests.
    void EnforceOpenTypeDependenciesAndExclusions(Styles::PropertyKey feature);

    /// A pending feature is set later, unless it is on by then or clashes with one that is.
    void SetCheckAutoOpenTypeFeature(Styles::PropertyKey feature, int32_t value)
    {
        m_pendingFeatures.emplace_back(feature, value);
    }
    bool UseCheckAutoOpenTypeFeature() const { return !m_pendingFeatures.empty(); }
    const PendingFeatures& GetCheckAutoOpenTypeFeatures() const { return m_pendingFeatures; }

    /// True when a feature was set. None is pending here afterwards.
    bool CheckAndApplyAutoOpenTypeFeaturesFrom(const CharacterStyle& source);
    bool CheckAndApplyAutoOpenTypeFeaturesFromSelf();

    /// The features in use, in the order of their tags. The visitor ends the walk with false, which is then the result.
    std::vector<Styles::PropertyKey> GetUsedOpenTypeFeatures() const;
    bool ForEachOpenTypeFeature(const std::function<bool(Styles::PropertyKey)>& visit) const;
    bool AnyUsedOpenTypeFeatures() const;

    /// Whether both use the same features, with equal values.
    bool DoOpenTypeFeaturesMatch(const CharacterStyle& other) const;

    /// Takes the features that the source holds or inherits.
    void CopyUsedOpenTypeFeatures(const CharacterStyle& source);

    /// Removes the features to which `other` gives another value, and with `clearMissing` those to which it gives none.
    void ClearDifferingOpenTypeFeatures(const CharacterStyle& other, bool clearMissing);

    /// The features that are on once `overrides` is laid over this style, as shaping takes them.
    void GetOpenTypeFeatureRecords(const CharacterStyle& overrides,
                                   std::vector<opentype_feature_record>& records) const;

    /// Replaces the features in use, and enforces nothing.
    void SetOpenTypeFeatureRecords(std::span<const opentype_feature_record> records);

    // Many use flags at once

    UsageFlags GetUsageFlags() const { return m_uses; }

    /// Puts the applied style, rotation, shifts and all font properties but the axes in use. The decorations are fill,
    /// outline and background; the extras are their partial forms and the style itself. True when a flag changed.
    bool SetUseEverything(bool skipExtras, bool withDecorations);

    /// Here the applied style and the axes count among the extras.
    bool EverythingIsUsed(bool ignoreExtras, bool ignoreDecorations) const
    {
        return EverythingIsUsed(m_uses, ignoreExtras, ignoreDecorations);
    }
    static bool EverythingIsUsed(UsageFlags uses, bool ignoreExtras, bool ignoreDecorations);

    /// The font properties of all categories, but for face and size.
    void EnableFontStyleAttrs(bool on);
    bool AnyFontStyleAttrsEnabled() const;

    /// All font properties of all categories.
    void EnableFontInfoAttrs(bool on);
    bool UsesLanguageCharacterProperties() const;

    /// Those, and rotation and shifts.
    void EnableAllCharacterStyleAttributes(bool on);

    /// Puts in use what the style holds itself, the decorations in their partial form. Takes nothing out of use.
    void SetUsedCharacterPropertiesFromOverrides();

    /// The paths of the properties in use, from the character style on. A decoration counts when it has a handle.
    QmkTxt::PropertyPaths GetUsedCharacterProperties() const;

    // The style as a whole. The applied style is its parent.

    bool UseCharacterStyle() const { return m_uses.Has(Use::Style); }
    void SetUseCharacterStyle(bool use) { m_uses.Set(Use::Style, use); }
    void SetCharacterStyle(const Styles::Style& style, const BvnFOM::FOMStyleSheet* sheet);

    bool UseAppliedCharacterStyle() const { return m_uses.Has(Use::AppliedStyle); }
    void SetUseAppliedCharacterStyle(bool use) { m_uses.Set(Use::AppliedStyle, use); }
    Styles::Style* GetAppliedCharacterStyle() const { return GetCharacterStyle().GetParent(); }

    /// Applying another style than the present one removes the own values; applying none keeps them.
    void SetAppliedCharacterStyle(const Styles::Style* applied);

    /// Removes the own values of the properties that the applied style or styleset sets too.
    void ClearCharacterStyleOverrides();

    /// Removes all own values and uses what the applied style or styleset sets. False when there is none.
    bool RevertToCharacterParent(const BvnFOM::FOMStyleSheet* sheet);

    /// Removes the own values at the paths, which start at the owning styleset. True when that changed something.
    bool RevertToCharacterStyleProperties(std::span<const QmkTxt::PropertyPath> paths,
                                          const BvnFOM::FOMStyleSheet* sheet);

    /// Completes the style from that of its paragraph, so that it stands alone. True when that changed something.
    bool FoldParagraphCharacterStyleOntoLocalCharacterStyle(const Styles::Style& paragraphCharacterStyle,
                                                            const BvnFOM::FOMStyleSheet* sheet);

    /// With `read`, replaces the style by what the object holds. In any case renews the caches, the background and
    /// the handles asked for.
    void DeserializeCharacterStyle(bool read, const Styles::StyleSheet& styleSheet, const Json::Object& json,
                                   bool buildFill, bool buildOutline);

protected:
    /// The style cannot be reached while this base is being built: the derived constructor ends in Clear or CopyFrom.
    CharacterStyle() = default;

    /// With a context that leads to another style sheet the handles are duplicated, else shared.
    void CopyFrom(const CharacterStyle& source, QmkTxt::IDuplicationContext* context, bool remapStyle);

    const BvnUtils::Any& GetLanguageProperty(CGlbLang lang, Styles::PropertyKey key) const
    {
        return Styles::GetSubstyleProperty(GetCharacterStyle(), GetLanguageCategory(lang), key);
    }
    void SetLanguageProperty(CGlbLang lang, Styles::PropertyKey key, BvnUtils::Any value);
    void ClearLanguageProperty(CGlbLang lang, Styles::PropertyKey key);

    void SetItalicizedWeightUpdate(CGlbLang lang, uint32_t weight, bool update);

    /// Sets a feature unless it is on already or clashes with one that is; true when it did.
    bool SoftSetOpenTypeFeature(Styles::PropertyKey feature, int32_t value, bool enforce);

private:
    static constexpr int kNoTypeNum = -1;

    // What layout asks for every character.
    struct FontCache
    {
        int typeNum = kNoTypeNum;
        EFFECT effect = EFFECT::None;
    };

    // Fill, outline and background differ only in what this holds.
    template <typename Handle>
    struct Decoration;
    static const Decoration<WFillHandle> kFill;
    static const Decoration<WOutlineHandle> kOutline;
    static const Decoration<WFillHandle> kBackFill;

    template <typename T>
    const T& GetFontValue(CGlbLang lang, QmkTxt::TypedKey<T> key) const
    {
        return GetLanguageProperty(lang, key).template Get<T>();
    }

    template <typename T>
    void SetFontValue(CGlbLang lang, QmkTxt::TypedKey<T> key, std::type_identity_t<T> value)
    {
        SetLanguageProperty(lang, key, std::move(value));
    }

    FontCache& CacheOf(CGlbLang lang) const { return m_fontCaches[static_cast<size_t>(lang.GetLangCat())]; }
    int ComputeTypeNum(CGlbLang lang) const;
    int FindTypeNumForFont(CGlbLang lang, int charSet, bool nameIsOwn) const;
    void SetUseOfKey(Use flag, Styles::PropertyKey key, bool use, bool clear);
    void UseDecorationsThatHaveHandles();

    UsageFlags m_uses;
    std::shared_ptr<WFillHandle> m_fill;
    std::shared_ptr<WOutlineHandle> m_outline;
    std::shared_ptr<WFillHandle> m_backFill;
    PendingFeatures m_pendingFeatures;
    mutable std::array<FontCache, Languages.size()> m_fontCaches;
};
