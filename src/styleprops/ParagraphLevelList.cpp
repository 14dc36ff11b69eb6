#include <QmkTxt/ParagraphStyle.h>

#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/LevelStyle.h>

#include <algorithm>

namespace {

constexpr Styles::PropertyKey kKeysOfAFullLevel[] = {
    Paragraph_BulletAngle,
    Paragraph_BulletHShift,
    Paragraph_BulletVShift,
    Paragraph_BulletChar,
    Paragraph_BulletFormat,
    Paragraph_BulletFirstCharIndent,
    Paragraph_BulletFirstCharIndentIncludesBullet,
    Paragraph_BulletHanging,
    Paragraph_BulletFontInfo,
    Paragraph_BulletInheritFont,
    Paragraph_NumberInheritFont,
    Paragraph_BulletNumberStyle,
    Paragraph_BulletFill,
    Paragraph_BulletOutline,
};

/// Calls `visit` with the key of each level setting that is a plain value and affects no cache.
template <typename Visit>
void ForEachPlainLevelKey(Visit visit)
{
    visit(Paragraph_BulletAngle);
    visit(Paragraph_BulletHShift);
    visit(Paragraph_BulletVShift);
    visit(Paragraph_BulletChar);
    visit(Paragraph_BulletFormat);
    visit(Paragraph_BulletFirstCharIndent);
    visit(Paragraph_BulletFirstCharIndentIncludesBullet);
    visit(Paragraph_BulletMultiColor);
    visit(Paragraph_BulletHanging);
}

template <typename Handle>
std::shared_ptr<Handle> CopyOf(const Handle* handle)
{
    return handle ? std::make_shared<Handle>(*handle) : nullptr;
}

WTXT_LevelStyle ReadLevel(const ParagraphStyle& style, int level)
{
    // Read for the legacy style of every new paragraph: the level is found once for all of its plain values.
    const Styles::Style& values = QmkTxt::ResolveLevelStyle(style.GetParagraphStyle(), level);
    const auto value = [&values](const auto& key) -> decltype(auto) { return QmkTxt::GetValue(values, key); };
    WTXT_LevelStyle record;
    record.SetHanging(value(Paragraph_BulletHanging));
    record.SetBulletChar(value(Paragraph_BulletChar));
    record.SetBulletFormat(value(Paragraph_BulletFormat));
    record.SetFontInfo(style.GetBulletFontInfoProp(level));
    record.SetKernAngle(value(Paragraph_BulletAngle));
    record.SetKernHShift(value(Paragraph_BulletHShift));
    record.SetKernVShift(value(Paragraph_BulletVShift));
    record.SetFirstCharIndent(value(Paragraph_BulletFirstCharIndent));
    record.SetFirstCharIndentIncludesBullet(value(Paragraph_BulletFirstCharIndentIncludesBullet));
    record.SetFillHandle(style.GetBulletFill(level));
    record.SetOutlineHandle(style.GetBulletOutline(level));
    record.SetBulletInheritFont(value(Paragraph_BulletInheritFont));
    record.SetNumberInheritFont(value(Paragraph_NumberInheritFont));
    record.SetLevelListStyle(style.GetBulletLevelListStyle(level)->CloneLevelListStyle());
    return record;
}

void WriteLevel(ParagraphStyle& style, int level, const WTXT_LevelStyle& record)
{
    style.SetBulletHanging(level, record.GetHanging() != 0);
    style.SetBulletChar(level, record.GetBulletChar());
    style.SetBulletFormat(level, record.GetBulletFormat());
    style.SetBulletTypeNum(level, record.GetFontInfo().typeNum);
    style.SetBulletTypeSize(level, record.GetFontInfo().typeSize);
    style.SetBulletTypeStyle(level, record.GetFontInfo().typeStyle);
    style.SetBulletAngle(level, record.GetKernInfo().angle);
    style.SetBulletHShift(level, record.GetKernInfo().hShift);
    style.SetBulletVShift(level, record.GetKernInfo().vShift);
    style.SetBulletFirstCharIndent(level, record.GetFirstCharIndent());
    style.SetBulletFirstCharIndentIncludesBullet(level, record.GetFirstCharIndentIncludesBullet());
    style.SetBulletFill(level, CopyOf(record.GetFillHandle()));
    style.SetBulletOutline(level, CopyOf(record.GetOutlineHandle()));
    style.SetBulletLevelListStyle(level, record.GetLevelListStyle());
    style.SetBulletInheritFont(level, record.GetBulletInheritFont());
    style.SetNumberInheritFont(level, record.GetNumberInheritFont());
}

void CopyLevel(ParagraphStyle& style, int level, const ParagraphStyle& source)
{
    ForEachPlainLevelKey([&](const auto& key) { style.SetLevelValue(level, key, source.GetLevelValue(level, key)); });
    style.SetBulletLevelListStyle(level, source.GetBulletLevelListStyle(level));
    style.SetBulletTypeNum(level, source.GetBulletTypeNumProp(level));
    style.SetBulletTypeSize(level, source.GetBulletTypeSizeProp(level));
    style.SetBulletTypeStyle(level, source.GetBulletTypeStyleProp(level));
    style.SetBulletInheritFont(level, source.GetBulletInheritFont(level));
    style.SetNumberInheritFont(level, source.GetNumberInheritFont(level));
    style.CopyBulletFill(level, source);
    style.CopyBulletOutline(level, source);
}

/// Whether two styles read the same for every key: they hold the same, deeply, under the same parents, and sit under
/// owners of the same keys, categories and parents, through which they inherit.
bool ReadAlike(const Styles::Style& a, const Styles::Style& b)
{
    if (!(a == b))
        return false;
    const Styles::Style* x = &a;
    const Styles::Style* y = &b;
    for (; x->GetOwner() && y->GetOwner(); x = x->GetOwner(), y = y->GetOwner()) {
        const Styles::Style& ownerOfX = *x->GetOwner();
        const Styles::Style& ownerOfY = *y->GetOwner();
        if (x->GetKeyInOwner() != y->GetKeyInOwner() || ownerOfX.GetCategory() != ownerOfY.GetCategory() ||
            ownerOfX.GetParent() != ownerOfY.GetParent())
            return false;
    }
    return !x->GetOwner() && !y->GetOwner();
}

/// Whether what each side reads from the level's style, and what it builds from that, are the same.
bool SameLevelValues(const ParagraphStyle& a, const ParagraphStyle& b, int level)
{
    // Each side's level is found once for all of its plain values, which are compared for every new paragraph.
    const Styles::Style& levelOfA = QmkTxt::ResolveLevelStyle(a.GetParagraphStyle(), level);
    const Styles::Style& levelOfB = QmkTxt::ResolveLevelStyle(b.GetParagraphStyle(), level);
    // A new paragraph's levels are mostly copies of its neighbour's, which are told at once. The first level is the
    // paragraph style itself, which holds much else and so is compared value by value.
    if (level > 0 && ReadAlike(levelOfA, levelOfB))
        return true;
    bool same = true;
    ForEachPlainLevelKey([&](const auto& key) {
        same = same && QmkTxt::GetValue(levelOfA, key) == QmkTxt::GetValue(levelOfB, key);
    });
    return same && a.GetBulletTypeNumProp(level) == b.GetBulletTypeNumProp(level) &&
           a.GetBulletTypeSizeProp(level) == b.GetBulletTypeSizeProp(level) &&
           a.GetBulletTypeStyleProp(level) == b.GetBulletTypeStyleProp(level) &&
           a.GetBulletInheritFont(level) == b.GetBulletInheritFont(level) &&
           a.GetNumberInheritFont(level) == b.GetNumberInheritFont(level) &&
           a.GetBulletLevelListStyle(level)->IsEqualTo(*b.GetBulletLevelListStyle(level));
}

bool SameLevel(const ParagraphStyle& a, const ParagraphStyle& b, int level)
{
    // The fill and outline are built apart on each side, so they are compared even where the styles read alike.
    return SameLevelValues(a, b, level) &&
           QmkTxt::BothAbsentOrSame(a.GetBulletFill(level), b.GetBulletFill(level), &WFillHandle::SameContentsAs) &&
           QmkTxt::BothAbsentOrSame(a.GetBulletOutline(level), b.GetBulletOutline(level),
                                    &WOutlineHandle::SharesOutlineWith);
}

} // namespace

WTXT_LevelListStyle ParagraphStyle::GetLevelListStyle() const
{
    WTXT_LevelListStyle record;
    record.SetLevelOn(GetLevelOn());
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        record.GetLevelStyle(level) = ReadLevel(*this, level);
    return record;
}

void ParagraphStyle::SetLevelListStyle(const WTXT_LevelListStyle& record)
{
    // The record may have borrowed any of our own handles, for any level: they must outlive the last one written.
    std::array<LevelState, QmkTxt::kListLevelCount> borrowed;
    for (size_t level = 0; level < borrowed.size(); ++level) {
        borrowed[level].fill = m_levels[level].fill;
        borrowed[level].outline = m_levels[level].outline;
    }

    SetLevelOn(record.GetLevelOn() != 0);
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        WriteLevel(*this, level, record.GetLevelStyle(level));
}

void ParagraphStyle::ClearLevelListStyle()
{
    SetLevelListStyle(WTXT_LevelListStyle());
}

void ParagraphStyle::SetLevelListStyleToDefaults()
{
    WTXT_LevelListStyle defaults;
    defaults.SetToDefaults(true);
    SetLevelListStyle(defaults);
}

void ParagraphStyle::CopyLevelListStyleFrom(const ParagraphStyle& other)
{
    SetLevelOn(other.GetLevelOn());
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        CopyLevel(*this, level, other);
}

bool ParagraphStyle::IsLevelListStyleEqual(const ParagraphStyle& other) const
{
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level) {
        if (!SameLevel(*this, other, level))
            return false;
    }
    return true;
}

bool ParagraphStyle::DoesOverrideLevelListStyleProperty(int level, const Styles::PropertyKey& key) const
{
    if (level == 0)
        return GetParagraphStyle().DoesOverrideProperty(key);
    const Styles::Style* levels = GetParagraphStyle().GetSubstyle(Paragraph_LevelListStyle);
    return levels && Styles::DoesOverrideSubstyleProperty(*levels, GetLevelListLevelPropKey(level), key);
}

bool ParagraphStyle::DoesOverrideLevelListStyle() const
{
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level) {
        const auto held = [&](Styles::PropertyKey key) { return DoesOverrideLevelListStyleProperty(level, key); };
        if (!std::ranges::all_of(kKeysOfAFullLevel, held))
            return false;
    }
    return true;
}
