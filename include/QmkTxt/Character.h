#pragma once

#include <BvnCharacter/Character.h>
#include <BvnCharacter/GlbLang.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Export.h>

#include <cstdint>
#include <optional>

class WFillHandle;
class WOutlineHandle;
namespace Styles {
class Style;
}

/// Whether a query heeds the attributes that the text tool lays over a whole text while it edits it.
enum class LookMode
{
    Stored = 0, ///< What the document holds.
    Shown = 1,  ///< What is drawn: those attributes answer first.
};

/// What a character's shift or angle is made up of.
enum class ShiftPart
{
    Total = 0,
    Style = 1,  ///< What its attributes say.
    Fitted = 2, ///< What the path adds that its text is fitted to.
};

namespace QmkTxt {

class IParagraph;

/// One character of a paragraph. It belongs to its text, and it and all it hands out last until the text is changed.
///
/// A value comes from the character's own formatting or, where that leaves it open, from its paragraph. Lengths are in
/// 254000ths of an inch. A style value of the wrong type throws std::bad_cast.
class QMKTXT_API ICharacter : public IBvnCharacter
{
public:
    /// The language for whose category a font property is asked; none means the character's own.
    using ForLanguage = std::optional<CGlbLang>;

    virtual const IParagraph& GetParagraph() const = 0;

    virtual bool IsBullet() const = 0;
    virtual bool IsDropCap() const = 0;
    /// Inserted as a symbol: it shows its font's glyph even where its code is that of a space or an optional hyphen.
    virtual bool IsKind3() const = 0;
    virtual bool IsFieldMarker() const = 0;
    virtual bool IsFieldMember() const = 0;
    virtual bool IsEmbeddedGraphic() const = 0;
    virtual bool IsRTL() const = 0;
    /// A space or a control character that is no bullet, symbol or graphic, and no part of a field.
    virtual bool IsBreakingSpace() const = 0;
    /// An upper-case letter, or anything under the all-capitals effect. Without an effect the shown one counts.
    virtual bool IsShownAsCapital(std::optional<EFFECT> effect = {}) const = 0;
    /// Lies in the range that an operation of the text is working on.
    virtual bool IsMarked() const = 0;
    virtual bool IsNodeSelected() const = 0;

    /// The named styles; null for none.
    virtual Styles::Style* GetAppliedStyleset(LookMode mode) const = 0;
    virtual Styles::Style* GetAppliedCharacterStyle(LookMode mode) const = 0;
    /// The styleset of the character's own formatting, or the paragraph's when it has none.
    virtual const Styles::Style& GetStyleset() const = 0;
    /// The former in any case.
    virtual const Styles::Style& GetEntryStyleset() const = 0;

    /// Null for none.
    virtual WFillHandle* GetFill(LookMode mode) const = 0;
    virtual WOutlineHandle* GetOutline(LookMode mode) const = 0;
    virtual WFillHandle* GetBackFill(LookMode mode) const = 0;
    virtual const char16_t* GetAnchor(LookMode mode) const = 0;
    virtual const char16_t* GetHotLink(LookMode mode) const = 0;

    // Of the font properties, a bullet is shown with the editing size alone.
    virtual int GetTypeNum(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual int32_t GetTypeSize(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual uint32_t GetWeight(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual bool GetItalic(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual UNDERLINE GetUnderline(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual OVERLINE GetOverline(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual STRIKEOUT GetStrikeOut(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual SCRIPT GetScript(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual EFFECT GetEffect(LookMode mode, ForLanguage lang = {}) const = 0;
    virtual FONTSTYLE GetFontStyle(LookMode mode, ForLanguage lang = {}) const = 0;
    /// That of the font; 0 when the font is unknown.
    virtual uint32_t GetCodePage(LookMode mode) const = 0;

    virtual CGlbLang GetGlbLang() const = 0;

    /// In percent of a space.
    virtual int32_t GetKernPercent() const = 0;
    /// In percent of the type size.
    virtual int32_t GetCharHShift(ShiftPart part, LookMode mode) const = 0;
    virtual int32_t GetCharVShift(ShiftPart part, LookMode mode) const = 0;
    /// In millionths of a degree.
    virtual int32_t GetCharAngle(ShiftPart part, LookMode mode) const = 0;

    // The font as it was last measured.
    virtual int32_t GetFontMetric0() const = 0; ///< The ascent.
    virtual int32_t GetFontMetric1() const = 0; ///< The descent.
    virtual int32_t GetFontMetric2() const = 0; ///< The width of a hyphen.
    virtual int32_t GetFontMetric3() const = 0; ///< The width of a space.
    virtual int32_t GetFontMetric4() const = 0; ///< The width of the tab leader.

    // Case, by the rules of the character's language.
    virtual bool IsUpperCase() const = 0;
    virtual bool HasCase() const = 0;
    virtual CGlbChar GetUpperCase() const = 0;
    virtual CGlbChar GetLowerCase() const = 0;
};

} // namespace QmkTxt
