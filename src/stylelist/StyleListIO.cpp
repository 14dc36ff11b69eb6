// The style list's block: the selected styles, after the properties that they use.

#include <QmkTxt/StyleList.h>
#include <Windows/CodePages.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ranges>

#include "persist/ByteWriter.h"
#include "stylelist/ConvertedProps.h"
#include "stylelist/FormatLevels.h"
#include "stylelist/InnerStyle.h"
#include "stylelist/LoadedStyleSet.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/StyleStream.h"

using namespace styleio;

namespace {

// A level holds from its release up to the next newer entry, so the table must stay sorted from
// the newest down for the first match to be right.
struct LevelStart
{
    WVersion from;
    int level;
};

/// From the newest down.
constexpr LevelStart kLevelStarts[] = {
    {{22, 0, 0}, kTodaysIndentsLevel}, {{14, 0, 0}, kHangingBulletLevel}, {{13, 0, 0}, kFullHyphenationLevel},
    {{12, 50, 0}, kRecordFillLevel},   {{12, 0, 0}, kWideTextLevel},      {{10, 0, 0}, kFontGroupsLevel},
    {{9, 0, 0}, kDirectionLevel},
};

/// The one release before 9.0 that already wrote the direction.
constexpr WVersion kEarlyDirectionRelease{8, 0, 1};

/// What the callback's int length can carry.
constexpr uint64_t kLongestBlock = std::numeric_limits<int>::max();

bool IsParagraphStyle(const WInnerStyle* style)
{
    return style->GetStyleType() == StyleType::ParagraphText;
}

} // namespace

// Release 12.60 fails the entries for 22, 14 and 13 and stops at 12.50, which gives
// kRecordFillLevel. Release 8.0.1 gives kDirectionLevel by the exact match, while any other
// release before 9.0 gives 0.
int StyleIOLevelFromVersion(const WDocVersion& version)
{
    const WVersion release = version.GetVersion();
    if (release == kEarlyDirectionRelease)
        return kDirectionLevel;
    const auto start = std::ranges::find_if(kLevelStarts, [&](const LevelStart& s) { return release >= s.from; });
    return start != std::end(kLevelStarts) ? start->level : 0;
}

// Writing

int WStyleList::Write32(void* context, STYLEIO_Writer writer, int* total, const WDocVersion& version,
                        unsigned codePage)
{
    const int level = StyleIOLevelFromVersion(version);
    m_formatLevel = level;
    // The same snapshot serves the conversion before writing and the restoration after it, so both
    // passes visit the same styles.
    std::vector<WInnerStyle*> paragraphStyles = GetInnerStyles();
    std::erase_if(paragraphStyles, std::not_fn(IsParagraphStyle));
    bool written = false;
    {
        // The inner block ends the life of the converted properties while m_formatLevel still
        // holds the level being written.
        ConvertedProps converted(GetPropertyBag());
        for (WInnerStyle* style : paragraphStyles)
            style->AdjustDependentStylesBeforeWriting(level, converted);
        StyleStreamWriter out(context, writer, total);
        written = WriteSelectedStyles(out, level, codePage);
        // Also after a refusal: the list is to stay as it was, but for the selection.
        for (WInnerStyle* style : paragraphStyles)
            style->RestoreDependentStylesAfterWriting(converted);
    }
    m_formatLevel = kNoLevel;
    return written;
}

bool WStyleList::WriteSelectedStyles(StyleStreamWriter& out, int level, uint32_t codePage)
{
    std::vector<WInnerStyle*> selected = GetInnerStyles();
    std::erase_if(selected, std::not_fn(&WInnerStyle::IsSelected));
    if (!out.U32(static_cast<uint32_t>(selected.size())))
        return false;
    // An empty selection is written as the count 0 alone, without a property section; Read32
    // likewise stops at a count below 1.
    if (selected.empty())
        return true;
    // Records name their properties by reference, and ReadRecord looks these up at once, so the
    // properties have to come first.
    if (!GetPropertyBag().WriteSection(out, level))
        return false;
    for (WInnerStyle* style : selected) {
        if (!out.U32(static_cast<uint32_t>(style->GetStyleType())) ||
            !out.Object(STYLEIO_BlockType::InnerStyleRef, style) || !style->WriteRecord(out, level, codePage))
            return false;
        // Each style is deselected once its record is out. After a refusal the styles not yet
        // written therefore stay selected.
        style->SetSelected(false);
    }
    return true;
}

// Writes the record alone: the type and the style's own reference, which precede it in the block,
// come from WriteSelectedStyles.
int WInnerStyle::Write32(void* context, STYLEIO_Writer writer, int* total, int level, unsigned codePage) const
{
    StyleStreamWriter out(context, writer, total);
    return WriteRecord(out, level, codePage);
}

bool WInnerStyle::WriteRecord(StyleStreamWriter& out, int level, uint32_t codePage) const
{
    if (!out.Object(STYLEIO_BlockType::InnerStyleRef, m_parent) || !out.U32(m_named) || !out.U32(m_default))
        return false;
    if (!(level >= kWideTextLevel ? WriteNameWide(out) : WriteNameNarrow(out, codePage)))
        return false;
    // A kind that the level does not store is left out without a placeholder. ReadRecord must go
    // through the same kinds in the same order with the same test, or every later reference would
    // be taken for the wrong kind.
    for (const PropertyKind kind : KindsOf(m_type)) {
        if (IsStoredAt(kind, level) && !out.Object(STYLEIO_BlockType::PropertyRef, GetOwnProperty(kind)))
            return false;
    }
    return true;
}

// The length counts UTF-16 units, not bytes: a name of three units is written as 3 and then 6
// bytes. An empty name is the length 0 with no data after it.
bool WInnerStyle::WriteNameWide(StyleStreamWriter& out) const
{
    if (m_name.size() > kLongestBlock / sizeof(char16_t))
        return false;
    ByteWriter units;
    units.Utf16(m_name);
    return out.U32(static_cast<uint32_t>(m_name.size())) && (m_name.empty() || out.Data(units));
}

bool WInnerStyle::WriteNameNarrow(StyleStreamWriter& out, uint32_t codePage) const
{
    const std::string converted = WideCharToMultiByte(codePage, m_name);
    // A value means that the host took the string on, and tells whether that succeeded; no value
    // means that it declined.
    if (const std::optional<bool> taken = out.NarrowString(converted))
        return *taken;
    // Equality is refused too, because the terminator adds one more byte.
    if (converted.size() >= kLongestBlock)
        return false;
    // The host declined the string: it goes as data, with its terminator.
    ByteWriter terminated;
    terminated.Bytes(std::span(reinterpret_cast<const uint8_t*>(converted.data()), converted.size()));
    terminated.U8(0);
    // Unlike the wide form, the length includes the terminator: three converted bytes are
    // announced as 4.
    return out.U32(static_cast<uint32_t>(terminated.Size())) && out.Data(terminated);
}

// Reading

int WStyleList::Read32(void* context, STYLEIO_Reader reader, int* total, const WDocVersion& version,
                       unsigned codePage)
{
    const int level = StyleIOLevelFromVersion(version);
    // Only the first block of a load marks the styles present. With a level still set, the marks
    // stay as they are, so styles from an earlier block of the same load still count as read and
    // get their indents converted.
    if (m_formatLevel == kNoLevel)
        MarkStylesBeforeRead(true);
    m_formatLevel = level;
    // Otherwise a later ReadV6_32 would take a load of its own form to be open and end it.
    m_loadingV6 = false;
    for (WInnerStyle* style : GetInnerStyles())
        style->SetSelected(false);

    StyleStreamReader in(context, reader, total);
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return 0;
    // Read as signed, a count such as 0xFFFFFFFF becomes -1 and ends the load like an empty block.
    const auto styles = static_cast<int32_t>(*count);
    // What was read before a failure stays loaded, and the load goes on.
    if (styles < 1 || !GetPropertyBag().ReadSection(in, level, codePage))
        return 1;
    // Records carry no length of their own, so after a broken one the start of the next is unknown
    // and the loop stops.
    for (int32_t index = 0; index < styles && LoadStyle(in, level, codePage); ++index) {
    }
    return 1;
}

int WStyleList::LoadStyle(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    StyleStreamReader in(context, reader, total);
    return LoadStyle(in, level, codePage);
}

bool WStyleList::LoadStyle(StyleStreamReader& in, int level, uint32_t codePage)
{
    const std::optional<uint32_t> type = in.U32();
    // An unknown type gives null before anything was adopted, so there is nothing to take back.
    WInnerStyle* style = type ? CreateInnerStyleOfType(static_cast<StyleType>(*type)) : nullptr;
    if (!style)
        return false;
    const std::optional<uint32_t> id = in.Reference();
    if (id && style->ReadRecord(in, level, codePage) && AddStyleToLoadedList(style) &&
        AddLoadedStyleToTheMap(*id, style))
        return true;
    // Nothing else knows of a style whose record broke off.
    if (!m_loadedStyles || !m_loadedStyles->Contains(*style))
        RemoveStyleFromTheList(*style);
    return false;
}

int WInnerStyle::Read32(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    StyleStreamReader in(context, reader, total);
    return ReadRecord(in, level, codePage);
}

bool WInnerStyle::ReadRecord(StyleStreamReader& in, int level, uint32_t codePage)
{
    const std::optional<uint32_t> parent = in.Reference();
    // Each field is read only if the one before it arrived, so a single test of the last covers
    // all three.
    const std::optional<uint32_t> named = parent ? in.U32() : std::nullopt;
    const std::optional<uint32_t> isDefault = named ? in.U32() : std::nullopt;
    if (!isDefault)
        return false;
    SetParent(nullptr);
    // Only the id is kept, since the parent's record may come later in the block: the list can
    // hold a child ahead of its parent.
    m_storedParentId = *parent;
    m_default = *isDefault != 0;
    if (!(level >= kWideTextLevel ? ReadNameWide(in) : ReadNameNarrow(in, codePage)))
        return false;
    // Set after the name has been read, so that the flag from the record has the last word.
    m_named = *named != 0;

    for (const PropertyKind kind : KindsOf(m_type)) {
        if (!IsStoredAt(kind, level)) {
            // Styles of the oldest level run from left to right.
            SetProperty(kind, Bag().AddUse(std::make_unique<WPROPDirection>(false)));
            continue;
        }
        const std::optional<uint32_t> id = in.Reference();
        if (!id)
            return false;
        // Ids are looked up as signed numbers: 0xFFFFFFFE becomes the key -2, not 4294967294.
        const int64_t key = static_cast<int32_t>(*id);
        // The id 0 stands for a kind that the style does not define itself.
        WPROPERTY* loaded = *id != 0 ? Bag().PoolOf(kind).FindLoaded(key) : nullptr;
        SetProperty(kind, Bag().AddUse(loaded));
    }
    return true;
}

bool WInnerStyle::ReadNameWide(StyleStreamReader& in)
{
    const std::optional<uint32_t> length = in.U32();
    if (!length)
        return false;
    // The length is widened before it is multiplied: 0x80000000 units make 0x100000000 bytes,
    // which exceeds the limit, while in 32 bits the product would be 0.
    const std::optional<std::vector<uint8_t>> bytes =
        in.Stored(uint64_t{*length} * sizeof(char16_t), kLongestBlock);
    if (!bytes)
        return false;
    BvnPlatform::BvnStringT name(*length, u'\0');
    // The low byte comes first: 0x41 followed by 0x01 gives the unit 0x0141.
    for (size_t unit = 0; unit < name.size(); ++unit)
        name[unit] = static_cast<char16_t>((*bytes)[2 * unit] | (*bytes)[2 * unit + 1] << 8);
    SetName(name);
    return true;
}

bool WInnerStyle::ReadNameNarrow(StyleStreamReader& in, uint32_t codePage)
{
    // Mirrors WriteNameNarrow: the host is asked for the string first, and only if it has none
    // does a length with plain bytes follow.
    std::optional<std::string> text = in.NarrowString();
    if (!text) {
        const std::optional<uint32_t> length = in.U32();
        const std::optional<std::vector<uint8_t>> bytes = length ? in.Stored(*length, kLongestBlock) : std::nullopt;
        if (!bytes)
            return false;
        // The last byte was the terminator; a stored text also ends at an earlier one.
        const auto end = std::ranges::find(bytes->begin(), bytes->end() - (bytes->empty() ? 0 : 1), uint8_t{0});
        text.emplace(bytes->begin(), end);
    }
    const std::string_view narrow(*text);
    // The cut at the first zero matters for a string from the host, which has not been shortened
    // above. Without a zero the whole text is converted.
    SetName(MultiByteToWideChar(codePage, narrow.substr(0, narrow.find('\0'))));
    return true;
}

void WInnerStyle::SelectProperties(bool selected)
{
    for (WPROPERTY* property : m_slots) {
        if (property)
            property->SetSelected(selected);
    }
}

// The indents of bulleted paragraphs

void WStyleList::MarkStylesBeforeRead(bool marked)
{
    // m_places covers unlisted styles as well, so one that is listed only during the read is still
    // known as older.
    for (Place& place : m_places | std::views::values)
        place.beforeRead = marked;
}

void WStyleList::AdjustDependentStylesAfterReading(int level)
{
    // The list's own styles, and those of an earlier read, are in today's model already: a second conversion would
    // move their indents.
    const auto cameWithTheRead = [this](const WInnerStyle* style) { return !m_places.at(style).beforeRead; };
    ConvertedProps converted(GetPropertyBag());
    // The loop runs over a copied array of pointers, so the list may grow meanwhile, but none of
    // these styles may be removed.
    for (WInnerStyle* style : GetInnerStyles() | std::views::filter(IsParagraphStyle) |
                                  std::views::filter(cameWithTheRead))
        style->AdjustDependentStylesAfterReading(level, converted);
}
