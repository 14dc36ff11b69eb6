/*
 * Keeps the parts of a decoration in step: the substyle that describes the paint, the handle built
 * from it, and the usage flags. The public methods forward to kFill, kOutline and kBackFill, whose
 * template methods work on the style passed as owner. Paint comes in as a handle, which is written
 * to the substyle, or as a style, from which the handle is built. Copying either takes the
 * source's decoration whole or lays its overrides over a base.
 */
#include <QmkTxt/CharacterStyle.h>

#include "styleprops/CharacterStyleDetail.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnFOM/PaintStyles.h>

using QmkTxt::BothAbsentOrSame;

// With constinit the entry must be initialised at compile time, so code that runs during static
// initialisation can use it without regard to order.
constinit const CharacterStyle::Decoration<WFillHandle> CharacterStyle::kFill{
    Character_Fill, Use::Fill, Use::PartialFill, &CharacterStyle::m_fill};
constinit const CharacterStyle::Decoration<WOutlineHandle> CharacterStyle::kOutline{
    Character_Outline, Use::Outline, Use::PartialOutline, &CharacterStyle::m_outline};
// Differs from kFill only in its key, flags and member, so the same template instance serves both.
constinit const CharacterStyle::Decoration<WFillHandle> CharacterStyle::kBackFill{
    Character_BackFill, Use::BackFill, Use::PartialBackFill, &CharacterStyle::m_backFill};

template <typename Handle>
void CharacterStyle::Decoration<Handle>::Set(CharacterStyle& owner, std::shared_ptr<Handle> paint,
                                             const BvnFOM::FOMStyleSheet* sheet) const
{
    // A null paint leaves the substyle untouched; only the handle is dropped and the usage flag
    // follows it.
    if (paint) {
        if constexpr (std::is_same_v<Handle, WFillHandle>)
            ApplyFillToSubstyle(owner.GetCharacterStyle(), key, paint.get(), sheet);
        else
            ApplyOutlineToSubstyle(owner.GetCharacterStyle(), key, paint.get());
    }
    // The move comes last, because paint is empty afterwards and the substyle had to be written
    // from it.
    owner.*handle = std::move(paint);
    UseIfPresent(owner);
}

template <typename Handle>
void CharacterStyle::Decoration<Handle>::Set(CharacterStyle& owner, const Styles::Style& paint,
                                             const BvnFOM::FOMStyleSheet* sheet) const
{
    SetStyleLinkProperty(owner.GetCharacterStyle(), key, &paint);
    // Builds from the link stored just above, so the two steps cannot be swapped. Force is on
    // because the paint has changed.
    Rebuild(owner, sheet, true);
    UseIfPresent(owner);
}

template <typename Handle>
void CharacterStyle::Decoration<Handle>::Copy(CharacterStyle& owner, const CharacterStyle& source, bool partial,
                                              const CharacterStyle* base, const BvnFOM::FOMStyleSheet* sheet) const
{
    if (partial) {
        Overlay(owner, source, base, sheet);
    } else {
        owner.GetCharacterStyle().CopySubstyleProperties(source.GetCharacterStyle(), key);
        // The handle is shared with the source, not cloned. Whoever alters it in place must detach
        // it first, as SetOverprint does.
        owner.*handle = source.*handle;
    }
    UseIfPresent(owner);
}

template <typename Handle>
void CharacterStyle::Decoration<Handle>::Overlay(CharacterStyle& owner, const CharacterStyle& source,
                                                 const CharacterStyle* base, const BvnFOM::FOMStyleSheet* sheet) const
{
    Styles::Style& style = owner.GetCharacterStyle();
    // Only a decoration that is not fully in use needs a ground. One in use already has its own
    // paint to lay the changes on, and base is then ignored.
    if (!owner.m_uses.Has(use)) {
        owner.m_uses.Set(partialUse);
        // The flattened style is a temporary that lasts until the end of this statement.
        if (const Styles::Style* ground = base ? base->GetCharacterStyle().GetSubstyle(key, true) : nullptr)
            SetStyleLinkProperty(style, key, ground->CreateFlattenedStyle().get());
    }

    const Styles::Style* changes = source.GetCharacterStyle().GetSubstyle(key);
    if (!changes)
        return;
    // Only the properties that the source overrides are written. If the ground sets A and B and
    // the source overrides B, the result has A from the ground and B from the source.
    if (Styles::Style* own = style.GetSubstyle(key))
        own->SetProperties(*changes, Styles::MakePaths(Styles::GetOverriddenProperties(*changes)));
    else
        style.SetSubstyle(key, *changes);
    // Without a sheet the handle stays as it was, although the substyle has changed.
    if (sheet)
        Rebuild(owner, sheet, true);
}

template <typename Handle>
bool CharacterStyle::Decoration<Handle>::GetOverprint(const CharacterStyle& owner,
                                                      Styles::PropertyKey overprintKey) const
{
    const Styles::Style* own = owner.GetCharacterStyle().GetSubstyle(key);
    // Answers from the substyle, not from the handle, and gives false if the style has no substyle
    // for the decoration.
    return own && own->GetProperty(overprintKey).Get<bool>();
}

template <typename Handle>
void CharacterStyle::Decoration<Handle>::SetOverprint(CharacterStyle& owner, Styles::PropertyKey overprintKey,
                                                      bool overprint) const
{
    Styles::Style* own = owner.GetCharacterStyle().GetSubstyle(key);
    // No substyle is created here, so the call does nothing for a decoration that the style does
    // not hold.
    if (!own)
        return;
    own->SetProperty(overprintKey, overprint);

    std::shared_ptr<Handle>& paint = owner.*handle;
    if (!paint)
        return;
    // Copies share the handle but not the substyle, and must go on drawing what theirs says.
    if (paint.use_count() > 1)
        paint = std::make_shared<Handle>(*paint);
    // The flag is set on the handle directly, which keeps it in line with the substyle without a
    // rebuild; no sheet is at hand here for one.
    paint->SetOverprintFlag(overprint);
}

void CharacterStyle::SetCharFill(std::shared_ptr<WFillHandle> fill, const BvnFOM::FOMStyleSheet* sheet)
{
    kFill.Set(*this, std::move(fill), sheet);
}

void CharacterStyle::SetCharFill(const Styles::Style& fill, const BvnFOM::FOMStyleSheet* sheet)
{
    kFill.Set(*this, fill, sheet);
}

void CharacterStyle::CopyCharFill(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                                  const BvnFOM::FOMStyleSheet* sheet)
{
    kFill.Copy(*this, source, partial, base, sheet);
}

void CharacterStyle::SetCharOutline(std::shared_ptr<WOutlineHandle> outline)
{
    // The outline branch of Set does not use the sheet, so null is enough.
    kOutline.Set(*this, std::move(outline), nullptr);
}

void CharacterStyle::SetCharOutline(const Styles::Style& outline, const BvnFOM::FOMStyleSheet* sheet)
{
    kOutline.Set(*this, outline, sheet);
}

void CharacterStyle::CopyCharOutline(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                                     const BvnFOM::FOMStyleSheet* sheet)
{
    kOutline.Copy(*this, source, partial, base, sheet);
}

void CharacterStyle::SetCharBackFill(std::shared_ptr<WFillHandle> fill, const BvnFOM::FOMStyleSheet* sheet)
{
    kBackFill.Set(*this, std::move(fill), sheet);
}

void CharacterStyle::SetCharBackFill(const Styles::Style& fill, const BvnFOM::FOMStyleSheet* sheet)
{
    kBackFill.Set(*this, fill, sheet);
}

void CharacterStyle::CopyCharBackFill(const CharacterStyle& source, bool partial, const CharacterStyle* base,
                                      const BvnFOM::FOMStyleSheet* sheet)
{
    kBackFill.Copy(*this, source, partial, base, sheet);
}

bool CharacterStyle::GetCharFillOverprint() const
{
    return kFill.GetOverprint(*this, FillStyleProperty::Fill_Overprint);
}

void CharacterStyle::SetCharFillOverprint(bool overprint)
{
    kFill.SetOverprint(*this, FillStyleProperty::Fill_Overprint, overprint);
}

bool CharacterStyle::GetCharOutlineOverprint() const
{
    return kOutline.GetOverprint(*this, Outline_Overprint);
}

void CharacterStyle::SetCharOutlineOverprint(bool overprint)
{
    kOutline.SetOverprint(*this, Outline_Overprint, overprint);
}

bool CharacterStyle::HasSameCharFill(const CharacterStyle& other) const
{
    // Fills must agree in handle and in substyle, while the outline and background comparisons
    // look at the handles alone.
    return BothAbsentOrSame(GetCharFill(), other.GetCharFill(), &WFillHandle::SameContentsAs) &&
           BothAbsentOrSame(GetCharacterStyle().GetSubstyle(Character_Fill),
                            other.GetCharacterStyle().GetSubstyle(Character_Fill), std::equal_to<>());
}

bool CharacterStyle::HasSameCharOutline(const CharacterStyle& other) const
{
    return BothAbsentOrSame(GetCharOutline(), other.GetCharOutline(), &WOutlineHandle::SharesOutlineWith);
}

bool CharacterStyle::HasSameCharBackFill(const CharacterStyle& other) const
{
    return BothAbsentOrSame(GetCharBackFill(), other.GetCharBackFill(), &WFillHandle::SameContentsAs);
}

// With all on, each decoration is rebuilt whatever its flag says, and the flags are then taken
// from the handles. With all off, the flags choose what is rebuilt and do not change. The force
// argument reaches only the background; fill and outline are always forced.
void CharacterStyle::BuildCharacterFillAndOutlinesFromStyle(const BvnFOM::FOMStyleSheet* sheet, bool all,
                                                            bool forceBackFill)
{
    if (all || UseCharFill())
        kFill.Rebuild(*this, sheet, true);
    if (all || UseCharOutline())
        kOutline.Rebuild(*this, sheet, true);
    if (all || UseCharBackFill())
        kBackFill.Rebuild(*this, sheet, forceBackFill);
    if (all)
        UseDecorationsThatHaveHandles();
}

// Call this after the handles have their final values. Partial flags are not touched.
void CharacterStyle::UseDecorationsThatHaveHandles()
{
    kFill.UseIfPresent(*this);
    kOutline.UseIfPresent(*this);
    kBackFill.UseIfPresent(*this);
}
