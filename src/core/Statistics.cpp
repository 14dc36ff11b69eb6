/*
 * Counts what a text contains, reports the prevailing look of a frame's characters, and tells
 * whether the text fits its frames. The figures that depend on layout are read from the line
 * array, so the gathering methods call FormatFrame first and fall back to empty or default results
 * when it fails. For a frame's status, characters are first marked, and the counts and the
 * LookTally then work on the marked ones. The range of type sizes needs no formatting, as it comes
 * from the paragraphs alone.
 */
#include <algorithm>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/ThreadFormatFlag.h"

using namespace QmkTxt;

namespace {

// Once kMaxLanguages are listed, a further language is dropped, while those already listed go on
// being counted.
void CountLanguage(TXT_Statistics& statistics, CGlbLang language)
{
    const auto listed = std::span(statistics.languages).first(statistics.languageCount);
    if (const auto found = std::ranges::find(listed, language, &TXT_Statistics::LanguageCount::language);
        found != listed.end())
        ++found->characters;
    else if (statistics.languageCount < TXT_Statistics::kMaxLanguages)
        statistics.languages[statistics.languageCount++] = {language, 1};
}

bool IsOneEmptyParagraph(const TextImp& text)
{
    return text.GetLastValidChar().IsInvalid();
}

bool ReachesEndOfText(const TextImp& text, const WLine& line)
{
    // Expects at least one paragraph. If the last one is empty, the index to reach is -1, so a
    // line in that paragraph with a lastChar of -1 is enough.
    const int32_t lastParagraph = text.NumParagraphs() - 1;
    return CharIndex(line.paragraphIndex, line.lastChar) >=
           CharIndex(lastParagraph, text.NumCharacters(lastParagraph) - 1);
}

/// Finds the most frequent of the first few distinct values; of several, the first.
template <typename T>
class Tally
{
public:
    // The first value of a group of equals is the one kept, and later ones only add their weight
    // to it. After kMaxValues distinct values, new ones are ignored.
    template <typename Same = std::equal_to<>>
    void Add(const T& value, int32_t weight, Same same = {})
    {
        const auto found = std::ranges::find_if(m_counts, [&](const auto& count) { return same(count.first, value); });
        if (found != m_counts.end())
            found->second += weight;
        else if (m_counts.size() < kMaxValues)
            m_counts.emplace_back(value, weight);
    }

    // Needs at least one earlier Add, because it dereferences the maximum of the list. Weights of
    // 3, 5 and 5 yield the second value.
    T Winner() const { return std::ranges::max_element(m_counts, {}, &std::pair<T, int32_t>::second)->first; }

private:
    static constexpr size_t kMaxValues = 20;

    std::vector<std::pair<T, int32_t>> m_counts;
};

class LookTally
{
public:
    void AddMarked(const PARAGRAPH& paragraph)
    {
        // Walks in runs of equal style and equal mark, so a whole run costs one Add. If only
        // characters 2 to 6 of ten are marked and share a style, the runs begin at 0, 2 and 7, and
        // the middle one is added with weight 5.
        for (int32_t first = 0, end = 0; first < paragraph.NumCharacters(); first = end) {
            const CHARACTER& character = paragraph.GetCharacter(first);
            const auto isAlike = [&](const CHARACTER& other) {
                return other.HasSameStyle(character) && other.IsMarked() == character.IsMarked();
            };
            while (paragraph.HasCharacter(end) && isAlike(paragraph.GetCharacter(end)))
                ++end;
            if (character.IsMarked())
                Add(character, end - first);
        }
    }

    void WriteTo(TXT_StatusInfo& status) const
    {
        status.fill = m_fills.Winner();
        status.outline = m_outlines.Winner();
        // Type and style were tallied as a pair, so they occur together in the text. The other
        // winners are chosen independently, and no single character need have them all.
        std::tie(status.typeNum, status.typeStyle) = m_fonts.Winner();
        status.typeSize = m_sizes.Winner();
        status.largestTypeSize = m_largestSize;
        status.language = m_languages.Winner();
    }

private:
    void Add(const CHARACTER& character, int32_t count)
    {
        constexpr LookMode kMode = LookMode::Stored;
        // Two null handles count as the same fill, a null and a non-null one as different;
        // contents are compared only if both exist.
        m_fills.Add(character.GetFill(kMode), count,
                    [](auto* a, auto* b) { return a && b ? a->SameContentsAs(*b) : a == b; });
        m_outlines.Add(character.GetOutline(kMode), count,
                       [](auto* a, auto* b) { return a && b ? a->SharesOutlineWith(*b) : a == b; });
        m_fonts.Add({character.GetTypeNum(kMode), character.GetFontStyle(kMode)}, count);
        m_sizes.Add(character.GetTypeSize(kMode), count);
        m_largestSize = std::max(m_largestSize, character.GetTypeSize(kMode));
        m_languages.Add(character.GetGlbLang(), count);
    }

    Tally<const WFillHandle*> m_fills;
    Tally<const WOutlineHandle*> m_outlines;
    Tally<std::pair<int, FONTSTYLE>> m_fonts;
    Tally<int32_t> m_sizes;
    Tally<CGlbLang> m_languages;
    int32_t m_largestSize = 0;
};

TXT_StatusInfo DefaultStatusOf(const PARAGRAPH& paragraph)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    // This language decides which of the paragraph's types, styles and sizes are reported.
    const CGlbLang language = paragraph.Characters().GetSentinel().GetGlbLang();
    return {.fill = attributes.GetCharFill(),
            .outline = attributes.GetCharOutline(),
            .typeNum = attributes.GetTypeNum(language),
            .typeStyle = attributes.GetTypeStyle(language),
            .typeSize = attributes.GetTypeSize(language),
            .largestTypeSize = attributes.GetTypeSize(language),
            .language = language,
            .legacyStyle = paragraph.GetLegacyStyle()};
}

} // namespace

int32_t PARAGRAPH::CountWords() const
{
    const auto startsAWord = [](const CHARACTER& character) {
        return SPACE < character.GetGlbChar() && !character.IsDBSpace() && !character.IsBullet() &&
               !character.IsKind3() && !character.IsEmbeddedGraphic();
    };
    // Looks for a character that can begin a word before asking for bounds, so a paragraph of
    // nothing but spaces, bullets or graphics counts 0.
    const auto first = std::ranges::find_if(m_chars, startsAWord);
    if (first == m_chars.end())
        return 0;
    int32_t count = 0;
    for (std::optional word = GetWordBounds((*first).GetIndex()); word;
         word = GetAdjacentWord(*word, WordDirection::Forward))
        ++count;
    return count;
}

int32_t PARAGRAPH::CountMarkedPrintableChars(bool withSpaces) const
{
    return static_cast<int32_t>(std::ranges::count_if(m_chars, [&](const CHARACTER& character) {
        const CGlbChar code = character.GetGlbChar();
        // An unmarked character yields false here and a marked graphic true, so graphics count as
        // printable whatever their code.
        if (!character.IsMarked() || character.IsEmbeddedGraphic())
            return character.IsMarked();
        // The font is asked only for a code that it may turn into a glyph.
        if (code.IsNonPrintableFomattingCode(false) && code.IsNonPrintableFomattingCode(character.IsSymbolFont()))
            return false;
        return withSpaces ? !(code < SPACE) : SPACE < code && code.IsPrintableChar();
    }));
}

bool TextImp::GatherStatistics(TXT_Statistics& statistics)
{
    // Formatting up to the last frame comes first, since the line count and the overflow test rely
    // on it.
    if (!FormatFrame(NumFrames() - 1)) {
        statistics = {};
        return false;
    }
    statistics.lines = NumLines();
    for (const PARAGRAPH& paragraph : m_paragraphs->All()) {
        // Characters, words and languages are added to what the caller passes in, while the line,
        // frame and paragraph counts are overwritten.
        statistics.characters += paragraph.NumCharacters();
        statistics.words += paragraph.CountWords();
        for (const CHARACTER& character : paragraph.Characters())
            CountLanguage(statistics, character.GetGlbLang());
    }
    if (IsArtisticText()) {
        statistics.artistic = true;
        return true;
    }

    const WLine* last = NumLines() > 0 ? &_Line(NumLines() - 1) : nullptr;
    statistics.paragraphText = true;
    statistics.frames = NumFrames();
    statistics.paragraphs = NumParagraphs();
    // Without a line, the text overflows unless it has no valid character at all.
    statistics.overflows |= last ? !ReachesEndOfText(*this, *last) : !IsOneEmptyParagraph(*this);
    // With four frames and the last line in frame 1, 4 - (1 + 1) = 2 are empty; without lines, all
    // four are.
    if (const int32_t empty = NumFrames() - (last ? last->frameIndex + 1 : 0); empty > 0)
        statistics.emptyFramesAtEnd = empty;
    return true;
}

TXT_StatusInfo TextImp::GatherStatusInfo(FrameID frame)
{
    return GatherStatusInfo(m_frames.GetIndex(frame));
}

TXT_StatusInfo TextImp::GatherStatusInfo(int32_t frame)
{
    if (NumParagraphs() == 0)
        return {};
    TXT_StatusInfo status = DefaultStatusOf(_Paragraph(0));
    // A failed formatting ends the work only if the thread's format flag is not set; otherwise the
    // lines at hand are used.
    if (!FormatFrame(frame) && !GetThreadFormatFlag())
        return status;
    const std::optional<FrameContent> content = m_lines->GetCharRangeOfFrame(frame, LineScope::Valid);
    if (!content)
        return status;

    LookTally tally;
    for (int32_t index = content->characters.start.paragraph; index <= content->characters.end.paragraph; ++index) {
        const PARAGRAPH& paragraph = _Paragraph(index);
        // Must precede the counts and the tally, which go by the marks on the characters.
        SelectAppropriateChars(index, content->characters, EditMode::None);
        status.characters += paragraph.CountMarkedChars();
        status.printableCharacters += paragraph.CountMarkedPrintableChars(false);
        tally.AddMarked(paragraph);
    }
    // Without a marked character the tallies are empty and have no winner, so the paragraph's
    // defaults stand.
    if (status.characters > 0)
        tally.WriteTo(status);
    return status;
}

bool TextImp::TextIsFullyContained(bool formatFirst)
{
    if (formatFirst && !FormatFrame(NumFrames() - 1))
        return true;
    if (NumLines() == 0)
        return IsOneEmptyParagraph(*this);
    const WLine& last = _Line(NumLines() - 1);
    // A last line in an earlier paragraph means that text is left over; one whose index lies
    // beyond the paragraphs counts as contained.
    if (last.paragraphIndex != NumParagraphs() - 1)
        return last.paragraphIndex >= NumParagraphs();
    const TXT_Attributes& attributes = last._Paragraph().GetAttributes();
    // An ellipsis that is both in use and set counts as fitting, even if characters remain after
    // the last line.
    return (attributes.UseEllipsis() && attributes.GetEllipsis()) || ReachesEndOfText(*this, last);
}

TypeSizeRange TextImp::GetLargestAndSmallestTypeSizes() const
{
    constexpr int32_t kStandInSize = 333;

    TypeSizeRange sizes;
    for (const PARAGRAPH& paragraph : m_paragraphs->All()) {
        const TXT_Attributes& attributes = paragraph.GetAttributes();
        const int32_t ownSize = attributes.GetTypeSize(attributes.GetGlbLang());
        const auto [largest, smallest] = paragraph.IsEmpty() ? TypeSizeRange{ownSize, ownSize}
                                                             : paragraph.Characters().GetLargestAndSmallestTypeSizes();
        sizes = {std::max(sizes.largest, largest), std::min(sizes.smallest, smallest)};
    }
    // The smallest is settled first because the largest may be derived from it: with no size found
    // it becomes 333, and a largest of 0 then becomes max(333, 333) = 333.
    if (sizes.smallest == TypeSizeRange::kNoSmallest)
        sizes.smallest = kStandInSize;
    if (sizes.largest == 0)
        sizes.largest = std::max(sizes.smallest, kStandInSize);
    return sizes;
}
