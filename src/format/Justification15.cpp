// Justification by the oldest rules: word spaces first, up to their limit, then letters; Arabic words are drawn out
// with kashidas, at one letter of each word.

#include <BvnMath/Rounding.h>

#include <algorithm>
#include <array>
#include <vector>

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/FormatterVersions.h"
#include "format/GCPHelper.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;

namespace QmkTxt {
namespace {

constexpr CGlbChar kTatweel{U'\u0640'};
/// Arabic letters that are drawn out before other joining letters.
constexpr std::array kLongLetters{CGlbChar{U'\u0633'}, CGlbChar{U'\u0634'}, CGlbChar{U'\u0628'}, CGlbChar{U'\u062D'},
                                  CGlbChar{U'\u0642'}};

/// How strongly a cluster asks for a kashida; 0 for none.
enum KashidaClass : int32_t
{
    // The order of the values matters: Count keeps the highest class found in the line, and
    // AddKashidas then draws out only clusters of exactly that class.
    kNoKashida = 0,
    kJoiningLetter = 1,
    kLongLetter = 2,
    kTatweelLetter = 3,
};

/// Limits of spacing in millionths of the average space, for artistic text.
constexpr int32_t kArtisticMaxWordSpacing = 3 * TXT_Spacing::kWhole;
constexpr int32_t kArtisticMaxLetterSpacing = 2 * TXT_Spacing::kWhole;

bool IsBlankCode(CGlbChar ch)
{
    // Tabs, returns and other control codes count as blanks too. A glyph index is a number within
    // a font, so a low one says nothing about being blank.
    return !ch.IsGlyphIndex() && ch.Code() <= SPACE.Code();
}

/// Blanks, East-Asian characters and breaking no-break spaces take the word spacing.
bool IsWordSpace(const CHARACTER& character)
{
    const CGlbChar ch = character.GetGlbChar();
    return IsBlankCode(ch) || character.IsFarEast() || (ch == GLBCHAR_NONBREAKSPACE && !character.IsKind3());
}

CGlbChar PlainCode(CGlbChar ch)
{
    // Gives a glyph index the form of an ordinary code with the same number, which is what the
    // joining test is handed.
    return ch.IsGlyphIndex() ? CGlbChar(char32_t{ch.Code()}) : ch;
}

/// A letter that takes kashidas, and the width of one.
struct KashidaPoint
{
    // Not owned. The points live no longer than the AddKashidas call that collects them.
    WGlyphCluster* cluster = nullptr;
    int32_t weight = 0;
};

struct SpacingLimits
{
    // Not enforced as a lower bound: it is subtracted from the maximum to find how far a word
    // space may grow.
    int32_t minWord = 0;
    int32_t maxWord = 0;
    int32_t maxLetter = 0;
};

// The normal spacing takes part in the minimum and maximum, so a maximum set below it cannot pull
// the limit under the normal spacing.
SpacingLimits LimitsOf(const PARAGRAPH& paragraph)
{
    const ParagraphStyle& style = paragraph.GetAttributes();
    if (paragraph.GetSharedData().artistic)
        return {style.GetInterWordSpacing(), kArtisticMaxWordSpacing, kArtisticMaxLetterSpacing};
    return {.minWord = std::min(style.GetMinInterWordSpacing(), style.GetInterWordSpacing()),
            .maxWord = std::max(style.GetMaxInterWordSpacing(), style.GetInterWordSpacing()),
            .maxLetter = std::max(style.GetMaxInterCharSpacing(), style.GetInterCharSpacing())};
}

// Half of the whole, taken of an average of 240, gives 120.
int32_t OfAverage(int64_t millionths, int64_t average)
{
    return BvnMath::RoundToInt32(static_cast<double>(millionths) / TXT_Spacing::kWhole * static_cast<double>(average));
}

// A count of 0 or less gives 0. JustifyLine takes the last visible character out of the counts,
// which can bring them down to 0 or below. The division drops the remainder: 100 over 3 places
// gives 33 each, and 1 stays unused.
int32_t Divided(int64_t amount, int64_t count)
{
    return count >= 1 ? ClampToInt32(amount / count) : 0;
}

} // namespace

struct WFormatter15::Stretch
{
    /// Characters up to and including this one are left as they are.
    int32_t start = 0;
    // JustifyLine moves this back by one for an East-Asian character at the end, so it may lie
    // just before the line.
    int32_t lastVisible = 0;
    // The end of the line with its trailing blanks, which also receive spacing.
    int32_t last = 0;
    // While this is false, right-to-left characters are counted and spaced like the others.
    bool rightToLeftEnabled = false;
};

// Filled by Count, which puts a cluster into one group at most. Right-to-left spaces have a count
// but add nothing to the widths.
struct WFormatter15::JustificationCounts
{
    int32_t wordSpaces = 0;
    int64_t wordSpaceWidth = 0;
    int32_t ordinary = 0;
    int64_t ordinaryWidth = 0;
    int32_t rightToLeftSpaces = 0;
    int32_t unjoined = 0;
    // Includes joined and unjoined letters. If it stays 0, nothing is set aside for right-to-left
    // text.
    int64_t rightToLeftWidth = 0;
    int32_t kashidaClass = kNoKashida;
};

// Tells whether the cluster is Arabic and joins the character that follows it in the text, which
// is where it could be drawn out.
bool WFormatter15::IsKashidaConnectable(const PARAGRAPH& paragraph, const WGlyphCluster& cluster) const
{
    const CHARACTER* character = cluster.GetFirstCharacter();
    if (!character || !character->IsRTL() || !character->GetGlbLang().IsArabic())
        return false;

    int32_t last = character->GetIndex();
    // The cluster may cover several characters, and the joining test needs the one after the
    // highest of them.
    for (int32_t i = 0; i < cluster.GetCharacterCount(); ++i)
        last = std::max(last, cluster.GetCharacter(i)->GetIndex());
    if (!paragraph.HasCharacter(last + 1) || !cluster.GetFontInfo())
        return false;

    const std::array codes{PlainCode(paragraph.GetCharacter(last).GetGlbChar()),
                           PlainCode(paragraph.GetCharacter(last + 1).GetGlbChar())};
    return GCPHelper::CanCharBeConnectedToNextChar(cluster.GetFontInfo()->GetFontHandle().get(), codes);
}

// Looks back over diacritics to the letter before, because marks do not break the join between two
// letters.
bool WFormatter15::IsJoinedFromPrevious(const PARAGRAPH& paragraph, const CHARACTER& character) const
{
    if (!character.IsRTL() || !character.GetGlbLang().IsArabic())
        return false;
    for (int32_t index = character.GetIndex() - 1; index >= 0;) {
        const auto& cluster = paragraph.GetCharacter(index).GetGlyphCluster();
        if (!cluster)
            return false;
        if (!cluster->IsDiacritic())
            return IsKashidaConnectable(paragraph, *cluster);
        // Taking the smaller index makes the search move back at every step, so it ends even if
        // the cluster starts further on.
        index = std::min(index, cluster->GetFirstCharIndex()) - 1;
    }
    return false;
}

int32_t WFormatter15::GetKashidaClass(const PARAGRAPH& paragraph, const WGlyphCluster& cluster) const
{
    if (!IsKashidaConnectable(paragraph, cluster))
        return kNoKashida;
    // A cluster of several characters has no single letter to look up, so it gets the ordinary
    // joining class.
    if (cluster.GetCharacterCount() > 1)
        return kJoiningLetter;
    const CGlbChar ch = cluster.GetFirstCharacter()->GetGlbChar();
    if (ch == kTatweel)
        return kTatweelLetter;
    return std::ranges::find(kLongLetters, ch) != kLongLetters.end() ? kLongLetter : kJoiningLetter;
}

// The steps depend on their order. Clusters are counted first, right-to-left text then takes its
// share of the free width, and words and letters get what is left. The amounts are then applied to
// the clusters, and the alignment reads the same amounts last.
void WFormatter15::JustifyLine(PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                               TXT_Justify justify) const
{
    if (line.lastVisible < 0)
        return;

    const CHARACTERARRAY& chars = paragraph.Characters();
    LineJustification& amounts = fit.justification;
    // Without a tab or return, the start is the character before the line. With a line from 10 to
    // 30 and a tab at 17, only characters from 18 on are stretched, so that text before the tab
    // keeps its place.
    Stretch stretch{.start = FindLastTabOrCReturn(chars, {line.chars.first, line.lastVisible}),
                    .lastVisible = line.lastVisible,
                    .last = line.chars.last,
                    .rightToLeftEnabled = paragraph.IsDefaultRTL()};
    amounts.lastFixedChar = stretch.start;
    // An East-Asian character at the end takes no room after itself.
    if (chars.GetAt(stretch.lastVisible).IsFarEast())
        --stretch.lastVisible;

    JustificationCounts counts;
    // The list need not follow the order of the text, so clusters are chosen by character index
    // and not by position.
    for (int32_t position = 0; position < fit.clusters->GetCount(); ++position) {
        const auto cluster = fit.clusters->GetAt(position);
        const CHARACTER* character = cluster ? cluster->GetFirstCharacter() : nullptr;
        const int32_t index = character ? character->GetIndex() : kNoIndex;
        if (character && index > stretch.start && index <= stretch.lastVisible)
            Count(paragraph, stretch, *cluster, counts);
    }
    // The last visible character has nothing after it to widen. Once it lies before the line, it is not there to read.
    if (stretch.lastVisible >= line.chars.first) {
        // A right-to-left letter that joins the next was not counted as unjoined, so there is
        // nothing to take back for it.
        const CHARACTER& lastVisible = chars.GetAt(stretch.lastVisible);
        if (stretch.rightToLeftEnabled && lastVisible.IsRTL()) {
            const auto& cluster = lastVisible.GetGlyphCluster();
            if (!cluster || !IsKashidaConnectable(paragraph, *cluster))
                --counts.unjoined;
        } else {
            --counts.ordinary;
        }
    }

    int64_t free = line.free;
    if (counts.rightToLeftWidth > 0)
        free -= ShareWithRightToLeft(paragraph, fit, stretch, counts, free);
    SpaceWordsAndLetters(paragraph, amounts, counts, free);

    ApplyJustificationSpacing(paragraph, *fit.clusters, stretch, amounts);
    // The alignment has to start from the end that was used for counting, so it gets a copy of the
    // line with that end.
    MeasuredLine justified = line;
    justified.lastVisible = stretch.lastVisible;
    AdjustAlignment(paragraph, fit, justified, justify);
}

void WFormatter15::Count(const PARAGRAPH& paragraph, const Stretch& stretch, const WGlyphCluster& cluster,
                         JustificationCounts& counts) const
{
    const CHARACTER& character = *cluster.GetFirstCharacter();
    const bool rightToLeft = stretch.rightToLeftEnabled && character.IsRTL();
    if (IsWordSpace(character)) {
        if (rightToLeft) {
            ++counts.rightToLeftSpaces;
            return;
        }
        ++counts.wordSpaces;
        // A no-break space is as wide as it is shown.
        counts.wordSpaceWidth +=
            character.GetGlbChar() == GLBCHAR_NONBREAKSPACE ? cluster.GetGlyphsAdvance() : character.GetFontMetric3();
        return;
    }
    // Diacritics land here even in right-to-left text, so they add to the ordinary width and ask
    // for no kashida. Special spaces are left out because they keep their width.
    if (!stretch.rightToLeftEnabled || cluster.IsDiacritic()) {
        if (!character.GetGlbChar().IsSpecialSpaceChar(character.IsKind3())) {
            ++counts.ordinary;
            counts.ordinaryWidth += cluster.GetGlyphsAdvance();
        }
        return;
    }
    if (rightToLeft) {
        // A joined letter can be drawn out and gives its class; an unjoined one can take space
        // after it. Both add to the width that decides the share.
        if (IsKashidaConnectable(paragraph, cluster))
            counts.kashidaClass = std::max(counts.kashidaClass, GetKashidaClass(paragraph, cluster));
        else
            ++counts.unjoined;
        counts.rightToLeftWidth += cluster.GetGlyphsAdvance();
        return;
    }
    ++counts.ordinary;
    counts.ordinaryWidth += cluster.GetGlyphsAdvance();
}

// Returns how much of the free width was used, for the caller to subtract. With ordinary text 3000
// wide, right-to-left text 1000 wide and 400 free, the share is 100. If kashidas take 70 of it,
// the other 30 go to spaces, or to unjoined letters where there are no spaces. With neither, 70 is
// returned and the 30 go back to the ordinary text.
int64_t WFormatter15::ShareWithRightToLeft(const PARAGRAPH& paragraph, LINEFITDATA& fit, const Stretch& stretch,
                                           const JustificationCounts& counts, int64_t free) const
{
    // The caller makes sure that the right-to-left width is above 0, so the divisor is too.
    const double part = static_cast<double>(counts.rightToLeftWidth) /
                        static_cast<double>(counts.ordinaryWidth + counts.rightToLeftWidth);
    int64_t share = static_cast<int64_t>(part * static_cast<double>(free));
    // Kept because the kashidas are deducted from the share below.
    const int64_t taken = share;
    if (counts.kashidaClass > kNoKashida)
        share -= AddKashidas(paragraph, stretch, counts.kashidaClass, share);

    LineJustification& amounts = fit.justification;
    amounts.perRTLSpace = 0;
    amounts.perRTLLetter = 0;
    if (counts.rightToLeftSpaces > 0)
        amounts.perRTLSpace = Divided(share, counts.rightToLeftSpaces);
    else if (counts.unjoined > 0)
        amounts.perRTLLetter = Divided(share, counts.unjoined);
    else
        return taken - share;
    // What the division into equal parts dropped counts as taken as well.
    return taken;
}

int64_t WFormatter15::AddKashidas(const PARAGRAPH& paragraph, const Stretch& stretch, int32_t kashidaClass,
                                  int64_t share) const
{
    // The last letter of the strongest class in each word, from the end of the line.
    const CHARACTERARRAY& chars = paragraph.Characters();
    std::vector<KashidaPoint> points;
    int64_t total = 0;
    for (int32_t index = stretch.lastVisible; index > stretch.start;) {
        const auto& cluster = chars.GetAt(index).GetGlyphCluster();
        if (!cluster || GetKashidaClass(paragraph, *cluster) != kashidaClass) {
            --index;
            continue;
        }
        points.push_back({cluster.get(), cluster->GetKashidaAdvance()});
        total += points.back().weight;
        // One letter per word is enough, so the search goes on before the blank that precedes this
        // word.
        int32_t blank = index - 1;
        while (blank > stretch.start + 1 && !IsBlankCode(chars.GetAt(blank).GetGlbChar()))
            --blank;
        index = blank - 1;
    }
    // No letter was found, or the kashidas have no width; the division below needs a total above
    // 0.
    if (total <= 0)
        return 0;

    // One kashida at each point makes a full round, and what remains buys single extra ones in
    // turn. With a share of 95 and widths of 30 and 10, there are 2 rounds and 15 left: the first
    // point is too wide for an extra one, the second gets it, and 90 is given.
    const int64_t each = share / total;
    int64_t rest = share % total;
    int64_t given = 0;
    for (const KashidaPoint& point : points) {
        int64_t count = each;
        if (point.weight < rest) {
            ++count;
            rest -= point.weight;
        }
        // What the cap cuts off is not offered to the other points. It is missing from the
        // returned sum, so the caller can still spend it on spaces.
        count = std::min<int64_t>(count, kMaxAddedGlyphs);
        if (count <= 0)
            continue;
        point.cluster->AddLeadingGlyph(point.cluster->GetKashida(), ClampToInt32(count));
        given += count * point.weight;
    }
    return given;
}

void WFormatter15::SpaceWordsAndLetters(const PARAGRAPH& paragraph, LineJustification& amounts,
                                        const JustificationCounts& counts, int64_t free) const
{
    if (counts.wordSpaces == 0) {
        // Without word spaces, the letters take the whole width and no limit applies.
        amounts.perLetter = Divided(free, counts.ordinary);
        return;
    }

    const int64_t average = counts.wordSpaceWidth / counts.wordSpaces;
    const SpacingLimits limits = LimitsOf(paragraph);
    const int32_t wordLimit = OfAverage(int64_t{limits.maxWord} - limits.minWord, average);
    const int32_t letterLimit = OfAverage(limits.maxLetter, average);

    // First try: the spaces take everything, and letters are touched only if that exceeds the word
    // limit.
    amounts.perSpace = Divided(free, counts.wordSpaces);
    if (wordLimit >= amounts.perSpace)
        return;
    amounts.perLetter = Divided(free - int64_t{wordLimit} * counts.wordSpaces, counts.ordinary);
    amounts.perLetter = std::min(amounts.perLetter, letterLimit);
    // The word limit gives way once the letters have reached theirs. With 800 free, 4 spaces
    // limited to 120 and 40 letters limited to 5, the letters could take 8 but get 5, and the
    // spaces share the remaining 600 at 150 each.
    amounts.perSpace = Divided(free - int64_t{amounts.perLetter} * counts.ordinary, counts.wordSpaces);
}

// Goes on past the last visible character to the end of the line, so trailing blanks are widened
// too; AdjustAlignment allows for that.
void WFormatter15::ApplyJustificationSpacing(const PARAGRAPH& paragraph, const WGlyphClusterList& clusters,
                                             const Stretch& stretch, const LineJustification& amounts) const
{
    for (int32_t position = 0; position < clusters.GetCount(); ++position) {
        const auto cluster = clusters.GetAt(position);
        const CHARACTER* character = cluster ? cluster->GetFirstCharacter() : nullptr;
        const int32_t index = character ? character->GetIndex() : kNoIndex;
        if (!character || index <= stretch.start || index > stretch.last)
            continue;

        const CGlbChar ch = character->GetGlbChar();
        const bool rightToLeft = stretch.rightToLeftEnabled && character->IsRTL();
        int32_t amount = 0;
        // These spaces have a fixed width and are not stretched.
        if (ch == GLBCHAR_ENSPACE || ch == GLBCHAR_EMSPACE || ch == GLBCHAR_QUARTERSPACE)
            continue;
        if (IsWordSpace(*character))
            amount = rightToLeft ? amounts.perRTLSpace : amounts.perSpace;
        else if (rightToLeft)
            amount = cluster->IsDiacritic() || IsJoinedFromPrevious(paragraph, *character) ? 0 : amounts.perRTLLetter;
        else if (index < stretch.last)
            amount = amounts.perLetter;
        // Added to what the cluster already has, so calling this twice for one line would widen it
        // twice.
        if (amount != 0)
            cluster->SetTrailingJustification(ClampToInt32(int64_t{cluster->GetTrailingJustification()} + amount));
    }
}

// In a fully justified right-to-left paragraph, the trailing blanks lie at the left and have to be
// moved out of the way of the text.
void WFormatter15::AdjustAlignment(const PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                                   TXT_Justify justify) const
{
    if (!IsFullJustification(justify) || !paragraph.IsRTL())
        return;

    // What the blanks after the visible end were given; a last visible character before the line is not read.
    const LineJustification& amounts = fit.justification;
    const bool rightToLeftEnabled = paragraph.IsDefaultRTL();
    int64_t trailing = 0;
    // The last visible character may have been moved to just before the line, so the count starts
    // no earlier than the line's first character.
    for (int32_t index = std::max(line.lastVisible, line.chars.first); index < line.chars.last; ++index) {
        const bool rightToLeft = rightToLeftEnabled && paragraph.GetCharacter(index).IsRTL();
        trailing += rightToLeft ? amounts.perRTLSpace : amounts.perSpace;
    }

    // These widths were measured before justification, so what the blanks gained is subtracted
    // separately. With 900 visible, 930 in total and 20 gained, the wrapped line moves by 900 - 20
    // - 930 = -50, which is the 30 of the blanks plus their 20.
    const int64_t used = line.widths.total;
    const int64_t visible = line.widths.core;
    const int64_t available = line.available;
    int64_t offset = fit.leftOffset;
    if (!paragraph.GetSharedData().IsUnwrappedArtistic())
        offset += visible - trailing - used;
    else if (amounts.perSpace == 0 && amounts.perRTLSpace == 0)
        offset += used > available ? -used : visible - used - available;
    else
        offset += visible - trailing - used - available;
    fit.leftOffset = ClampToInt32(offset);
}

} // namespace QmkTxt
