// Keeping the style table's counts right, and the table small.

#include "chars/CharacterArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

#include <numeric>
#include <unordered_map>

namespace {

// Moves characters between shared style entries and keeps each entry's count in step with the
// characters on it, entry 0 having one more as its own hold. An entry that loses its last
// character is cleared in place, so the indexes of the others stay valid until the table is
// compacted. Merging sends the characters of equal entries to the first of them, and compacting
// recounts everything before it closes the gaps. A character that changes its index also has its
// line cleared.
void ClearFreedEntry(CHARINFO& entry)
{
    static_cast<CharInfoState&>(entry) = {};
    entry.Clear();
}

// A line keeps the style indexes of its characters in what it generates, so even a move to an equal entry concerns it.
void InvalidateLineOf(const CHARACTER& character)
{
    if (const std::shared_ptr<WGlyphCluster>& cluster = character.GetGlyphCluster()) {
        if (const std::shared_ptr<WGlyphClusterList> list = cluster->GetList())
            list->Clear(/*rebreak=*/true);
    }
}

/// Leaves the character alone on its entry. False when the table has no room for that.
bool GivePrivateEntry(CHARACTERARRAY& chars, int32_t index)
{
    const CHARINFO& shared = chars.GetAt(index).GetOwnEntry();
    // On entry 0 a single character makes the count 2, because of the entry's own hold, so it gets
    // a copy even there.
    if (shared.refCount == 1)
        return true;

    auto copy = std::make_unique<CHARINFO>(shared);
    // The move below counts the character in. With the count of the shared entry, the copy would
    // never become free.
    copy->refCount = 0;
    const int32_t styleIndex = chars.AddCharInfo(std::move(copy));
    if (styleIndex >= 0)
        chars.SetCharStyleIndex(index, styleIndex);
    return styleIndex >= 0;
}

} // namespace

bool CHARACTERARRAY::RepairStyleIndex(CHARACTER& character)
{
    if (character.GetStyleIndex() < GetCharInfoCount())
        return false;
    // Nothing is released, since the old index has no entry.
    character.SetStyleIndex(kBaseEntry);
    ++GetCharInfo(kBaseEntry).refCount;
    return true;
}

void CHARACTERARRAY::SetCharStyleIndex(int32_t index, int32_t styleIndex)
{
    CHARACTER& character = GetAt(index);
    RepairStyleIndex(character);
    const int32_t oldIndex = character.GetStyleIndex();
    if (oldIndex == styleIndex)
        return;

    // Compared before the release, which can clear the old entry along with its language.
    if (GetEntryLanguage(oldIndex) != GetEntryLanguage(styleIndex))
        character.SetSpellState(SpellState::Unchecked);
    ReleaseCharInfo(oldIndex);
    character.SetStyleIndex(styleIndex);
    ++GetCharInfo(styleIndex).refCount;
    InvalidateLineOf(character);
}

void CHARACTERARRAY::ReleaseCharInfo(int32_t styleIndex)
{
    CHARINFO& entry = GetCharInfo(styleIndex);
    --entry.refCount;
    if (HasCharactersOn(styleIndex))
        return;

    m_tableChanged = true;
    // Entry 0 keeps its own hold and the paragraph's language, even when a stream has miscounted it.
    if (styleIndex == kBaseEntry)
        entry.refCount = 1;
    else
        ClearFreedEntry(entry);
}

void CHARACTERARRAY::SetCharKind(int32_t index, CharKind kind)
{
    // Comes before the index check, so the runs are dropped even for an index outside the array.
    ClearRunEnds();
    if (index < 0 || index >= GetCount())
        return;

    CHARACTER& character = GetAt(index);
    if (character.IsEmbeddedGraphic() && kind != CharKind::EmbeddedGraphic) {
        character.SetGlbChar(SPACE);
        // Other characters on the entry may still show the graphic, so it is removed from a
        // private copy. If the table has no room for one, the entry keeps it.
        if (character.GetOwnEntry().GetGraphic() && GivePrivateEntry(*this, index)) {
            CHARINFO& entry = character.GetOwnEntry();
            entry.SetGraphic(nullptr);
            entry.SetUseEmbeddedGraphic(false);
            // The remembered hash was made with the graphic still in the entry.
            entry.knownHash = 0;
        }
        m_tableChanged = true;
    }
    character.SetKind(kind);
    if (kind == CharKind::DropCap)
        GivePrivateEntry(*this, index);
}

std::vector<int32_t> CHARACTERARRAY::AllStyleIndexes() const
{
    // Each index starts out standing for itself, so callers change only the ones that go
    // elsewhere.
    std::vector<int32_t> indexes(m_charInfos.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

void CHARACTERARRAY::RedirectCharInfos(std::span<const int32_t> targets)
{
    // An entry that others are sent to must keep its own index in the list. Otherwise its new
    // characters would sit on an entry that is cleared below.
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (const int32_t styleIndex = GetAt(i).GetStyleIndex(); styleIndex < std::ssize(targets))
            SetCharStyleIndex(i, targets[styleIndex]);
    }
    // A count from a stream can be higher than the characters that have left.
    for (int32_t i = kBaseEntry + 1; i < std::ssize(targets); ++i) {
        if (targets[i] != i) {
            ClearFreedEntry(GetCharInfo(i));
            m_tableChanged = true;
        }
    }
}

void CHARACTERARRAY::MergeEqualCharInfos()
{
    std::vector<int32_t> targets = AllStyleIndexes();
    std::unordered_multimap<size_t, int32_t> distinct;
    bool anyEqual = false;
    for (int32_t i = 0; i < GetCharInfoCount(); ++i) {
        CHARINFO& entry = GetCharInfo(i);
        if (entry.IsFree())
            continue;
        entry.knownHash = entry.Hash();
        const auto [first, last] = distinct.equal_range(entry.knownHash);
        // The hash only narrows the search, and equality decides. If entries 1 and 3 of five are
        // equal, the targets are 0, 1, 2, 1, 4.
        const auto equal =
            std::find_if(first, last, [&](const auto& earlier) { return GetCharInfo(earlier.second).IsEqual(entry); });
        if (equal == last) {
            distinct.emplace(entry.knownHash, i);
        } else {
            targets[i] = equal->second;
            anyEqual = true;
        }
    }
    if (anyEqual)
        RedirectCharInfos(targets);
}

void CHARACTERARRAY::RecountCharInfos()
{
    std::vector<int32_t> counts(m_charInfos.size());
    counts[kBaseEntry] = 1;
    for (CHARACTER& character : *this) {
        // What the repair adds to entry 0 does no harm, as the counts made here replace the old
        // ones at the end.
        RepairStyleIndex(character);
        ++counts[character.GetStyleIndex()];
    }
    for (int32_t i = 0; i < GetCharInfoCount(); ++i) {
        CHARINFO& entry = GetCharInfo(i);
        if (counts[i] == 0 && !entry.IsFree())
            ClearFreedEntry(entry);
        entry.refCount = counts[i];
    }
}

void CHARACTERARRAY::CompactCharInfos(bool trim)
{
    if (m_charInfos.empty())
        return;
    RecountCharInfos();

    std::vector<int32_t> places = AllStyleIndexes();
    bool anyMoved = false;
    int32_t lastUsed = GetCharInfoCount() - 1;
    // Fills gaps from the front with used entries from the back. With 1 and 3 of five entries
    // free, entry 4 moves to 1, and the next round ends with 2 as the last one used.
    for (int32_t gap = kBaseEntry + 1;; ++gap) {
        // Relies on entry 0 not being free, which stops the walk at the front.
        while (GetCharInfo(lastUsed).IsFree())
            --lastUsed;
        if (gap >= lastUsed)
            break;
        if (GetCharInfo(gap).IsFree()) {
            std::swap(m_charInfos[gap], m_charInfos[lastUsed]);
            places[lastUsed] = gap;
            anyMoved = true;
        }
    }

    if (anyMoved) {
        for (CHARACTER& character : *this) {
            if (const int32_t place = places[character.GetStyleIndex()]; place != character.GetStyleIndex()) {
                // Set directly, because the count has moved along with the entry. Going through a
                // release would take it down wrongly.
                character.SetStyleIndex(place);
                InvalidateLineOf(character);
            }
        }
        m_tableChanged = true;
    }
    // Without trimming, the free entries stay at the end and the table keeps its size.
    if (trim)
        m_charInfos.resize(lastUsed + 1);
}
