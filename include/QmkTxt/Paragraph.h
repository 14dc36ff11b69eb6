#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/IBase.h>
#include <QmkTxt/Ranges.h>

class CharacterProperties;
class TXT_Attributes;

namespace Styles {
class Style;
}

namespace QmkTxt {

class ICharacter;
class ILevel;
class IText;

/// One paragraph of a text. A bullet is a character of it, the first; the end of the paragraph is not.
///
/// What needs the text throws std::runtime_error when the paragraph has none.
class QMKTXT_API IParagraph : public IBase
{
public:
    /// A visitor answers false to end the walk.
    using CharacterVisitor = std::function<bool(const ICharacter& character, int32_t index)>;
    using CharacterStyleVisitor = std::function<bool(CharacterProperties& style)>;

    virtual const IText& GetText() const = 0;

    virtual int32_t NumCharacters() const = 0;
    /// The index is not checked.
    virtual const ICharacter& GetCharacter(int32_t index) const = 0;
    /// Appends the text from `first` to `last`, or to the end for a negative one, without bullets, fields or graphics.
    virtual void GetChars(std::vector<CGlbChar>& chars, int32_t first = 0, int32_t last = kNoIndex) const = 0;
    /// From `first` up to but not including `end`, or to the paragraph's end for -1. False when the visitor ended it.
    virtual bool ForEachCharacter(const CharacterVisitor& visit, int32_t first = 0, int32_t end = kNoIndex) const = 0;
    /// Visits once each style that a character has. A visitor that changes paint asks for `rebuildPaint`.
    virtual bool ForEachCharacterStyle(const CharacterStyleVisitor& visit, bool rebuildPaint) = 0;

    /// The paragraph's entry in a list, or null.
    virtual const ILevel* Level() const = 0;
    /// The depth in a list, 0 to 8.
    virtual int32_t GetLevelIndent() const = 0;

    /// The paragraph's settings, and the defaults of its characters.
    virtual const TXT_Attributes& GetAttributes() const = 0;
    virtual TXT_Attributes& GetAttributes() = 0;
    virtual const Styles::Style& GetParagraphStyle() const = 0;
    virtual const Styles::Style& GetStyleset() const = 0;
    /// After replacing or removing one of its substyles, call UpdateStyleCache.
    virtual Styles::Style& GetStyleset() = 0;
    virtual void UpdateStyleCache() = 0;

    /// False, and an invalid range, when no line holds the paragraph.
    virtual bool GetLineRange(LineRange& lines) const = 0;
    /// The last character of the paragraph's last line; -1 when it has no lines.
    virtual int32_t GetLastLaidOutChar() const = 0;
    /// Appends the ranges that are drawn as one glyph run, or would be where the layout has not reached.
    virtual void GetRunRanges(std::vector<CharRange>& ranges) const = 0;
};

} // namespace QmkTxt
