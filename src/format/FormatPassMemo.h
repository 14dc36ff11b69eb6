#pragma once

#include <QmkFnt/OpenType.h>
#include <Styles/Style.h>

#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "glyphs/GlyphClusterData.h"

class CHARACTER;
class TextImp;

namespace QmkTxt {

/// The OpenType features that the styles of characters switch on, as shaping asks for them run by run.
///
/// Every paragraph keeps its own copy of its style, so the runs of a story ask styles that differ in their address
/// alone, and each answer reads every feature of the catalogue through the styles' layers. While a pass lasts no
/// style that these inherit from changes, and two styles that hold the same values, have the same parent and whose
/// owners have the same parents then answer every feature alike.
class FeatureRecordMemo
{
public:
    const std::vector<opentype_feature_record>& RecordsOf(const CHARACTER& character);

private:
    /// What a style's answers depend on besides the styles that it inherits from.
    class StyleKey
    {
    public:
        explicit StyleKey(const Styles::Style& style);
        bool Matches(const Styles::Style& style) const;

    private:
        using OwnerLink = std::pair<const Styles::Style*, Styles::PropertyKey>;

        /// The parent of each owner, and the key under which it holds the style below it.
        static std::vector<OwnerLink> OwnerLinksOf(const Styles::Style& style);

        Styles::Style m_values;
        std::vector<OwnerLink> m_owners;
    };

    struct Entry
    {
        StyleKey own;
        StyleKey paragraph;
        std::vector<opentype_feature_record> records;
    };

    /// Far more than the styles of a story's characters.
    static constexpr size_t kMostEntries = 16;

    std::vector<Entry> m_entries;
};

/// The records of the one-glyph clusters that shaping has made, so that a glyph that comes again is not looked for in
/// the pool of every record. A font that can stand for another finds the same records in the pool, and so it does
/// here. The fonts stay alive while they are known here.
class KnownGlyphRecords
{
public:
    using Font = WGlyphClusterData::Font;

    /// Asked for every one-glyph cluster, so that a glyph known in the font of the run is answered here.
    const ClusterRecord& Intern(const ShapedGlyph& glyph, ClusterTraits traits, const Font& font)
    {
        Entry& entry = m_entries[SlotOf(glyph)];
        const bool known = entry.known && entry.font == font && entry.glyph == glyph && entry.traits == traits;
        return known ? entry.record : Find(entry, glyph, traits, font);
    }

    /// The record of `plain` with the symbol that shows its invisible character. Every visible space of a story asks
    /// for the same one, which the pool would otherwise look up anew for each.
    const ClusterRecord& WithSymbol(const ClusterRecord& plain, CGlbChar symbol);

private:
    struct Entry
    {
        ShapedGlyph glyph;
        ClusterTraits traits;
        Font font;
        ClusterRecord record;
        bool known = false;

        /// Takes the font asked for when the one known can stand for it.
        bool Holds(const ShapedGlyph& glyph, ClusterTraits traits, const Font& font);
    };

    static uint32_t SlotOf(const ShapedGlyph& glyph)
    {
        // The top bits of a product are mixed from all bits of the factor. Latin advances at one size differ by
        // amounts that a plain sum with the index maps onto the same low bits, and the commonest letters then took
        // turns in a slot.
        const uint32_t mixed = glyph.index * kIndexMix + static_cast<uint32_t>(glyph.advance) * kAdvanceMix;
        return mixed >> (std::numeric_limits<uint32_t>::digits - kSlotBits);
    }

    /// The slot's record when its font can stand for this one, else the pool's, which then takes the slot.
    const ClusterRecord& Find(Entry& entry, const ShapedGlyph& glyph, ClusterTraits traits, const Font& font);

    /// Room for the glyphs of a few fonts.
    static constexpr uint32_t kSlotBits = 8;
    static constexpr uint32_t kSlots = 1u << kSlotBits;
    static constexpr uint32_t kIndexMix = 0x9E3779B1;
    static constexpr uint32_t kAdvanceMix = 0x85EBCA77;
    std::array<Entry, kSlots> m_entries;

    struct SymbolEntry
    {
        /// Held, so that no other record can take its address while it is known here.
        ClusterRecord plain;
        CGlbChar symbol;
        ClusterRecord shown;
        bool known = false;
    };

    /// A space, a tab and the marks at a paragraph's and a line's end, in a few fonts.
    static constexpr size_t kSymbolEntries = 8;
    std::array<SymbolEntry, kSymbolEntries> m_symbols;
    size_t m_nextSymbol = 0;
};

/// What shaping keeps while a pass of the format loop lasts.
struct FormatPassMemo
{
    FeatureRecordMemo features;
    KnownGlyphRecords glyphs;
};

/// Has the text's shaping keep what it finds for as long as it lives. Within another, it leaves the outer one in use.
class FormatPassScope
{
public:
    explicit FormatPassScope(TextImp& text);
    ~FormatPassScope();
    FormatPassScope(const FormatPassScope&) = delete;
    FormatPassScope& operator=(const FormatPassScope&) = delete;

private:
    TextImp& m_text;
    std::unique_ptr<FormatPassMemo> m_memo;
};

} // namespace QmkTxt
