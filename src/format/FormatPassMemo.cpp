/*
 * Remembers what shaping asks for again and again during a pass: feature records, one-glyph
 * clusters and clusters with a visible symbol. FormatPassScope hangs the memo on the text and
 * takes it off when it ends. A lookup searches a small fixed-size store, and on a miss works out
 * the answer and keeps it there. The answers are references into that store, so a later miss can
 * overwrite or move them.
 */
#include "format/FormatPassMemo.h"

#include <algorithm>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "core/TextImp.h"
#include "glyphs/GlyphClusterFontInfo.h"

namespace QmkTxt {

FeatureRecordMemo::StyleKey::StyleKey(const Styles::Style& style) : m_values(style), m_owners(OwnerLinksOf(style)) {}

bool FeatureRecordMemo::StyleKey::Matches(const Styles::Style& style) const
{
    return OwnerLinksOf(style) == m_owners && m_values == style;
}

std::vector<FeatureRecordMemo::StyleKey::OwnerLink> FeatureRecordMemo::StyleKey::OwnerLinksOf(const Styles::Style& style)
{
    std::vector<OwnerLink> links;
    // Climbs from the style to its outermost owner. A style held by A, which B holds, gives (A's
    // parent, the style's key in A), then (B's parent, A's key in B); a style without an owner
    // gives an empty list.
    for (const Styles::Style* held = &style; const Styles::Style* owner = held->GetOwner(); held = owner)
        links.emplace_back(owner->GetParent(), held->GetKeyInOwner());
    return links;
}

const std::vector<opentype_feature_record>& FeatureRecordMemo::RecordsOf(const CHARACTER& character)
{
    const Styles::Style& own = character.GetOwnEntry().GetCharacterStyle();
    const Styles::Style& paragraph = character.GetParagraphAttributes().GetCharacterStyle();
    const auto known = std::ranges::find_if(m_entries, [&](const Entry& entry) {
        return entry.own.Matches(own) && entry.paragraph.Matches(paragraph);
    });
    if (known != m_entries.end())
        return known->records;

    // The entry added first goes, however recently it was used. With 16 kept, a 17th pair of
    // styles pushes out the first.
    if (m_entries.size() == kMostEntries)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({StyleKey(own), StyleKey(paragraph), character.GetOpenTypeFeatureRecords()});
    return m_entries.back().records;
}

bool KnownGlyphRecords::Entry::Holds(const ShapedGlyph& wanted, ClusterTraits wantedTraits, const Font& wantedFont)
{
    if (!known || glyph != wanted || traits != wantedTraits)
        return false;
    if (font == wantedFont)
        return true;
    // Two null fonts have matched above; a null font on one side only is a miss.
    if (!font || !wantedFont || !font->CanStandFor(*wantedFont))
        return false;
    // Each run describes its font anew, and the next glyph of the same run is then known by the address alone.
    font = wantedFont;
    return true;
}

const ClusterRecord& KnownGlyphRecords::Find(Entry& entry, const ShapedGlyph& glyph, ClusterTraits traits,
                                             const Font& font)
{
    if (!entry.Holds(glyph, traits, font)) {
        const ClusterShape shape{.glyphs = {&glyph, 1}, .ownGlyphs = 1, .traits = traits};
        entry = {glyph, traits, font, WGlyphClusterData::Intern(shape, font), true};
    }
    return entry.record;
}

const ClusterRecord& KnownGlyphRecords::WithSymbol(const ClusterRecord& plain, CGlbChar symbol)
{
    const auto known = std::ranges::find_if(m_symbols, [&](const SymbolEntry& entry) {
        // `known` is tested first because a slot not yet filled has no record to dereference.
        // Records are compared by address, not by content.
        return entry.known && &*entry.plain == &*plain && entry.symbol == symbol;
    });
    if (known != m_symbols.end())
        return known->shown;

    ClusterShape shape = plain->Shape();
    shape.symbol = symbol;
    SymbolEntry& entry = m_symbols[m_nextSymbol];
    // Slots are taken in turn: after slot 7 comes slot 0, so the ninth new pair replaces the
    // first.
    m_nextSymbol = (m_nextSymbol + 1) % kSymbolEntries;
    entry = {plain, symbol, WGlyphClusterData::Intern(shape, plain->GetFontInfo()), true};
    return entry.shown;
}

FormatPassScope::FormatPassScope(TextImp& text) : m_text(text)
{
    // `m_memo` stays null here, which tells the destructor to leave the outer scope's memo in
    // place.
    if (text.GetPassMemo())
        return;
    m_memo = std::make_unique<FormatPassMemo>();
    m_text.SetPassMemo(m_memo.get());
}

FormatPassScope::~FormatPassScope()
{
    if (m_memo)
        m_text.SetPassMemo(nullptr);
}

} // namespace QmkTxt
