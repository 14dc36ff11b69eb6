// The archive form of the twelve kinds of property: the parent as an object, then the kind's values in the form of
// the stream's document version.

#include <QmkTxt/LegacyBullets.h>
#include <Windows/CodePages.h>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "stylelist/ArchiveStreams.h"
#include "stylelist/FormatLevels.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyFactory.h"
#include "stylelist/StyleStream.h"
#include "stylelist/ValueRecords.h"
#include "styleprops/LegacyBulletRecords.h"

using namespace styleio;
using StyleArchive::Put;
using StyleArchive::Take;

namespace {

/// The old font records hold no code page of their own.
constexpr uint32_t kWesternCodePage = 1252;

// The Write overload is picked by the type of the value, so a type stored this way needs a Write
// and a matching Read. The bytes are gathered first and reach the stream in one piece.
template <typename Value>
void PutValue(AbstractFileStream& stream, const Value& value)
{
    ByteWriter out;
    Write(out, value);
    Put(stream, out);
}

/// The value, or as much of it as the stream held, with zeros after that.
template <typename Value>
Value TakeValue(AbstractFileStream& stream, size_t size)
{
    // The size passed in decides how many bytes are taken, whatever Read then uses of them. It has
    // to equal what PutValue wrote for the type, or everything after the value is read from the
    // wrong place.
    const std::vector<uint8_t> bytes = Take(stream, size);
    ByteReader in(bytes);
    Value value{};
    Read(in, value);
    return value;
}

// Enumerations and flags go through here as four bytes, whatever size they have in memory. TakeInt
// is the counterpart.
void PutInt(AbstractFileStream& stream, int32_t value)
{
    ByteWriter out;
    out.I32(value);
    Put(stream, out);
}

int32_t TakeInt(AbstractFileStream& stream)
{
    const std::vector<uint8_t> bytes = Take(stream, sizeof(int32_t));
    return ByteReader(bytes).I32();
}

uint16_t TakeU16(AbstractFileStream& stream)
{
    const std::vector<uint8_t> bytes = Take(stream, sizeof(uint16_t));
    return ByteReader(bytes).U16();
}

void PutU16(AbstractFileStream& stream, uint16_t value)
{
    ByteWriter out;
    out.U16(value);
    Put(stream, out);
}

} // namespace

// Every kind

void WPROPERTY::WriteTo(AbstractFileStream& stream) const
{
    ArchiveCreator archive(stream);
    archive.WriteObject(m_parent);
    // The level comes from the stream on both sides, so ReadFrom picks the same form that was
    // written here.
    WriteArchiveFields(stream, StyleArchive::LevelOf(stream));
}

void WPROPERTY::ReadFrom(AbstractFileStream& stream)
{
    ArchiveCreator archive(stream);
    WPROPFactory factory;
    // The kind is set at construction, so the check can already tell what an object made by the
    // factory is.
    StyleArchive::Read<WPROPERTY> parent = StyleArchive::ReadObjectOf<WPROPERTY>(
        archive, factory, [&](const WPROPERTY& property) { return property.GetKind() == m_kind; });
    // Linking comes before the change of owner: it takes this property out of the old parent's
    // children, so if the assignment below deletes that old parent, the new link stays intact.
    SetParent(parent.object);
    m_archivedParent = std::move(parent.made);
    ReadArchiveFields(stream, StyleArchive::LevelOf(stream));
}

// Fills and outlines

void WPROPFill::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    // The fill object is the whole value and has the same form at each level.
    ArchiveCreator(stream).WriteObject(m_fill.get());
}

void WPROPFill::ReadArchiveFields(AbstractFileStream& stream, int)
{
    ArchiveCreator archive(stream);
    m_fill = StyleArchive::ReadFill(archive);
}

void WPROPOutline::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    ArchiveCreator(stream).WriteObject(m_outline.get());
}

void WPROPOutline::ReadArchiveFields(AbstractFileStream& stream, int)
{
    ArchiveCreator archive(stream);
    m_outline = StyleArchive::ReadOutline(archive);
}

// Fonts

void WPROPFont::WriteArchiveFields(AbstractFileStream& stream, int level) const
{
    // The Latin mask leads in both forms. Below kFontGroupsLevel the other two masks are left out,
    // so after a round trip Far East and RTL carry the Latin mask instead of their own.
    PutU16(stream, GetDefined(CharacterStyle::Latin).ToWord());
    if (level < kFontGroupsLevel) {
        PutValue(stream, ToLegacyRecord(m_fonts));
        return;
    }
    PutU16(stream, GetDefined(CharacterStyle::FarEast).ToWord());
    PutU16(stream, GetDefined(CharacterStyle::RTL).ToWord());
    PutValue(stream, m_fonts);
}

void WPROPFont::ReadArchiveFields(AbstractFileStream& stream, int level)
{
    m_loaded = true;
    // Just the low byte of the stored word counts: 0x0103 is read as 0x03.
    const auto fields = [](uint16_t word) { return FontFields::FromWord(static_cast<uint8_t>(word)); };
    const FontFields latin = fields(TakeU16(stream));
    DefinedFor(CharacterStyle::Latin) = latin;
    if (level >= kFontGroupsLevel) {
        DefinedFor(CharacterStyle::FarEast) = fields(TakeU16(stream));
        DefinedFor(CharacterStyle::RTL) = fields(TakeU16(stream));
        m_fonts = TakeValue<TXT_FontInfo>(stream, records::kFontInfoSize);
        return;
    }
    ReadLegacyFonts(TakeValue<TXT_LegacyFontInfo>(stream, records::kLegacyFontSize), kWesternCodePage);
    // The old form has one mask, which therefore stands for all three categories.
    m_defined.fill(latin);
    // The one size and style of the old record belong to the category of the system's code page.
    const TXT_FontInfo::Font shared = m_fonts.For(CGlbLang().SetFromCodePage(GetACP()));
    // If the font picked above has size 12, Latin, Far East and RTL all end up with 12. Their
    // other fields stay as ReadLegacyFonts left them.
    for (TXT_FontInfo::Font* font : {&m_fonts.latin, &m_fonts.farEast, &m_fonts.rtl}) {
        font->typeSize = shared.typeSize;
        font->typeStyle = shared.typeStyle;
    }
    m_fonts.valid = 1;
}

// Paragraph settings of one value

void WPROPJustify::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    PutInt(stream, static_cast<int32_t>(GetValue()));
}

void WPROPJustify::ReadArchiveFields(AbstractFileStream& stream, int)
{
    Restore(static_cast<TXT_Justify>(TakeInt(stream)));
}

void WPROPDirection::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    PutInt(stream, GetValue() ? 1 : 0);
}

void WPROPDirection::ReadArchiveFields(AbstractFileStream& stream, int)
{
    // Written as 1 or 0, but any other nonzero number also reads as true.
    Restore(TakeInt(stream) != 0);
}

void WPROPUnderlines::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    PutValue(stream, GetValue());
}

void WPROPUnderlines::ReadArchiveFields(AbstractFileStream& stream, int)
{
    // Underlines, hyphenation and drop caps have one form for all levels, so the level goes unused
    // and the size is a constant.
    Restore(TakeValue<TXT_Underlines>(stream, records::kUnderlinesSize));
}

void WPROPHyphenate::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    PutValue(stream, GetValue());
}

void WPROPHyphenate::ReadArchiveFields(AbstractFileStream& stream, int)
{
    Restore(TakeValue<TXT_Hyphenate>(stream, records::kHyphenateSize));
}

void WPROPDropCap::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    PutValue(stream, GetValue());
}

void WPROPDropCap::ReadArchiveFields(AbstractFileStream& stream, int)
{
    Restore(TakeValue<TXT_DropCap>(stream, records::kDropCapSize));
}

// Paragraph settings whose fields are defined one by one

void WPROPSpacing::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    // The word of defined fields goes ahead of the values, and the reader takes them in that
    // order.
    PutU16(stream, static_cast<uint16_t>(SpacingFlagWord(GetDefined())));
    PutValue(stream, GetValue());
}

void WPROPSpacing::ReadArchiveFields(AbstractFileStream& stream, int)
{
    // Taken in a statement of its own. As two arguments of one call, the flags and the values
    // could be read in either order, since C++ leaves that open.
    const ParagraphUseFlags defined = SpacingFlagsFromWord(TakeU16(stream));
    Restore(TakeValue<TXT_Spacing>(stream, records::kSpacingSize), defined);
}

void WPROPIndents::WriteArchiveFields(AbstractFileStream& stream, int) const
{
    ByteWriter flags;
    // Indents keep their flags in one byte, where spacing uses two. The cast drops whatever lies
    // above bit 7, so each indent flag has to fit in the low eight bits.
    flags.U8(static_cast<uint8_t>(IndentFlagWord(GetDefined())));
    Put(stream, flags);
    PutValue(stream, GetValue());
}

void WPROPIndents::ReadArchiveFields(AbstractFileStream& stream, int)
{
    const std::vector<uint8_t> flags = Take(stream, sizeof(uint8_t));
    const ParagraphUseFlags defined = IndentFlagsFromWord(flags[0]);
    Restore(TakeValue<TXT_Indents>(stream, records::kIndentsSize), defined);
}

void WPROPTabs::WriteArchiveFields(AbstractFileStream& stream, int level) const
{
    // The level decides how the tabs are laid out, not how long they are: the reader takes
    // kTabsSize bytes for both forms. No mask of defined fields is stored with them.
    if (level < kWideTextLevel)
        PutValue(stream, ToLegacyRecord(m_tabs));
    else
        PutValue(stream, m_tabs);
}

void WPROPTabs::ReadArchiveFields(AbstractFileStream& stream, int level)
{
    if (level < kWideTextLevel)
        m_tabs = FromLegacyRecord(TakeValue<TXT_LegacyTabs>(stream, records::kTabsSize));
    else
        m_tabs = TakeValue<TXT_Tabs>(stream, records::kTabsSize);
}

// Lists

namespace {

/// The form of the list's first level that the archive holds at a level: the records of the style list's block
/// below level 6, and from there one that also keeps the hanging flag and the first character's indent.
template <typename Record>
void PutBullet(AbstractFileStream& stream, const Record& record)
{
    PutValue(stream, record);
}

// Each record type brings its own kStoredSize, which must match the bytes that PutBullet writes
// for it.
template <typename Record>
Record TakeBullet(AbstractFileStream& stream)
{
    return TakeValue<Record>(stream, Record::kStoredSize);
}

} // namespace

void WPROPBullet::WriteArchiveFields(AbstractFileStream& stream, int level) const
{
    // The archive keeps the first level alone, along with the fill and outline at index 0. Deeper
    // levels of the list are not written.
    const TXT_LegacyBullet shared = m_list.ToLegacyBullet();
    const WTXT_LevelStyle& first = m_list.GetLevelStyle(0);
    const CGlbChar bulletChar = first.GetBulletChar();
    // The tests climb from the oldest form to the newest, and each relies on the ones before it
    // having failed. ReadArchiveFields repeats the same chain, so a new form has to be added to
    // both at the same place.
    if (level < kFontGroupsLevel) {
        PutBullet(stream, TXT_Bullet_V7{shared, bulletChar.ExportLegacyWCHAR_FileIO(CP_SYMBOL)});
    } else if (level == kFontGroupsLevel) {
        TXT_Bullet_V8 record;
        m_list.ExportToBulletV8(record);
        PutBullet(stream, record);
    } else if (level < kFullHyphenationLevel) {
        PutBullet(stream, TXT_Bullet_V9{shared, bulletChar});
    } else if (level < kHangingBulletLevel) {
        PutBullet(stream, WTXT_Bullet_V10{shared, bulletChar, first.GetFirstCharIndent()});
    } else {
        PutBullet(stream, WTXT_Bullet_V11{shared, bulletChar, first.GetFirstCharIndent(), first.GetHanging()});
    }

    ArchiveCreator archive(stream);
    // Nothing marks a missing object here. The reader goes by hasFill and hasOutline in the
    // record, so these flags and the objects written must agree.
    if (m_fills[0])
        archive.WriteObject(m_fills[0].get());
    if (m_outlines[0])
        archive.WriteObject(m_outlines[0].get());
}

void WPROPBullet::ReadArchiveFields(AbstractFileStream& stream, int level)
{
    // Each record serves twice: the whole of it loads the list, and its TXT_LegacyBullet part is
    // returned for the flags that tell which objects follow.
    const auto take = [&](const auto& record) -> TXT_LegacyBullet {
        m_list = record;
        return record;
    };
    TXT_LegacyBullet stored;
    if (level < kFontGroupsLevel)
        stored = take(TakeBullet<TXT_Bullet_V7>(stream));
    else if (level == kFontGroupsLevel)
        stored = take(TakeBullet<TXT_Bullet_V8>(stream));
    else if (level < kFullHyphenationLevel)
        stored = take(TakeBullet<TXT_Bullet_V9>(stream));
    else if (level < kHangingBulletLevel)
        stored = take(TakeBullet<WTXT_Bullet_V10>(stream));
    else
        stored = take(TakeBullet<WTXT_Bullet_V11>(stream));

    // Clears every level, not just the first, so that no handle from an earlier list outlives the
    // load.
    for (int index = 0; index < kLevels; ++index) {
        m_fills[index].reset();
        m_outlines[index].reset();
    }
    ArchiveCreator archive(stream);
    // The fill precedes the outline, as in the writer. With hasFill off and hasOutline on, the
    // next object in the stream is taken as the outline.
    if (stored.hasFill)
        m_fills[0] = StyleArchive::ReadFill(archive);
    if (stored.hasOutline)
        m_outlines[0] = StyleArchive::ReadOutline(archive);
    // Has to come last, once the handles are the ones just read. Any earlier, the levels would be
    // given handles that are then replaced.
    LendHandlesToLevels();
}

// The factory

namespace {

// Searched by name, so the order is free and need not follow PropertyKind. A kind without an entry
// cannot be read back from an archive.
constexpr std::pair<std::u16string_view, PropertyKind> kPropertyClasses[] = {
    {u"WPROPFill", PropertyKind::Fill},           {u"WPROPOutline", PropertyKind::Outline},
    {u"WPROPFont", PropertyKind::Font},           {u"WPROPJustify", PropertyKind::Justify},
    {u"WPROPSpacing", PropertyKind::Spacing},     {u"WPROPUnderlines", PropertyKind::Underlines},
    {u"WPROPDirection", PropertyKind::Direction}, {u"WPROPTabs", PropertyKind::Tabs},
    {u"WPROPBullet", PropertyKind::Bullet},       {u"WPROPIndents", PropertyKind::Indents},
    {u"WPROPHyphenate", PropertyKind::Hyphenate}, {u"WPROPDropCap", PropertyKind::DropCap},
};

} // namespace

// The name must match exactly, case included, and an unknown one gives null. The caller receives a
// raw pointer and with it the ownership, which release() gives up here.
ArchiveObject* WPROPFactory::CreateObject(std::u16string_view className)
{
    for (const auto& [name, kind] : kPropertyClasses) {
        if (name == className)
            return WPROPERTY::MakeEmpty(kind).release();
    }
    return nullptr;
}
