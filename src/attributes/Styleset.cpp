// The styleset of an attribute record: loading it, applying another, and going back to what is applied.

#include <QmkTxt/Attributes.h>

#include "styleprops/StyleOperations.h"

#include <BvnMath/Rounding.h>
#include <BvnPlatform/ScopeGuard.h>

using BvnFOM::FOMStyleSheet;

namespace {

/// The first stream version whose bullets know inherited fonts and indents that include the bullet.
constexpr int kLevelListStreamVersion = 14;

} // namespace

// Brings all derived members up to date after the styleset or its parts were replaced.
void TXT_Attributes::UpdateCache(FOMStyleSheet* sheet)
{
    BuildCharacterFillAndOutlinesFromStyle(sheet, /*all=*/true, /*forceBackFill=*/false);
    BuildParagraphDependentMembersFromStyle(sheet, /*buildDefault=*/false);
    BuildFrameFillAndOutlinesFromStyle(sheet);
    ClearCharacterStyleCache();
}

// Takes over the parent and those substyles that the given styleset holds. A part that it lacks
// keeps its present values.
void TXT_Attributes::SetStyleset(const Styles::Style& styleset, FOMStyleSheet* sheet)
{
    m_styleset.SetParent(styleset.GetParent());
    for (Styles::Style* part : {m_characterStyle, m_paragraphStyle, m_frameStyle}) {
        if (const Styles::Style* given = styleset.GetSubstyle(part->GetKeyInOwner()))
            *part = *given;
    }
    UpdateCache(sheet);
}

// Unlike SetStyleset, this starts from an empty record, so nothing of the old values is left. Null
// just clears.
void TXT_Attributes::SetFromStyleset(const Styles::Style* styleset, FOMStyleSheet* sheet)
{
    if (styleset == &m_styleset) {
        // Clear would wipe the source when it is this record's own styleset, so a copy is passed
        // instead. Its address differs, and the second call goes straight on.
        const Styles::Style saved = m_styleset;
        SetFromStyleset(&saved, sheet);
        return;
    }
    Clear();
    if (styleset)
        SetStyleset(*styleset, sheet);
}

// The local values are cleared so that those of the applied styleset show; null leaves a record
// without a parent.
void TXT_Attributes::SetAppliedStyleset(const Styles::Style* applied, FOMStyleSheet* sheet)
{
    for (Styles::Style* part : {m_characterStyle, m_paragraphStyle, m_frameStyle})
        part->Clear();
    m_styleset.SetParent(applied);
    UpdateCache(sheet);
}

void TXT_Attributes::DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json)
{
    std::optional<Styles::Style> unknown;
    DeserializeStyleset(sheet, json, unknown);
}

// The first call reads the object and fills known; later calls with the same known copy that
// styleset instead of reading it again.
void TXT_Attributes::DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json,
                                         std::optional<Styles::Style>& known)
{
    {
        // The three substyles go with the rest, and the object need not bring them back.
        const BvnPlatform::ScopeExit findSubstyles([this] { UpdateSubstyleCache(); });
        if (known) {
            m_styleset = *known;
        } else {
            m_styleset.Clear();
            m_styleset.DeserializeJson(sheet, json);
            known = m_styleset;
        }
    }
    // The inner scope has ended, so the substyles have been found again before these three calls
    // use them.
    constexpr bool kReadAgain = false;
    DeserializeParagraphStyle(kReadAgain, sheet, json);
    DeserializeCharacterStyle(kReadAgain, sheet, json, /*buildFill=*/true, /*buildOutline=*/true);
    DeserializeFrameStyle(kReadAgain, sheet, json);
}

// All three parts are reverted before the answers are joined; a direct || of the calls would stop
// at the first success.
bool TXT_Attributes::RevertToParent(FOMStyleSheet* sheet)
{
    const bool character = RevertToCharacterParent(sheet);
    const bool paragraph = RevertToParagraphParent();
    const bool frame = RevertToFrameParent(sheet);
    return character || paragraph || frame;
}

// False means that no path was reverted, and the caches are left alone.
bool TXT_Attributes::RevertToStyleProperties(const QmkTxt::PropertyPaths& paths, FOMStyleSheet* sheet)
{
    if (!QmkTxt::RevertPaths(m_styleset, paths))
        return false;

    // Reverting can leave nested styles with nothing in them, which are removed before the values
    // are built again.
    for (Styles::Style* part : {m_characterStyle, m_paragraphStyle, m_frameStyle})
        Styles::ClearEmptySubstyles(*part);
    ClearCharacterStyleCache();
    BuildCharacterFillAndOutlinesFromStyle(sheet, /*all=*/false, /*forceBackFill=*/false);
    BuildParagraphDependentMembersFromStyle(sheet, /*buildDefault=*/false);
    BuildFrameFillAndOutlinesFromStyle(sheet);
    return true;
}

// Before saving to a stream older than version 14, level 0 is rewritten in the older terms.
// Version 13 is adjusted, 14 is not.
void TXT_Attributes::DependentPropertiesAdjustments(int streamVersion, EAdjustmentsType kind)
{
    if (kind != EAdjustmentsType::BeforeSaving || streamVersion >= kLevelListStreamVersion)
        return;

    constexpr int kLevel = 0;
    const int64_t width = GetBulletCharWidth(kLevel, /*ignoreIncludesBullet=*/true);
    // The bullet's width is taken out of the indent: 500 with a width of 120 gives 380. The
    // difference is 64 bits wide, so it is clamped rather than wrapped.
    SetBulletFirstCharIndent(kLevel, BvnMath::ClampToInt32(GetBulletFirstCharIndent(kLevel) - width));
    // The inherited font is written out as the bullet's own, since older streams cannot say that
    // it is inherited.
    if (GetInheritFont(kLevel)) {
        SetBulletTypeNum(kLevel, GetTypeNum(GetGlbLang()));
        SetBulletTypeStyle(kLevel, GetTypeStyle(GetGlbLang()));
        SetBulletTypeSize(kLevel, GetTypeSizeForOwnLang());
    }
}
