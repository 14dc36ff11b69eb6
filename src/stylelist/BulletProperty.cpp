#include <BvnPlatform/Hash.h>
#include <QmkFnt/FontManager.h>

#include "stylelist/Properties.h"
#include "stylelist/PropertyHandles.h"
#include "styleprops/BulletChars.h"

namespace {

void UseASymbolFont(WTXT_LevelStyle& level)
{
    if (NVKGetCharSet(level.GetFontInfo().typeNum) == SYMBOL_CHARSET)
        return;
    const WFNT_FontInfo& symbols = DefaultSymbolBulletFont();
    level.SetFontTypeNum(symbols.typeNum);
    level.SetFontTypeStyle(symbols.typeStyle);
}

WTXT_LevelListStyle ListForOldDocuments(const TXT_Attributes& attributes)
{
    WTXT_LevelListStyle list = attributes.GetLevelListStyle();
    WTXT_LevelStyle& first = list.GetLevelStyle(0);
    if (attributes.GetInheritFont(0)) {
        const CGlbLang language = attributes.GetGlbLang();
        first.SetFontInfo(
            {attributes.GetTypeNum(language), attributes.GetTypeSize(language), attributes.GetTypeStyle(language)});
    }
    UseASymbolFont(first);
    first.SetBulletChar({WTXT_LevelStyle::CorrectBulletCharForOldVersions(first.GetBulletChar()).Code(), {}});
    return list;
}

template <typename Handle>
bool BothAbsentOr(const Handle* a, const Handle* b, bool (Handle::*same)(const Handle&) const)
{
    return a && b ? (a->*same)(*b) : a == b;
}

bool SameLevel(const WTXT_LevelStyle& a, const WTXT_LevelStyle& b)
{
    const auto stored = [](const WTXT_LevelStyle& level) {
        const WFNT_FontInfo& font = level.GetFontInfo();
        return std::tuple(level.GetHanging() != 0, level.GetBulletChar(), font.typeNum, font.typeSize, font.typeStyle,
                          level.GetKernInfo().vShift, level.GetFirstCharIndent());
    };
    return GLBCHAR_LatinSpace < a.GetBulletChar() && stored(a) == stored(b) &&
           BothAbsentOr(a.GetFillHandle(), b.GetFillHandle(), &WFillHandle::SameContentsAs) &&
           BothAbsentOr(a.GetOutlineHandle(), b.GetOutlineHandle(), &WOutlineHandle::SharesOutlineWith);
}

/// Every setting of the level alike, and the fill and outline by their values.
bool SameLevelValues(const WTXT_LevelStyle& a, const WTXT_LevelStyle& b)
{
    const auto values = [](const WTXT_LevelStyle& level) {
        const WFNT_FontInfo& font = level.GetFontInfo();
        return std::tuple(level.GetMultiColor(), level.GetHanging(), font.typeNum, font.typeSize,
                          font.typeStyle.ToWord(), level.GetKernInfo(), level.GetBulletChar(), level.GetFirstCharIndent(),
                          level.GetFirstCharIndentIncludesBullet(), level.GetBulletInheritFont(),
                          level.GetNumberInheritFont(), std::u16string_view(level.GetBulletFormat()));
    };
    const QmkTxt::ILevelListStyle* listOfA = a.GetLevelListStyle();
    const QmkTxt::ILevelListStyle* listOfB = b.GetLevelListStyle();
    return values(a) == values(b) && SameValues(a.GetFillHandle(), b.GetFillHandle()) &&
           SameValues(a.GetOutlineHandle(), b.GetOutlineHandle()) &&
           (listOfA && listOfB ? listOfA->IsEqualTo(*listOfB) : listOfA == listOfB);
}

} // namespace

WPROPBullet::WPROPBullet(const WTXT_LevelListStyle& list, BvnFOM::IDuplicationContext* context)
    : WPROPBullet(WTXT_LevelListStyle(list), context)
{}

WPROPBullet::WPROPBullet(WTXT_LevelListStyle&& list, BvnFOM::IDuplicationContext* context) : m_list(std::move(list))
{
    for (int level = 0; level < kLevels; ++level) {
        m_fills[level] = CopyHandle(m_list.GetLevelStyle(level).GetFillHandle(), context);
        m_outlines[level] = CopyHandle(m_list.GetLevelStyle(level).GetOutlineHandle(), context);
    }
    LendHandlesToLevels();
}

WPROPBullet::WPROPBullet(const TXT_Attributes& attributes) : WPROPBullet(ListForOldDocuments(attributes)) {}

void WPROPBullet::LendHandlesToLevels()
{
    for (int level = 0; level < kLevels; ++level) {
        m_list.GetLevelStyle(level).SetFillHandle(m_fills[level].get());
        m_list.GetLevelStyle(level).SetOutlineHandle(m_outlines[level].get());
    }
}

std::unique_ptr<WPROPERTY> WPROPBullet::Clone(BvnFOM::IDuplicationContext* context) const
{
    return std::make_unique<WPROPBullet>(m_list, context);
}

bool WPROPBullet::SameContentsAs(const WPROPERTY& other) const
{
    const WTXT_LevelListStyle& theirs = Cast(other).m_list;
    for (int level = 0; level < kLevels; ++level) {
        if (!SameLevel(m_list.GetLevelStyle(level), theirs.GetLevelStyle(level)))
            return false;
    }
    return (m_list.GetLevelOn() != 0) == (theirs.GetLevelOn() != 0);
}

bool WPROPBullet::AppliesAlike(const WPROPERTY& other) const
{
    const WTXT_LevelListStyle& theirs = Cast(other).m_list;
    for (int level = 0; level < kLevels; ++level) {
        if (!SameLevelValues(m_list.GetLevelStyle(level), theirs.GetLevelStyle(level)))
            return false;
    }
    return m_list.GetLevelOn() == theirs.GetLevelOn();
}

size_t WPROPBullet::Hash() const
{
    const WTXT_LevelStyle& first = m_list.GetLevelStyle(0);
    return BvnPlatform::MixHash(first.GetBulletChar().Code(), first.GetFontInfo().typeSize, first.GetFirstCharIndent());
}

void WPROPBullet::ApplyToAttributes(TXT_Attributes& attributes)
{
    attributes.SetParagraphUseFlags({ParagraphUse::LevelListStyle, ParagraphUse::LevelOn}, true);
    ApplyInherited(attributes);
}

bool WPROPBullet::RemapFillAndOutline(void* context, HandleRemapCallback remapFill, HandleRemapCallback remapOutline)
{
    const bool mapped =
        RemapHandle(m_fills[0], remapFill, context) && RemapHandle(m_outlines[0], remapOutline, context);
    // Documents store the paint of the first level only. The others start out with the host's defaults.
    for (int level = 1; mapped && level < kLevels; ++level) {
        if (m_fills[0])
            m_fills[level] = std::make_unique<WFillHandle>(FILLGetDefaultUniformFill(true));
        if (m_outlines[0])
            m_outlines[level] = std::make_unique<WOutlineHandle>();
    }
    LendHandlesToLevels();
    return mapped;
}

void WPROPBullet::RemapFonts(void* context, FontRemapCallback remap)
{
    if (!remap)
        return;
    bool replaced = false;
    for (int index = 0; index < kLevels; ++index) {
        WTXT_LevelStyle& level = m_list.GetLevelStyle(index);
        FONTREMAPDATA mapped{level.GetFontInfo().typeNum, level.GetFontInfo().typeStyle};
        remap(&mapped, context);
        level.SetFontTypeNum(mapped.typeNum);
        level.SetFontTypeStyle(mapped.style);
        replaced |= mapped.result != 0;
    }
    SetRemapResult(replaced);
}

void WPROPBullet::EnumerateFonts(void* context, StyleFontCallback report)
{
    for (int level = 0; report && m_list.GetLevelOn() && level < kLevels; ++level) {
        const WFNT_FontInfo& font = m_list.GetLevelStyle(level).GetFontInfo();
        report(font.typeNum, font.typeStyle, context);
    }
}
