// Splitting the word that does not fit at the end of a line.

#include <algorithm>
#include <array>

#include <BvnPlatform/ScopeGuard.h>

#include "core/Paragraph.h"
#include "format/BreakRules.h"
#include "format/LineFit.h"
#include "format/ThreadFormatFlag.h"
#include "glyphs/GlyphCluster.h"
#include "language/HyphenationSession.h"
#include "language/SpellAssistContext.h"
#include "language/WritingTools.h"

namespace QmkTxt {
namespace {

constexpr int32_t kMaxWordLength = 79;
/// This many characters are offered for splitting whether or not a hyphen fits after them.
constexpr int32_t kShortPart = 4;

bool IsCapital(CGlbChar ch)
{
    return ch.IsAscii() && ch.Code() >= u'A' && ch.Code() <= u'Z';
}

bool MayHyphenateCapitals(const TXT_Hyphenate& settings, GlbStringView word)
{
    if (std::ranges::all_of(word, IsCapital))
        return settings.breakAllCapWords;
    return settings.breakCapitalizedWords || !IsCapital(word.front());
}

/// The writing tools may show messages, and the host must not start formatting from those.
[[nodiscard]] auto BlockFormatting()
{
    return BvnPlatform::ScopedValue(GetThreadFormatFlag(), true);
}

/// Null when there is none. One that cannot be opened is given up for good.
HyphenationSession* OpenSession(SPELLASSIST_CONTEXT* context, CGlbLang language)
{
    if (!context || !context->hyphenation || context->hyphenationOff)
        return nullptr;
    if (!context->hyphenation->IsReady()) {
        const auto blocked = BlockFormatting();
        if (!context->hyphenation->Open(language))
            context->hyphenation.reset();
    }
    return context->hyphenation.get();
}

/// A split is told by the number of the word's characters that stay on the line.
class WordSplitter
{
public:
    WordSplitter(const PARAGRAPH& paragraph, int32_t start) : m_paragraph(paragraph), m_start(start)
    {
        const CHARACTER* styled = nullptr;
        for (; m_length < kMaxWordLength && paragraph.HasCharacter(start + m_length); ++m_length) {
            const CHARACTER& character = At(m_length);
            if (IsBlank(character.GetGlbChar()))
                break;
            if ((!styled || !character.HasSameStyle(*styled)) && character.IsSymbolFont()) {
                m_length = 0;
                break;
            }
            styled = &character;
            m_word[m_length] = character.GetGlbChar();
        }
    }

    bool IsEmpty() const { return m_length == 0; }

    /// Of the `fitting` characters, how many leave room for a hyphen. `room` is what they all leave.
    int32_t LongestPart(int32_t fitting, int64_t room) const
    {
        for (; fitting > kShortPart && At(fitting - 1).GetFontMetric2() > room; --fitting)
            room += At(fitting - 1).GetGlyphCluster()->GetGlyphsAdvance();
        return fitting;
    }

    std::optional<int32_t> AtOptionalHyphen(int32_t longest) const
    {
        for (int32_t part = std::min(longest, m_length) - 1; part > 0; --part) {
            if (m_word[part] == GLBCHAR_OPTIONALHYPHEN && LiesBetweenClusters(part))
                return part;
        }
        return std::nullopt;
    }

    std::optional<int32_t> ByDictionary(int32_t longest, int32_t lineFirst, int32_t available) const
    {
        const TXT_Attributes& style = StyleInForce(m_paragraph, ParagraphUse::Hyphenation);
        if (!style.GetAutoHyphenate())
            return std::nullopt;
        const CGlbLang language = At(0).GetGlbLang();
        // The engine state's texts share its session, and may be formatted on several threads.
        const WritingToolsUse use;
        HyphenationSession* session = OpenSession(m_paragraph.GetSpellAssistContext(), language);
        if (!session)
            return std::nullopt;

        const TXT_Hyphenate settings = style.GetHyphenate();
        const int64_t before = settings.minCharsBefore;
        const int64_t limit = std::min<int64_t>(longest, int64_t{m_length} - settings.minCharsAfter);
        if (limit < std::max<int64_t>(before, 0) ||
            m_length < std::max<int64_t>(settings.minWordLength, before + settings.minCharsAfter))
            return std::nullopt;
        if (settings.hotZone != 0 && int64_t{available} - settings.hotZone <= WidthBefore(lineFirst))
            return std::nullopt;
        if (!MayHyphenateCapitals(settings, CGlbChar::View(m_word.data())))
            return std::nullopt;

        const auto blocked = BlockFormatting();
        const int32_t part =
            session->Hyphenate(m_word.data(), language) ? session->LastBreakUpTo(static_cast<int32_t>(limit)) : 0;
        return part > 0 && part >= before && LiesBetweenClusters(part) ? std::optional(part) : std::nullopt;
    }

private:
    const CHARACTER& At(int32_t position) const { return m_paragraph.GetCharacter(m_start + position); }

    bool LiesBetweenClusters(int32_t part) const
    {
        return m_paragraph.HasCharacter(m_start + part) && At(part - 1).GetGlyphCluster() != At(part).GetGlyphCluster();
    }

    /// From the start of the line to the word, unjustified.
    int64_t WidthBefore(int32_t lineFirst) const
    {
        const CHARACTERARRAY& chars = m_paragraph.Characters();
        int64_t width = At(0).GetGlyphCluster()->GetX();
        for (int32_t i = lineFirst; i < m_start; i = LastCharOfCluster(chars, i) + 1) {
            const WGlyphCluster& cluster = *chars.GetAt(i).GetGlyphCluster();
            width +=
                int64_t{cluster.GetAdvance()} - cluster.GetTrailingJustification() - cluster.GetLeadingJustification();
        }
        return width;
    }

    const PARAGRAPH& m_paragraph;
    const int32_t m_start;
    int32_t m_length = 0;
    /// Ends in a null character.
    std::array<CGlbChar, kMaxWordLength + 1> m_word{};
};

} // namespace

std::optional<int32_t> WFormatter::TryHyphenate(const PARAGRAPH& paragraph, CharSpan fitting, int32_t opportunity,
                                                int32_t available, int32_t width) const
{
    if (const CHARACTER& before = paragraph.GetCharacter(opportunity);
        before.GetGlbChar() == GLBCHAR_NORM_DASH || before.IsFarEast())
        return std::nullopt;

    int32_t start = opportunity;
    while (start < fitting.last && IsBlank(paragraph.GetCharacter(start).GetGlbChar()))
        ++start;
    const WordSplitter word(paragraph, start);
    if (word.IsEmpty())
        return std::nullopt;

    const int32_t longest = word.LongestPart(fitting.last - start + 1, int64_t{available} - width);
    std::optional<int32_t> part = word.AtOptionalHyphen(longest);
    if (!part)
        part = word.ByDictionary(longest, fitting.first, available);
    return part ? std::optional(start + *part - 1) : std::nullopt;
}

} // namespace QmkTxt
