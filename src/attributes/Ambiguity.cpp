// Finding out which attributes are the same over a whole range, and which are mixed.

#include <QmkTxt/Attributes.h>

#include "attributes/ParagraphGroups.h"
#include "attributes/SameValues.h"

#include <BvnInternationalization/Locale.h>
#include <QmkTxt/FarEastRules.h>
#include <Styles/StyleManager.h>

#include <algorithm>

using namespace QmkTxt;

namespace {

// Follows the path one key at a time, letting each step find an inherited substyle as well as an
// own one. An empty path gives the styleset itself. The answer is null as soon as a step finds no
// substyle, and callers must expect that.
const Styles::Style* FindStyleAt(const Styles::Style& styleset, const PropertyPath& path)
{
    const Styles::Style* style = &styleset;
    for (const Styles::PropertyKey key : path) {
        style = style->GetSubstyle(key, /*inherited=*/true);
        if (!style)
            break;
    }
    return style;
}

/// Collects the paths at which two styles differ. A style that does not hold a property stands for its default.
class DifferenceFinder
{
public:
    DifferenceFinder(PropertyPath start, std::set<PropertyPath>& differences)
        : m_path(std::move(start)), m_differences(differences)
    {}

    // Recurses together with CompareProperty, one level of substyles at a time. The same pointer
    // on both sides, two nulls included, means no difference. When only one side is null there is
    // nothing to descend into, so the path reached so far is recorded as mixed as a whole.
    void Compare(const Styles::Style* a, const Styles::Style* b)
    {
        if (a == b)
            return;
        if (!a || !b) {
            m_differences.insert(m_path);
            return;
        }
        // Styles hold few of the registered properties, and those that neither holds are equal.
        for (const Styles::Style::Property& property : a->GetOwnProperties())
            CompareProperty(*a, *b, property.key);
        // The first loop has already compared all that `a` holds, so this one takes just the
        // properties that `b` alone holds. Without it, a value set only in `b` would go unnoticed.
        for (const Styles::Style::Property& property : b->GetOwnProperties()) {
            if (!a->DoesOverrideProperty(property.key))
                CompareProperty(*a, *b, property.key);
        }
    }

private:
    // A key that the category of `a` has no registration for is skipped. As a missing value is
    // replaced by the registered default, a property set explicitly to its default in one style
    // equals one that the other style does not hold.
    void CompareProperty(const Styles::Style& a, const Styles::Style& b, Styles::PropertyKey key)
    {
        const Styles::BaseStyleProperty* registered = a.GetCategory()->GetStyleProperty(key);
        if (!registered)
            return;
        const auto valueIn = [&](const Styles::Style& style) -> const BvnUtils::Any& {
            const BvnUtils::Any* own = style.FindOwnProperty(key);
            return own ? *own : registered->GetDefaultValue();
        };

        // The whole recursion shares this one path, so each push needs its pop, and the early
        // return has to stay above the push. With a start path {P}, a substyle Q and a differing
        // value R in it, the path inserted is {P, Q, R}.
        m_path.push_back(key);
        if (registered->IsSubstyle())
            Compare(Styles::AsSubstyle(valueIn(a)), Styles::AsSubstyle(valueIn(b)));
        else if (valueIn(a) != valueIn(b))
            m_differences.insert(m_path);
        m_path.pop_back();
    }

    PropertyPath m_path;
    // The caller's set, which has to outlive the finder. Paths are only added, and one found twice
    // is kept once.
    std::set<PropertyPath>& m_differences;
};

// A use flag survives only when both records use the value and the values are equal. Since the
// flag's old state is part of the test, a flag once cleared stays cleared as further records are
// merged: fills A, B, A end as mixed, although the last equals the first. The value itself is left
// in place and means nothing without its flag.
void KeepCommonPaint(TXT_Attributes& all, const TXT_Attributes& next)
{
    all.SetUseCharFill(all.UseCharFill() && next.UseCharFill() && all.GetCharFill() == next.GetCharFill());
    all.SetUseCharOutline(all.UseCharOutline() && next.UseCharOutline() &&
                          all.GetCharOutline() == next.GetCharOutline());
    all.SetUseCharBackFill(all.UseCharBackFill() && next.UseCharBackFill() &&
                           all.GetCharBackFill() == next.GetCharBackFill());
}

// Unlike the paints, a style that is not shared is also reset to null, so no stale style stays
// behind the cleared flag. A record that did not use an applied style to begin with is left
// untouched.
void KeepCommonAppliedStyle(TXT_Attributes& all, const TXT_Attributes& next)
{
    const bool same =
        next.UseAppliedCharacterStyle() && all.GetAppliedCharacterStyle() == next.GetAppliedCharacterStyle();
    if (all.UseAppliedCharacterStyle() && !same) {
        all.SetUseAppliedCharacterStyle(false);
        all.SetAppliedCharacterStyle(nullptr);
    }
}

// Each pair of language category and font property is judged by itself, so a type size that
// differs in one category leaves the other properties there, and the size in other categories, in
// use.
void KeepCommonFonts(TXT_Attributes& all, const TXT_Attributes& next)
{
    for (const CGlbLang lang : CharacterStyle::Languages) {
        for (const FontProperty property : kFontProperties) {
            const bool common = all.UseFontProperty(lang, property) && next.UseFontProperty(lang, property) &&
                                SameFontProperty(all, next, lang, property);
            all.SetUseFontProperty(lang, property, common);
        }
    }
}

void KeepCommonPlacement(TXT_Attributes& all, const TXT_Attributes& next)
{
    all.SetUseCharAngle(all.UseCharAngle() && next.UseCharAngle() && all.GetCharAngle() == next.GetCharAngle());
    all.SetUseCharHShift(all.UseCharHShift() && next.UseCharHShift() && all.GetCharHShift() == next.GetCharHShift());
    all.SetUseCharVShift(all.UseCharVShift() && next.UseCharVShift() && all.GetCharVShift() == next.GetCharVShift());
    // The two kern settings are reset only once neither shift is in use any more. While one shift
    // is still common they keep the values of `all`.
    if (!all.UseCharHShift() && !all.UseCharVShift()) {
        all.SetAddKern(false);
        all.SetKernIsAbsolute(false);
    }
    all.SetUseRangeKern(all.UseRangeKern() && next.UseRangeKern() && all.GetRangeKern() == next.GetRangeKern());
}

/// The drop cap's switch has a use flag of its own.
bool SameDropCapShape(const ParagraphStyle& a, const ParagraphStyle& b)
{
    return a.GetHangingIndent() == b.GetHangingIndent() && a.GetLinesToDrop() == b.GetLinesToDrop() &&
           a.GetDropCapSpacingFromText() == b.GetDropCapSpacingFromText();
}

void KeepCommonParagraph(TXT_Attributes& all, const TXT_Attributes& next)
{
    // `same` is a callable so that the comparison runs only when both records use the value. A
    // flag that is off in `all` is never turned on here.
    const auto keepIf = [&](ParagraphUse use, auto same) {
        if (all.GetParagraphUseFlags().Has(use))
            all.SetParagraphUseFlags(use, next.GetParagraphUseFlags().Has(use) && same());
    };
    const auto keepIfEqual = [&](const ParagraphValue& value) {
        keepIf(value.use, [&] {
            return all.GetParagraphStyle().GetProperty(value.key) == next.GetParagraphStyle().GetProperty(value.key);
        });
    };

    std::ranges::for_each(kLayoutValues, keepIfEqual);
    // The same number under two spacing methods is not the same spacing, so a differing method
    // drops all the vertical spacing uses, even where the loop above found equal values.
    if (all.GetSpacingMethod() != next.GetSpacingMethod())
        all.SetParagraphUseFlags(kVerticalSpacingUses, false);

    keepIfEqual({ParagraphUse::LevelOn, Paragraph_LevelOn});
    keepIfEqual({ParagraphUse::DropCapOn, Paragraph_DropCap_DropCapOn});
    // Outside a right-to-left window the direction is not compared, and its flag stays as it was
    // in `all`.
    if (BavIsRTLWindow())
        keepIfEqual(kDirectionValue);

    keepIf(ParagraphUse::LevelListStyle, [&] { return all.IsLevelListStyleEqual(next); });
    keepIf(ParagraphUse::Hyphenation, [&] { return all.GetHyphenate() == next.GetHyphenate(); });
    keepIf(ParagraphUse::DropCap, [&] { return SameDropCapShape(all, next); });
    keepIf(ParagraphUse::Underlines, [&] { return all.IsUnderlinesEqual(next); });
}

void KeepCommonFrame(TXT_Attributes& all, const TXT_Attributes& next)
{
    // This one takes a finished result and only ever clears, so the flag of `all` needs no test:
    // clearing a flag that is already off changes nothing.
    const auto keepIf = [&](FrameUse use, bool same) {
        if (!same || !next.GetFrameUseFlags().Has(use))
            all.SetFrameUseFlags(use, false);
    };
    keepIf(FrameUse::Columns, all.IsColumnsEqual(next));
    keepIf(FrameUse::ColumnCount, all.IsColumnCountEqual(next));
    keepIf(FrameUse::VJustify, all.GetVJustify() == next.GetVJustify());
    keepIf(FrameUse::BaselineGridSpacing, all.GetBaselineGridSpacing() == next.GetBaselineGridSpacing());
    keepIf(FrameUse::FrameMargin, all.GetFrameMargin() == next.GetFrameMargin());
    keepIf(FrameUse::HotelText, all.GetHotelText() == next.GetHotelText());
    keepIf(FrameUse::FEVerticalText, all.GetFEVerticalText() == next.GetFEVerticalText());
}

// Compares the contents and not the addresses. Two nulls do not count as the same, so a record
// that claims to use the rules without having any loses its use flag in the merge.
bool SameRules(const TXT_FarEastRules* a, const TXT_FarEastRules* b)
{
    return a && b && *a == *b;
}

void KeepCommonTextOptions(TXT_Attributes& all, const TXT_Attributes& next)
{
    all.SetUseRenderNonPrintingChars(all.UseRenderNonPrintingChars() && next.UseRenderNonPrintingChars() &&
                                     all.GetRenderNonPrintingChars() == next.GetRenderNonPrintingChars());
    all.SetUseFormatter(all.UseFormatter() && next.UseFormatter() && all.GetFormatterID() == next.GetFormatterID());
    all.SetUseFEProhibitedRules(all.UseFEProhibitedRules() && next.UseFEProhibitedRules() &&
                                SameRules(all.GetFEProhibitedRules(), next.GetFEProhibitedRules()));
    // One flag covers both the anti-aliasing and the resolution, so a difference in either drops
    // the pair.
    all.SetUseRasterOverRide(all.UseRasterOverRide() && next.UseRasterOverRide() &&
                             all.GetRasterOvrRdStreamAntiAlias() == next.GetRasterOvrRdStreamAntiAlias() &&
                             all.GetRasterOvrRdDPI() == next.GetRasterOvrRdDPI());
}

} // namespace

void TXT_Attributes::SetForceAmbiguous(PropertyPath path)
{
    m_forceAmbiguous.insert(std::move(path));
}

// Adds to this record's mixed paths those of `other` at or below `path`, then each path there at
// which the two stylesets differ. The first part is needed because `other` may itself stand for
// several merged records: its value can equal this one's while the text behind it is mixed.
void TXT_Attributes::ExpandAmbiguity(const TXT_Attributes& other, PropertyPath path)
{
    for (const PropertyPath& mixed : other.m_forceAmbiguous) {
        // True when `path` is a prefix of `mixed`, as the comparison then runs out of `path`
        // first. {A} accepts {A} and {A, B}, while {A, B} does not accept {A}. An empty path
        // accepts all.
        const bool isBelowPath = std::ranges::mismatch(path, mixed).in1 == path.end();
        if (isBelowPath)
            m_forceAmbiguous.insert(mixed);
    }
    const Styles::Style* own = FindStyleAt(m_styleset, path);
    const Styles::Style* others = FindStyleAt(other.m_styleset, path);
    // The path is moved away here, so both lookups above have to come first.
    DifferenceFinder(std::move(path), m_forceAmbiguous).Compare(own, others);
}

void TXT_Attributes::ExpandAmbiguity(const TXT_Attributes& other, Styles::PropertyKey key)
{
    // The empty key stands for the whole styleset, which an empty path expresses.
    ExpandAmbiguity(other, key == Styles::PropertyKey::Empty ? PropertyPath() : Styles::MakePath(key));
}

// Folds one more record into this one, which ends up using only what both have in common. It can
// be called again for each further record of a range, because flags are only cleared and mixed
// paths only added. The stylesets are compared first, before the steps below begin to change this
// record.
void TXT_Attributes::MergeTXTAttribsForAmbiguousState(const TXT_Attributes& other)
{
    ExpandAmbiguity(other, PropertyPath());

    KeepCommonPaint(*this, other);
    ClearDifferingOpenTypeFeatures(other, /*clearMissing=*/true);
    KeepCommonAppliedStyle(*this, other);
    KeepCommonFonts(*this, other);
    KeepCommonPlacement(*this, other);
    KeepCommonParagraph(*this, other);
    KeepCommonFrame(*this, other);
    KeepCommonTextOptions(*this, other);
    SetUseLangID(UseLangID() && other.UseLangID() && GetGlbLang() == other.GetGlbLang());
}
