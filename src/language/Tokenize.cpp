// Splitting a range of text at given tokens, for the writing tools.

#include <algorithm>
#include <deque>

#include <BvnCharacter/GlbChar.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using QmkTxt::TokenPos;

namespace {

/// A paragraph break matches a carriage return in a token.
constexpr char16_t kParagraphBreak = CRETURN.Code();

/// One code fed to the matcher, and where it came from.
struct Fed
{
    char16_t code;
    CharIndex position;
    /// The position walked before this one; invalid at the start of the range.
    CharIndex before;
    bool isBreak;
};

/// Finds every occurrence of the tokens in the codes fed to it, the earliest-ending first; among tokens that end at one
/// code, the first in the list. After a match it starts afresh, so occurrences never overlap.
class TokenMatcher
{
public:
    explicit TokenMatcher(const std::vector<std::u16string>& tokens) : m_tokens(tokens)
    {
        for (const std::u16string& token : tokens)
            m_longest = std::max(m_longest, token.size());
    }

    struct Match
    {
        int32_t token;
        Fed first;
    };

    std::optional<Match> Feed(const Fed& fed)
    {
        if (m_longest == 0)
            return std::nullopt;
        m_recent.push_back(fed);
        if (m_recent.size() > m_longest)
            m_recent.pop_front();
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            const std::u16string& token = m_tokens[i];
            if (token.empty() || token.size() > m_recent.size())
                continue;
            const auto start = m_recent.end() - static_cast<std::ptrdiff_t>(token.size());
            if (std::equal(token.begin(), token.end(), start, m_recent.end(),
                           [](char16_t wanted, const Fed& got) { return wanted == got.code; })) {
                const Match match{static_cast<int32_t>(i), *start};
                m_recent.clear();
                return match;
            }
        }
        return std::nullopt;
    }

private:
    const std::vector<std::u16string>& m_tokens;
    size_t m_longest = 0;
    std::deque<Fed> m_recent;
};

} // namespace

void TextImp::Tokenize(const CharRange& range, const std::vector<std::u16string>& tokens,
                       std::vector<TokenPos>& out) const
{
    out.clear();
    const CharRange valid = ValidateCharRange(range);
    if (valid.IsEmpty() || !IsValid(valid.start, true))
        return;

    TokenMatcher matcher(tokens);
    std::optional<CharIndex> pending = valid.start;
    CharIndex before;
    CharIndex last;
    CharIndex lastMatchAt;

    auto feed = [&](const Fed& fed, const CharIndex& next) {
        const std::optional<TokenMatcher::Match> match = matcher.Feed(fed);
        if (!match)
            return;
        // A token that begins with a paragraph break leaves the text before it whole.
        const CharIndex end = match->first.isBreak ? match->first.position : match->first.before;
        CharRange text = pending && !end.IsInvalid() && *pending <= end ? CharRange(*pending, end) : CharRange();
        const bool emptyParagraph = NumCharacters(fed.position.paragraph) == 0;
        if (fed.isBreak && (emptyParagraph || lastMatchAt == fed.position))
            text = CharRange();
        out.emplace_back(text, match->token);
        lastMatchAt = fed.position;
        pending = next.IsInvalid() ? std::nullopt : std::optional(next);
    };

    for (CharIndex at = valid.start; !at.IsInvalid() && at <= valid.end;) {
        CharIndex next = at;
        IncrementCharIndex(next, false);
        const int32_t count = NumCharacters(at.paragraph);
        if (at.character < count) {
            const CGlbChar code = _Paragraph(at.paragraph).GetCharacter(at.character).GetGlbChar();
            if (!code.IsGlyphIndex())
                feed({code.Code(), at, before, false}, next);
        }
        const bool paragraphEnds = count == 0 || at.character == count - 1;
        const bool isLast = next.IsInvalid() || next > valid.end;
        if (paragraphEnds && (count == 0 || !isLast))
            feed({kParagraphBreak, at, before, true}, next);
        last = at;
        before = at;
        at = next;
    }

    if (pending && *pending <= last)
        out.emplace_back(CharRange(*pending, last), -1);
}
