// The language that the next typed character gets, with a font that can write it and the look of the text around it.

#include <algorithm>
#include <optional>
#include <span>

#include <QmkFnt/FontManager.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

using QmkTxt::CharIndex;
using Font = QmkTxt::FontProperty;

namespace {

/// What the typed language takes over from the text before the caret, besides the font.
constexpr Font kLook[] = {Font::TypeSize,  Font::Weight, Font::Italic, Font::Underline,
                          Font::Overline,  Font::Strikeout, Font::Script, Font::Effect};
/// What it takes over from insert attributes of another language: the look and the font's axes.
constexpr Font kFromInsertAttributes[] = {Font::Weight,    Font::Italic,    Font::VariableAxes,
                                          Font::Underline, Font::Overline,  Font::Strikeout,
                                          Font::Script,    Font::Effect,    Font::TypeSize};
/// What the paragraph itself gives, where nothing else did.
constexpr Font kFromParagraph[] = {Font::TypeNum,  Font::TypeSize,  Font::Weight, Font::Italic, Font::Underline,
                                   Font::Overline, Font::Strikeout, Font::Script, Font::Effect};

/// The face of a font's family that writes the language, if it has one.
std::optional<int> FontFor(CGlbLang language, int typeNum)
{
    const std::optional<LANGID> id = language.GetWinLangID();
    if (!id || typeNum == 0)
        return std::nullopt;
    return NVKFindFontForLanguageID(*id, typeNum, {.ansiWillDo = language.IsLatin()});
}

/// Whether the slant comes right after the weight among the properties, so that the two can be copied in one step,
/// which derives the font's dependents once for both.
bool ItalicFollowsWeight(std::span<const Font> properties)
{
    const auto weight = std::ranges::find(properties, Font::Weight);
    return weight != properties.end() && weight + 1 != properties.end() && weight[1] == Font::Italic;
}

/// Copies weight and slant as copying one after the other would, and marks both as used.
void CopyWeightAndItalic(CharacterStyle& target, CGlbLang language, const CharacterStyle& source, CGlbLang category)
{
    target.SetWeightAndItalic(language, source.GetWeight(category), source.GetItalic(category));
    target.SetUseFontProperty(language, Font::Weight, true);
    target.SetUseFontProperty(language, Font::Italic, true);
}

/// The values gathered for the new language, each from the first source that has it, kept in its category.
class LanguageValues
{
public:
    explicit LanguageValues(CGlbLang language) : m_language(language) {}

    bool Has(Font property) const { return m_found.UseFontProperty(m_language, property); }

    void TakeIfMissing(Font property, const CharacterStyle& source, CGlbLang category)
    {
        if (Has(property))
            return;
        m_found.CopyFontProperty(m_language, property, source, category);
        m_found.SetUseFontProperty(m_language, property, true);
    }

    /// Takes, in their order, those of the properties that are missing and that `wanted` accepts.
    template <typename Wanted>
    void TakeMissing(std::span<const Font> properties, const CharacterStyle& source, CGlbLang category,
                     Wanted wanted)
    {
        const auto takes = [&](Font property) { return !Has(property) && wanted(property); };
        const bool both = ItalicFollowsWeight(properties) && takes(Font::Weight) && takes(Font::Italic);
        for (const Font property : properties) {
            if (both && property == Font::Weight)
                CopyWeightAndItalic(m_found, m_language, source, category);
            else if (!(both && property == Font::Italic) && takes(property))
                TakeIfMissing(property, source, category);
        }
    }

    void TakeMissing(std::span<const Font> properties, const CharacterStyle& source, CGlbLang category)
    {
        TakeMissing(properties, source, category, [](Font) { return true; });
    }

    /// Takes a font that writes the language, found from the given one; false when there is none.
    bool TakeFontFrom(int typeNum)
    {
        const std::optional<int> font = FontFor(m_language, typeNum);
        if (!font)
            return false;
        m_found.SetTypeNum(m_language, *font);
        m_found.SetUseTypeNum(m_language, true);
        return true;
    }

    /// Puts what was found into the record's category of the language; the size only where it differs.
    void WriteInto(TXT_Attributes& record) const
    {
        static_assert(kFromInsertAttributes[0] == Font::Weight && kFromInsertAttributes[1] == Font::Italic);
        const bool both = Has(Font::Weight) && Has(Font::Italic);
        for (const Font property : kFromInsertAttributes) {
            if (both && property == Font::Weight)
                CopyWeightAndItalic(record, m_language, m_found, m_language);
            else if (Has(property) && !(both && property == Font::Italic) &&
                     !(property == Font::TypeSize &&
                       record.GetTypeSize(m_language) == m_found.GetTypeSize(m_language)))
                Write(record, property);
        }
        if (Has(Font::TypeNum))
            Write(record, Font::TypeNum);
    }

private:
    void Write(TXT_Attributes& record, Font property) const
    {
        record.CopyFontProperty(m_language, property, m_found, m_language);
        record.SetUseFontProperty(m_language, property, true);
    }

    CGlbLang m_language;
    TXT_Attributes m_found;
};

/// The insert attributes of another language hand on their font, where it can write the new one, and what they set.
void TakeFromInsertAttributes(LanguageValues& values, const TXT_Attributes& insert, CGlbLang language)
{
    const CGlbLang own = insert.GetGlbLang();
    const CGlbLang fontCategory = insert.UseTypeNum(own) ? own : language;
    if (insert.UseTypeNum(fontCategory))
        values.TakeFontFrom(insert.GetTypeNum(fontCategory));
    values.TakeMissing(kFromInsertAttributes, insert, own,
                       [&](Font property) { return insert.UseFontProperty(own, property); });
}

/// The first character of the language's category, looking back from the position and then on after it, whose font
/// can be made to write the language.
void TakeFontOfNeighbours(LanguageValues& values, const PARAGRAPH& paragraph, int32_t position, CGlbLang language)
{
    const int32_t count = paragraph.NumCharacters();
    auto tryAt = [&](int32_t index) {
        return paragraph.GetCharacter(index).GetGlbLang().GetLangCat() == language.GetLangCat() &&
               values.TakeFontFrom(paragraph.GetTypeNumAt(index));
    };
    for (int32_t index = std::min(position, count - 1); index >= 0; --index) {
        if (tryAt(index))
            return;
    }
    for (int32_t index = position + 1; index < count; ++index) {
        if (tryAt(index))
            return;
    }
}

/// The look of the text before the caret, as its character's record gives it. Where that is the paragraph's own
/// record, only its character values count here, and so it is read in place rather than copied and rid of its
/// paragraph values.
void TakeLookBefore(LanguageValues& values, TextImp& text, CharIndex reference)
{
    PARAGRAPH& paragraph = text._Paragraph(reference.paragraph);
    if (!paragraph.ShowsParagraphLookAt(reference.character)) {
        TXT_Attributes before;
        text.GetTextAttributesAtChar(before, reference);
        values.TakeMissing(kLook, before, before.GetGlbLang());
        return;
    }
    // The marks are left as reading the record would leave them.
    paragraph.ClearCharMarks();
    paragraph.MarkCharsInRange(reference.character, reference.character, text.GetEditMode());
    const CGlbLang category = paragraph.Characters().GetSentinel().GetGlbLang();
    values.TakeMissing(kLook, paragraph.GetAttributes(), category);
}

/// What the text gives where the insert attributes gave nothing: the look before the caret, a font of the
/// language's category nearby, and the paragraph's own values.
void TakeFromText(LanguageValues& values, TextImp& text, CharIndex reference, CGlbLang language)
{
    TakeLookBefore(values, text, reference);
    const PARAGRAPH& paragraph = text._Paragraph(reference.paragraph);
    if (!values.Has(Font::TypeNum))
        TakeFontOfNeighbours(values, paragraph, reference.character, language);
    values.TakeMissing(kFromParagraph, paragraph.GetAttributes(), language);
}

/// The character whose look the next typed one follows, inside the text: the one before the caret where the
/// selection leans to the character after it. The text has a paragraph.
CharIndex InsertReference(const TextImp& text, const SELECTION& selection)
{
    CharIndex reference = selection.GetSelectionStart();
    reference.paragraph = std::clamp(reference.paragraph, 0, text.NumParagraphs() - 1);
    if (selection.IsSelectedNext() && reference.character > 0)
        --reference.character;
    reference.character = std::clamp(reference.character, 0, text.NumCharacters(reference.paragraph));
    return reference;
}

} // namespace

bool TextImp::SetLanguageOfInsertAttributes(CGlbLang language)
{
    if (language.IsNULL())
        return false;
    STREAMINFO& stream = *m_stream;
    TXT_Attributes& insert = stream.insertAttributes;
    if (m_shared->sameLanguageCategories) {
        insert.Clear();
        stream.insertAttributesPending = false;
        return true;
    }
    if (NumParagraphs() == 0)
        return true;

    const CharIndex reference = InsertReference(*this, stream.selection);
    if (stream.insertAttributesPending && insert.UseLangID() && insert.GetGlbLang() == language) {
        if (language.IsRTL())
            EnableRTLText(reference.paragraph);
        return true;
    }

    LanguageValues values(language);
    if (stream.insertAttributesPending) {
        TakeFromInsertAttributes(values, insert, language);
    } else {
        insert.Clear();
        stream.insertAttributesPending = true;
    }

    TakeFromText(values, *this, reference, language);
    values.WriteInto(insert);
    if (ModifyAttributesForLanguage(insert, language))
        stream.insertAttributesStale = true;
    return true;
}
