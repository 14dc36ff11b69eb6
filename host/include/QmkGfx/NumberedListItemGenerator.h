#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

/// Writes the number of a list item in the ways that the world's scripts count.
///
/// Each function replaces `token` and answers true, or leaves it alone and answers false when its way of counting
/// cannot express the number. Alphabets have no zero and go on with two letters after their last one: z, aa, ab.
/// Any thread may call them.
namespace NumberedListItemGenerator {

using Token = BvnPlatform::BvnStringT;

// Digits.
QMKHOST_API bool iToArabic(unsigned int number, Token& token);
QMKHOST_API bool iToArabicLeadingZero(unsigned int number, Token& token); ///< At least two digits.
QMKHOST_API bool iToDoubleByte(unsigned int number, Token& token);        ///< Full-width digits.
QMKHOST_API bool iToHindi(unsigned int number, Token& token);             ///< Devanagari digits.
QMKHOST_API bool iToKanjiDB1(unsigned int number, Token& token);          ///< One kanji for each digit.

// Numerals.
QMKHOST_API bool iToRoman(unsigned int number, Token& token, bool upperCase);         ///< 1 to 3999.
QMKHOST_API bool iToHebrew(unsigned int number, Token& token);                        ///< 1 to 999.
QMKHOST_API bool iToKanjiDB2(unsigned int number, Token& token);                      ///< Japanese, everyday.
QMKHOST_API bool iToKanjiDB3(unsigned int number, Token& token);                      ///< Japanese, formal.
QMKHOST_API bool iToTaiwaneseDB2(unsigned int number, Token& token, bool simplified); ///< Chinese, formal.
QMKHOST_API bool iToTaiwaneseDB3(unsigned int number, Token& token, bool simplified); ///< Chinese, everyday.

// Alphabets.
QMKHOST_API bool iToLatin(unsigned int number, Token& token, bool upperCase);
QMKHOST_API bool iToRussian(unsigned int number, Token& token, bool upperCase);
QMKHOST_API bool iToAlifBaTah(unsigned int number, Token& token);
QMKHOST_API bool iToKatakanaAiueo(unsigned int number, Token& token, bool fullWidth);
QMKHOST_API bool iToKatakanaIroha(unsigned int number, Token& token, bool fullWidth);
QMKHOST_API bool iToKoreanGanada(unsigned int number, Token& token);

// Closed sets of signs.
QMKHOST_API bool iToZodiac1(unsigned int number, Token& token); ///< The heavenly stems, 1 to 10.
QMKHOST_API bool iToZodiac2(unsigned int number, Token& token); ///< The earthly branches, 1 to 12.
QMKHOST_API bool iToCircle(unsigned int number, Token& token);  ///< 1 to 50.

/// The empty token, for every number.
QMKHOST_API bool iToNothing(unsigned int number, Token& token);

} // namespace NumberedListItemGenerator
