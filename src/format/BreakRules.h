#pragma once

#include <cstdint>
#include <optional>

#include "chars/CharacterArray.h"
#include "format/Formatter.h"

// Where a line may end.

class TXT_FarEastRules;

namespace QmkTxt {

/// A space or a control character.
constexpr bool IsBlank(CGlbChar ch)
{
    return ch <= SPACE;
}

/// The ends of the cluster that shows the character.
int32_t FirstCharOfCluster(const CHARACTERARRAY& chars, int32_t index);
int32_t LastCharOfCluster(const CHARACTERARRAY& chars, int32_t index);

/// The last character of `fitting` after which the line may end; its first when there is none.
int32_t FindBreakOpportunity(const CHARACTERARRAY& chars, CharSpan fitting);

/// Moves the end of `line` back until the East-Asian rules allow a break there; before the line when they never do.
int32_t ApplyKinsoku(const PARAGRAPH& paragraph, CharSpan line);

/// Whether the space that ends `line` would be shown amid its text, where it cannot hang over the edge.
bool BreakAtOverflowingSpace(const PARAGRAPH& paragraph, CharSpan line);

/// Knows the East-Asian punctuation that may stand beyond the end of a line. It serves one walk over a paragraph.
class HangingPunctuation
{
public:
    explicit HangingPunctuation(const PARAGRAPH& paragraph);

    bool Includes(const CHARACTER& character);

private:
    /// Null without East-Asian support.
    const TXT_FarEastRules* m_rules;
    std::optional<CGlbLang> m_language;
    GlbStringView m_hanging;
};

} // namespace QmkTxt
