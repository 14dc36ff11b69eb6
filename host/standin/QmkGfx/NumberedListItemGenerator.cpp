/*
 * Turns a list item's number into its marker text, one function per numbering style, and answers
 * whether the style can show that number. Positional styles swap decimal digits for other signs,
 * lettered styles count through an alphabet, sign styles stop at the end of their row, and the
 * spelled-out, Roman and Hebrew styles go through ICU rule sets. A function that answers false
 * leaves the token as it was, so a caller must look at the answer before it uses the text.
 */
#include <QmkGfx/NumberedListItemGenerator.h>

#include <unicode/rbnf.h>

#include <cstdint>
#include <mutex>
#include <string_view>

namespace NumberedListItemGenerator {
namespace {

// MMMCMXCIX, the last number that the plain letters write without four Ms in a row.
constexpr unsigned int kLargestRoman = 3999;
constexpr unsigned int kLargestHebrew = 999;

/// The rule-based numerals of one locale. ICU does not promise that threads can share a format.
class NumeralRules
{
public:
    NumeralRules(icu::URBNFRuleSetTag tag, const char* locale) : m_format(tag, icu::Locale(locale), m_status) {}

    // False when the rules did not load or the rule set name is unknown; the token is assigned
    // after that check.
    bool Write(const char16_t* ruleSet, unsigned int number, Token& token) const
    {
        const std::lock_guard lock(m_mutex);
        // Starts from the constructor's status: ICU calls return at once on a failure passed in,
        // so rules that did not load fail here too. Being a copy, one call's error does not stick
        // to the next.
        UErrorCode status = m_status;
        icu::UnicodeString text;
        icu::FieldPosition ignored;
        // Widened to 64 bits because the unsigned range does not fit ICU's 32-bit overload:
        // 4294967295 would turn negative.
        m_format.format(int64_t{number}, icu::UnicodeString(ruleSet), text, ignored, status);
        if (U_FAILURE(status))
            return false;
        // The length goes along because ICU's buffer need not end in a zero.
        token.assign(text.getBuffer(), static_cast<size_t>(text.length()));
        return true;
    }

private:
    // Must stay declared above m_format: members are initialised in order of declaration, and the
    // format's constructor reports its error here.
    UErrorCode m_status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat m_format;
    mutable std::mutex m_mutex;
};

const NumeralRules& LetterNumerals()
{
    // Built once, on the first call, even when threads arrive together.
    static const NumeralRules rules(icu::URBNF_NUMBERING_SYSTEM, "root");
    return rules;
}

const NumeralRules& JapaneseNumerals()
{
    static const NumeralRules rules(icu::URBNF_SPELLOUT, "ja");
    return rules;
}

const NumeralRules& ChineseNumerals(bool simplified)
{
    static const NumeralRules simplifiedRules(icu::URBNF_SPELLOUT, "zh");
    static const NumeralRules traditionalRules(icu::URBNF_SPELLOUT, "zh_Hant");
    return simplified ? simplifiedRules : traditionalRules;
}

// `digits` needs ten signs, zero first, each a single UTF-16 unit: 105 takes the signs at 1, 0 and
// 5.
bool WriteDigits(std::u16string_view digits, unsigned int number, Token& token)
{
    token = BvnPlatform::FormatInt(number);
    for (char16_t& digit : token)
        digit = digits[digit - u'0'];
    return true;
}

// Counts without a zero sign, hence the `rest - 1`. With 26 letters, 28 gives index 27 % 26 = 1,
// B, then rest 27 / 26 = 1 gives A: "AB". 26 is "Z" and 27 "AA". Zero has no form and is refused.
bool WriteLetters(std::u16string_view alphabet, unsigned int number, Token& token)
{
    if (number == 0)
        return false;
    token.clear();
    for (size_t rest = number; rest > 0; rest = (rest - 1) / alphabet.size())
        token.insert(token.begin(), alphabet[(rest - 1) % alphabet.size()]);
    return true;
}

// A row of signs does not start over: with ten signs, 11 is refused instead of doubling the first.
// Zero passes this test and is refused by WriteLetters.
bool WriteSign(std::u16string_view signs, unsigned int number, Token& token)
{
    return number <= signs.size() && WriteLetters(signs, number, token);
}

} // namespace

bool iToArabic(unsigned int number, Token& token)
{
    token = BvnPlatform::FormatInt(number);
    return true;
}

bool iToArabicLeadingZero(unsigned int number, Token& token)
{
    // 7 becomes "07", 10 stays "10", and 0 becomes "00".
    token = (number < 10 ? u"0" : u"") + BvnPlatform::FormatInt(number);
    return true;
}

bool iToDoubleByte(unsigned int number, Token& token)
{
    return WriteDigits(u"０１２３４５６７８９", number, token);
}

bool iToHindi(unsigned int number, Token& token)
{
    return WriteDigits(u"०१२३४५६७८९", number, token);
}

bool iToKanjiDB1(unsigned int number, Token& token)
{
    // Place by place, so 10 is 一〇; iToKanjiDB2 spells it as 十.
    return WriteDigits(u"〇一二三四五六七八九", number, token);
}

bool iToRoman(unsigned int number, Token& token, bool upperCase)
{
    return number >= 1 && number <= kLargestRoman &&
           LetterNumerals().Write(upperCase ? u"%roman-upper" : u"%roman-lower", number, token);
}

bool iToHebrew(unsigned int number, Token& token)
{
    return number >= 1 && number <= kLargestHebrew && LetterNumerals().Write(u"%hebrew-item", number, token);
}

bool iToKanjiDB2(unsigned int number, Token& token)
{
    return JapaneseNumerals().Write(u"%spellout-cardinal", number, token);
}

bool iToKanjiDB3(unsigned int number, Token& token)
{
    return JapaneseNumerals().Write(u"%spellout-cardinal-financial", number, token);
}

bool iToTaiwaneseDB2(unsigned int number, Token& token, bool simplified)
{
    // The financial rule set belongs to this function and the plain one to iToTaiwaneseDB3, the
    // reverse of the Japanese pair.
    return ChineseNumerals(simplified).Write(u"%spellout-cardinal-financial", number, token);
}

bool iToTaiwaneseDB3(unsigned int number, Token& token, bool simplified)
{
    return ChineseNumerals(simplified).Write(u"%spellout-cardinal", number, token);
}

bool iToLatin(unsigned int number, Token& token, bool upperCase)
{
    return WriteLetters(upperCase ? u"ABCDEFGHIJKLMNOPQRSTUVWXYZ" : u"abcdefghijklmnopqrstuvwxyz", number, token);
}

bool iToRussian(unsigned int number, Token& token, bool upperCase)
{
    // Russian lists pass over the letters that look like a neighbour or cannot begin a word.
    return WriteLetters(upperCase ? u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ" : u"абвгдежзиклмнопрстуфхцчшщэюя", number, token);
}

bool iToAlifBaTah(unsigned int number, Token& token)
{
    // Escaped, because editors show right-to-left letters in the opposite order.
    return WriteLetters(u"\u0623\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635"
                        u"\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u0643\u0644\u0645\u0646\u0647\u0648\u064A",
                        number, token);
}

bool iToKatakanaAiueo(unsigned int number, Token& token, bool fullWidth)
{
    constexpr auto full =
        u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";
    constexpr auto half = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
    return WriteLetters(fullWidth ? full : half, number, token);
}

bool iToKatakanaIroha(unsigned int number, Token& token, bool fullWidth)
{
    // The two obsolete syllables of the poem have no half-width form.
    constexpr auto full =
        u"イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセス";
    // Those two stand here in full width, which keeps both rows in step: item 25 is ヰ in either.
    constexpr auto half = u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳヰﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼヱﾋﾓｾｽ";
    return WriteLetters(fullWidth ? full : half, number, token);
}

bool iToKoreanGanada(unsigned int number, Token& token)
{
    return WriteLetters(u"가나다라마바사아자차카타파하", number, token);
}

bool iToZodiac1(unsigned int number, Token& token)
{
    return WriteSign(u"甲乙丙丁戊己庚辛壬癸", number, token);
}

bool iToZodiac2(unsigned int number, Token& token)
{
    return WriteSign(u"子丑寅卯辰巳午未申酉戌亥", number, token);
}

bool iToCircle(unsigned int number, Token& token)
{
    return WriteSign(u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳㉑㉒㉓㉔㉕㉖㉗㉘㉙㉚㉛㉜㉝㉞㉟㊱㊲㊳㊴㊵㊶㊷㊸㊹㊺㊻㊼㊽㊾㊿", number,
                     token);
}

bool iToNothing(unsigned int /*number*/, Token& token)
{
    // An empty marker counts as success, and text left in the token by an earlier item must go.
    token.clear();
    return true;
}

} // namespace NumberedListItemGenerator
