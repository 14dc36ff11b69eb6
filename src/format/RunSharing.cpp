// Whether two neighbouring characters may be shaped, or drawn, together.

#include "chars/CharacterArray.h"
#include "format/Formatter.h"
#include "styleprops/StyleOperations.h"

#include <QmkFnt/FontManager.h>
#include <QmkTxt/Attributes.h>

namespace QmkTxt {

namespace {

using Styles::OpenType::FeatureKey;

constexpr LookMode kShown = LookMode::Shown;

struct StyledChar
{
    const CHARACTER& character;
    FONTSTYLE style;
};

/// Tells an effect that a feature of the font draws from one that is made by scaling, which takes a run of its own.
/// Its answers are empty when the font of the model cannot be made.
class FeatureProbe
{
public:
    FeatureProbe(const WFormatter& formatter, const StyledChar& model)
        : m_formatter(formatter),
          m_font({.typeNum = model.character.GetTypeNum(kShown),
                  .style = model.style,
                  .size = model.character.GetTypeSize(kShown)})
    {}

    std::optional<bool> Draws(const CHARACTER& character, FeatureKey feature) const
    {
        const std::optional<bool> offered = m_formatter.IsOpenTypeFeatureAvailable(
            m_font, character.GetGlbLang(), MakeOpenTypeTag(feature.GetText()));
        return offered ? std::optional(*offered && character.GetIntProperty(feature) != 0) : std::nullopt;
    }

    std::optional<bool> ScalesForScript(const StyledChar& c) const
    {
        const FeatureKey feature =
            c.style.script == SCRIPT::Superscript ? Styles::OpenType::sups : Styles::OpenType::subs;
        const std::optional<bool> drawn = Draws(c.character, feature);
        return drawn ? std::optional(c.style.script != SCRIPT::None && !*drawn) : std::nullopt;
    }

    std::optional<bool> FakesEffect(const StyledChar& c) const
    {
        const std::optional<bool> drawn = Draws(c.character, Styles::OpenType::smcp);
        return drawn ? std::optional(c.style.effect != EFFECT::None && (c.style.effect != EFFECT::SmallCaps || !*drawn))
                     : std::nullopt;
    }

private:
    const WFormatter& m_formatter;
    const FontRequest m_font;
};

/// Whether two characters that are changed alike, by scaling or by a feature, may share a run. Without a font to ask
/// they may.
bool ChangedAlike(std::optional<bool> a, std::optional<bool> b, bool sameChange)
{
    if (!a || !b)
        return true;
    return sameChange ? *a == *b : !*a && !*b;
}

bool SameFaceAndSize(const CHARACTER& a, const CHARACTER& b)
{
    return a.GetTypeSize(kShown) == b.GetTypeSize(kShown) && NVKGetCharsetIndependentUniqueID(a.GetTypeNum(kShown)) ==
                                                                 NVKGetCharsetIndependentUniqueID(b.GetTypeNum(kShown));
}

// Entry 0 has no flags of its own, and the entries that are derived from it take the paragraph's.
bool SetsAxes(const CHARACTER& character)
{
    if (character.GetStyleIndex() == CHARACTERARRAY::kBaseEntry)
        return character.GetParagraphAttributes().UseVariableAxesProperties(character.GetGlbLang());
    return character.GetOwnEntry().UseVariableAxesPropertiesForOwnLang();
}

bool SameAxes(const CHARACTER& a, const CHARACTER& b)
{
    return SetsAxes(a) == SetsAxes(b) && a.GetVariableAxes(kShown) == b.GetVariableAxes(kShown);
}

bool SameStyleAndDirection(const CHARACTER& a, const CHARACTER& b)
{
    return a.HasSameStyle(b) && (a.IsRTL() == b.IsRTL() || !a.GetContainer()->IsRTLEnabled());
}

bool ScriptsCanShare(const WFormatter& formatter, const StyledChar& a, const StyledChar& b)
{
    const bool sameScript = a.style.script == b.style.script;
    if (sameScript && (a.style.script == SCRIPT::None || a.character.HasSameStyle(b.character)))
        return true;

    const FeatureProbe probe(formatter, a);
    return ChangedAlike(probe.ScalesForScript(a), probe.ScalesForScript(b), sameScript);
}

bool IsAffectedByEffect(const StyledChar& c)
{
    return c.style.effect != EFFECT::None && c.character.HasCase() && !c.character.IsUpperCase();
}

bool CaseEffectsCanShare(const WFormatter& formatter, const StyledChar& a, const StyledChar& b)
{
    const bool alike = a.style.effect == b.style.effect && IsAffectedByEffect(a) == IsAffectedByEffect(b);
    if (alike && (a.style.effect != EFFECT::SmallCaps || a.character.HasSameStyle(b.character)))
        return true;

    const FeatureProbe probe(formatter, a);
    return ChangedAlike(probe.FakesEffect(a), probe.FakesEffect(b), alike);
}

bool SameEffectsForRun(const WFormatter& formatter, const StyledChar& a, const CHARACTER& second)
{
    const bool sameEntry = a.character.HasSameStyle(second);
    if (!sameEntry && !TXTUTL_IsSameFontIgnoringCharset(a.character.GetOwnEntry(), second.GetOwnEntry()) &&
        !SameFaceAndSize(a.character, second))
        return false;

    const StyledChar b{second, sameEntry ? a.style : second.GetFontStyle(kShown)};
    return ScriptsCanShare(formatter, a, b) && CaseEffectsCanShare(formatter, a, b);
}

/// Nothing while the shared attributes have a say in it.
std::optional<FONTSTYLE> OwnFontStyle(const CHARACTER& character)
{
    FONTSTYLE style;
    return character.BuildFontStyle(style, kShown) ? std::nullopt : std::optional(style);
}

bool StandsAlone(const CHARACTER& character)
{
    return character.IsEmbeddedGraphic() || character.GetGlbChar().IsGlyphIndex();
}

bool DrawnAlike(const StyledChar& a, const CHARACTER& b)
{
    const CHARACTER& first = a.character;
    // On a path every character has an angle of its own, so this settles most cases, and cheaply.
    if (first.GetCharAngle(ShiftPart::Total, kShown) != b.GetCharAngle(ShiftPart::Total, kShown))
        return false;
    const std::optional<FONTSTYLE> style = OwnFontStyle(b);
    return style && style->underline == a.style.underline && style->overline == a.style.overline &&
           style->strikeOut == a.style.strikeOut && SameText(first.GetAnchor(kShown), b.GetAnchor(kShown)) &&
           SameText(first.GetHotLink(kShown), b.GetHotLink(kShown)) && first.HasSameFillAndOutline(b) &&
           SameAxes(first, b);
}

} // namespace

bool WFormatter::SameFontForRun(std::optional<FONTSTYLE> style, const CHARACTER& first, const CHARACTER& second) const
{
    if (first.Kind() != second.Kind())
        return false;
    const bool sameStyle = SameStyleAndDirection(first, second);
    // Nearly every pair of a text ends here.
    if (sameStyle && (style ? style->effect : first.GetEffect(kShown)) == EFFECT::None)
        return true;

    const StyledChar styled{first, style ? *style : first.GetFontStyle(kShown)};
    if (!SameEffectsForRun(*this, styled, second))
        return false;
    if (sameStyle)
        return true;

    const std::optional<FONTSTYLE> secondStyle = OwnFontStyle(second);
    return secondStyle && secondStyle->weight == styled.style.weight && first.GetGlbLang() == second.GetGlbLang() &&
           SameFaceAndSize(first, second) && SameAxes(first, second);
}

bool WFormatter::SameRunAttributes(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                   const CHARACTER& second) const
{
    if (first.GetGlyphCluster() && first.GetGlyphCluster() == second.GetGlyphCluster())
        return true;
    if (StandsAlone(first) || StandsAlone(second) || !CanShareRun(style, first, second))
        return false;
    // On a path even the characters of one entry have angles of their own.
    return (SameStyleAndDirection(first, second) && !first.GetContainer()->HasFittedKernInfo()) ||
           DrawnAlike({first, style ? *style : first.GetFontStyle(kShown)}, second);
}

bool WFormatter::CanShareRunWithFeatures(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                         const CHARACTER& second) const
{
    return SameRunAttributes(style, first, second) &&
           (first.HasSameStyle(second) || first.GetOpenTypeFeatureRecords() == second.GetOpenTypeFeatureRecords());
}

} // namespace QmkTxt
