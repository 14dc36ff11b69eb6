#pragma once

#include <QmkTxt/Export.h>
#include <QmkTxt/IBase.h>

#include <BvnPlatform/String.h>

#include <cstdint>
#include <memory>
#include <span>

class INVKFONT;
class ParagraphStyle;

/// How the entries of a list level are marked. The values are stored in documents; an unknown one counts in decimal.
enum class TXT_LevelListType : int32_t
{
    Bullet = 0,                      ///< The level's bullet character in place of a number.
    LowerRoman = 1,                  ///< i, ii, iii
    UpperRoman = 2,                  ///< I, II, III
    LowerLatin = 3,                  ///< a, b, c
    UpperLatin = 4,                  ///< A, B, C
    Hindi = 5,                       ///< Devanagari digits.
    KanjiDigits = 6,                 ///< Japanese numerals, digit by digit.
    KanjiCounting = 7,               ///< Japanese numerals with the signs for ten, hundred and so on.
    KanjiFormal = 8,                 ///< The Japanese numerals of legal documents.
    TraditionalChineseFormal = 9,    ///< The numerals of cheques, in traditional characters.
    TraditionalChineseCounting = 10, ///< Everyday numerals in traditional characters.
    SimplifiedChineseFormal = 11,    ///< The numerals of cheques, in simplified characters.
    SimplifiedChineseCounting = 12,  ///< Everyday numerals in simplified characters.
    HeavenlyStems = 13,              ///< The ten stems of the East-Asian calendar.
    EarthlyBranches = 14,            ///< The twelve signs of the East-Asian zodiac.
    HalfWidthAiueo = 15,             ///< Half-width katakana in dictionary order.
    FullWidthAiueo = 16,             ///< Katakana in dictionary order.
    HalfWidthIroha = 17,             ///< Half-width katakana in the order of the iroha poem.
    FullWidthIroha = 18,             ///< Katakana in the order of the iroha poem.
    DecimalLeadingZero = 19,         ///< 01, 02, 03
    KoreanGanada = 20,               ///< Hangul syllables in alphabetical order.
    LowerRussian = 21,               ///< Small Cyrillic letters.
    UpperRussian = 22,               ///< Capital Cyrillic letters.
    FullWidthDecimal = 23,           ///< Full-width digits.
    Circled = 24,                    ///< Numbers in circles.
    AlifBaTah = 25,                  ///< The letters of the Arabic alphabet.
    Nothing = 26,                    ///< The format text without a number.
    Decimal = 27,                    ///< 1, 2, 3
    Legal = 28,                      ///< 1.1, 1.2: the numbers of all enclosing levels, then the entry's own.
    Ordered = 29,                    ///< Counts as Decimal does.
    Hebrew = 30,                     ///< Hebrew letters by their numerical value.
};

namespace QmkTxt {

/// Turns the position of a paragraph in its list into the text that stands before the paragraph.
class QMKTXT_API ILevelListStyle : public IBase
{
public:
    virtual std::unique_ptr<ILevelListStyle> CloneLevelListStyle() const = 0;

    /// Two styles are equal when they report the same type, whatever their classes.
    virtual bool IsEqualTo(const ILevelListStyle& other) const = 0;
    virtual TXT_LevelListType GetLevelListType() const = 0;

    /// False only when the font is known to lack a character of the first ten numbers.
    virtual bool IsSupportedByFont(const std::shared_ptr<INVKFONT>& font) const = 0;

    /// A font that can show the numbers; none for a bullet.
    virtual std::shared_ptr<INVKFONT> FindValidFont() const = 0;

    /// The bullet or number text of a paragraph, given its attributes and one counter for each level down to its own.
    virtual BvnPlatform::BvnStringT GetLevelString(std::span<const int> counters,
                                                   const ParagraphStyle& paragraph) const = 0;
};

/// What the engine's own list-level styles have in common.
class QMKTXT_API _ILevelListStyle : public ILevelListStyle
{
public:
    BvnUtl::IDuplicatable* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    bool IsEqualTo(const ILevelListStyle& other) const override;
};

/// Marks every entry with the level's bullet character.
class QMKTXT_API SimpleLevelListStyle final : public _ILevelListStyle
{
public:
    std::unique_ptr<ILevelListStyle> CloneLevelListStyle() const override;
    TXT_LevelListType GetLevelListType() const override;
    bool IsSupportedByFont(const std::shared_ptr<INVKFONT>& font) const override;
    std::shared_ptr<INVKFONT> FindValidFont() const override;
    BvnPlatform::BvnStringT GetLevelString(std::span<const int> counters,
                                           const ParagraphStyle& paragraph) const override;
};

/// Marks an entry with the level's format text, in which every U+2022 stands for the entry's number.
class QMKTXT_API NumberedListLevelListStyle final : public _ILevelListStyle
{
public:
    explicit NumberedListLevelListStyle(TXT_LevelListType type) : m_type(type) {}

    /// Writes a number in the given kind, or in decimal where the kind cannot express it.
    static void GetLevelStyleToken(unsigned int number, TXT_LevelListType type, BvnPlatform::BvnStringT& token);

    std::unique_ptr<ILevelListStyle> CloneLevelListStyle() const override;
    TXT_LevelListType GetLevelListType() const override;
    bool IsSupportedByFont(const std::shared_ptr<INVKFONT>& font) const override;
    std::shared_ptr<INVKFONT> FindValidFont() const override;
    BvnPlatform::BvnStringT GetLevelString(std::span<const int> counters,
                                           const ParagraphStyle& paragraph) const override;

private:
    TXT_LevelListType m_type;
};

} // namespace QmkTxt
