// Handing runs of characters to the formatter.

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"

#include <QmkFnt/FontManager.h>

#include <algorithm>

using QmkTxt::CharSpan;

namespace {

/// The run that holds the index, or the first for a negative one. Nothing past the end.
std::optional<CharSpan> RunAt(const std::vector<int32_t>& runEnds, int32_t index)
{
    // The list holds the last index of each run in rising order. With ends 4, 9 and 12, index 4
    // gives 0 to 4, index 5 gives 5 to 9, and 13 gives nothing.
    const auto end = std::ranges::lower_bound(runEnds, index);
    if (end == runEnds.end())
        return std::nullopt;
    return CharSpan{end == runEnds.begin() ? 0 : end[-1] + 1, *end};
}

CharSpan WidenToClusters(const CHARACTERARRAY& chars, CharSpan range, CharSpan run)
{
    constexpr int32_t kLookBehind = 2;
    // Steps back before asking for the cluster, since the step can land in the middle of one. It
    // stops at the start of the run.
    range.first = std::max(range.first - kLookBehind, run.first);
    if (const auto& cluster = chars.GetAtClamped(range.first).GetGlyphCluster())
        range.first = cluster->GetFirstCharIndex();
    if (const auto& cluster = chars.GetAtClamped(range.last).GetGlyphCluster())
        range.last = cluster->GetLastCharIndex();
    return range;
}

// With a space on each side, for the forms that depend on where a word ends.
CharSpan WidenToWords(const CHARACTERARRAY& chars, CharSpan range, CharSpan run)
{
    const auto codeAt = [&](int32_t index) { return chars.GetAtClamped(index).GetGlbChar(); };
    const auto widen = [&](int32_t& edge, int32_t step, int32_t limit) {
        const auto hasRoom = [&] { return step < 0 ? edge > limit : edge < limit; };
        // Codes below a space end a word too, but only a space is taken in. In "ab cd ef", a
        // selection of the c alone, at 3, grows to 2 to 5.
        while (hasRoom() && codeAt(edge + step) > SPACE)
            edge += step;
        if (hasRoom() && codeAt(edge + step) == SPACE)
            edge += step;
    };
    widen(range.first, -1, run.first);
    widen(range.last, 1, run.last);
    return range;
}

SuggestionQuery AsTheFontAllows(SuggestionQuery query)
{
    int typeNum = 0;
    FONTSTYLE style;
    // The order matters: the lookup fills in the type number that the last test needs.
    query.vertical = query.vertical && NVKGetIndexAndStyle(query.font, typeNum, style) && NVKIsVerticalFont(typeNum);
    return query;
}

} // namespace

bool CHARACTERARRAY::ShapeRange(const TXT_Attributes& paraAttrs, int32_t first, int32_t last)
{
    if (last < 0)
        last = GetCount() - 1;
    // The whole paragraph is shaped once it has been filled or rebuilt, which is done growing for the time being.
    if (first <= 0 && last >= GetCount() - 1)
        m_characters.ReleaseSpareRoom();
    ValidateCharInfoFonts(paraAttrs);
    if (m_runEnds.empty())
        RebuildRunEnds();

    const QmkTxt::WFormatter& formatter = GetFormatter();
    // Collected without stopping, so a run that fails does not keep the later ones from being
    // shaped.
    bool shaped = true;
    // The formatter gets each run whole, with the part of it to shape. With runs ending at 4, 9
    // and 12, a request for 3 to 10 becomes 3 to 4, 5 to 9 and 10 to 10.
    for (auto run = RunAt(m_runEnds, first); run && run->first <= last; run = RunAt(m_runEnds, run->last + 1))
        shaped &=
            formatter.ShapeRange(*this, *run, {std::max(first, run->first), std::min(last, run->last)}, &paraAttrs);
    return shaped;
}

bool CHARACTERARRAY::GetOpenTypeSuggestions(int32_t first, int32_t last, const SuggestionQuery& query,
                                            _IOpenTypeSuggestions* out)
{
    const std::unique_ptr<GCPHelper> helper = GetFormatter().CreateGCPHelper(query.font);
    if (last < 0)
        last = GetCount() - 1;
    if (m_runEnds.empty())
        RebuildRunEnds();
    const std::optional<CharSpan> run = RunAt(m_runEnds, std::min(first, last));
    // A negative start has to be refused here, because the run lookup answers it with the first
    // run.
    if (!helper || !run || first < 0)
        return false;

    // The selection grows only on request, but the text around it is always widened to words,
    // without leaving the run in search of them.
    const CharSpan selection = query.widen ? WidenToClusters(*this, {first, last}, *run) : CharSpan{first, last};
    return helper->BuildOpenTypeSuggestions(*this, WidenToWords(*this, selection, *run), selection,
                                            AsTheFontAllows(query), out);
}

int32_t CHARACTERARRAY::GetRandomOpenTypeSuggestion(int32_t index, const SuggestionQuery& query) const
{
    constexpr int32_t kFirstAlternate = 1;
    const std::unique_ptr<GCPHelper> helper = GetFormatter().CreateGCPHelper(query.font);
    // Without a helper for the font, the answer is the first alternate.
    return helper ? helper->BuildRandomSuggestion(GetAtClamped(index).GetGlbChar(), AsTheFontAllows(query))
                  : kFirstAlternate;
}
