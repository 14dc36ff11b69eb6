// The records of the properties in the style list's binary form, and the pool section that holds them.

#include <QmkFnt/FontManager.h>
#include <QmkTxt/LegacyBullets.h>
#include <Windows/CodePages.h>

#include <array>
#include <map>
#include <ranges>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "stylelist/FormatLevels.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/StyleStream.h"
#include "stylelist/ValueRecords.h"
#include "styleprops/LegacyBulletRecords.h"

using namespace styleio;

namespace {

// Goes before the values in records whose fields are defined one by one. The sizes given to
// ReadBlock count it, so they must change together with what the writers put out.
constexpr size_t kFlagWordSize = 4;
constexpr size_t kValueSize = 4;
constexpr size_t kFontGroupCount = 3;
/// The record of hanging bullets, read as one block although it is written in pieces.
constexpr size_t kHangingBulletRecordSize = 52;

/// The kinds in the order of the pool section: the direction, which came last to the format, comes last.
constexpr std::array kPoolOrder{
    PropertyKind::Fill,   PropertyKind::Outline, PropertyKind::Font,      PropertyKind::Justify,
    PropertyKind::Spacing, PropertyKind::Underlines, PropertyKind::Tabs,   PropertyKind::Bullet,
    PropertyKind::Indents, PropertyKind::Hyphenate, PropertyKind::DropCap, PropertyKind::Direction,
};

// Collects the fields in a buffer and passes them on in one Data call, so a record written this
// way is a single block. The matching reader must ask for the same number of bytes.
template <class Fill>
bool WriteBlock(StyleStreamWriter& out, Fill fill)
{
    ByteWriter block;
    fill(block);
    return out.Data(block);
}

/// Decodes a record of a fixed size. False when the host refused it.
template <class Take>
bool ReadBlock(StyleStreamReader& in, size_t size, Take take)
{
    // A refusal ends the read before take runs. Otherwise take decodes straight into its target,
    // and the reader's state is checked afterwards, so a false result can still leave the target
    // changed.
    const std::optional<std::vector<uint8_t>> bytes = in.Data(size);
    if (!bytes)
        return false;
    ByteReader block(*bytes);
    take(block);
    return block.Ok();
}

STYLEIO_BlockType FillKind(int level)
{
    // Writers and readers both get the block type here, which keeps them in step at any level.
    return level >= kRecordFillLevel ? STYLEIO_BlockType::RecordFill : STYLEIO_BlockType::Fill;
}

/// The language category order of the font groups in a record, which is not that of the defined flags.
constexpr std::array kFontGroupOrder{CGlbLang::LangCat::Latin, CGlbLang::LangCat::FarEast, CGlbLang::LangCat::RTL};

} // namespace

// Every kind

std::unique_ptr<WPROPERTY> WPROPERTY::MakeEmpty(PropertyKind kind)
{
    // ReadPool uses the result without testing it for null, so a new kind needs a case here before
    // it is added to kPoolOrder.
    switch (kind) {
    case PropertyKind::Fill: return std::make_unique<WPROPFill>();
    case PropertyKind::Outline: return std::make_unique<WPROPOutline>();
    case PropertyKind::Font: return std::make_unique<WPROPFont>();
    case PropertyKind::Justify: return std::make_unique<WPROPJustify>();
    case PropertyKind::Spacing: return std::make_unique<WPROPSpacing>();
    case PropertyKind::Tabs: return std::make_unique<WPROPTabs>();
    case PropertyKind::Underlines: return std::make_unique<WPROPUnderlines>();
    case PropertyKind::Bullet: return std::make_unique<WPROPBullet>();
    case PropertyKind::Indents: return std::make_unique<WPROPIndents>();
    case PropertyKind::Hyphenate: return std::make_unique<WPROPHyphenate>();
    case PropertyKind::DropCap: return std::make_unique<WPROPDropCap>();
    case PropertyKind::Direction: return std::make_unique<WPROPDirection>();
    }
    return nullptr;
}

bool WPROPERTY::WriteRecord(StyleStreamWriter& out, int level) const
{
    // The parent's reference comes before the fields, in the order that ReadRecord takes them. The
    // property's own reference is not part of the record; WritePool writes it first.
    return out.Object(STYLEIO_BlockType::PropertyRef, m_parent) && WriteFields(out, level);
}

bool WPROPERTY::ReadRecord(StyleStreamReader& in, int level, uint32_t codePage)
{
    const std::optional<uint32_t> parent = in.Reference();
    if (!parent)
        return false;
    // Only the id is kept for now, because the parent may come later in the pool; ReadPool makes
    // the link once all are read. The cast matches the keys there: a stored 0xFFFFFFFF is -1 in
    // both places.
    m_storedParentId = static_cast<int32_t>(*parent);
    return ReadFields(in, level, codePage);
}

int WPROPERTY::Write32(void* context, STYLEIO_Writer writer, int* total, int level)
{
    StyleStreamWriter out(context, writer, total);
    return WriteRecord(out, level);
}

int WPROPERTY::Read32(void* context, STYLEIO_Reader reader, int* total, int level)
{
    StyleStreamReader in(context, reader, total);
    // This call is given no code page, so the Western one stands in. Of the kinds here, only fonts
    // below kFontGroupsLevel make use of it.
    return ReadRecord(in, level, CP_WESTERN);
}

// Fills and outlines: the host stores the handles

bool WPROPFill::WriteFields(StyleStreamWriter& out, int level) const
{
    return out.Object(FillKind(level), GetFill());
}

bool WPROPFill::ReadFields(StyleStreamReader& in, int level, uint32_t)
{
    // There are two kinds of nothing: an empty optional means that the read failed and leaves the
    // old fill alone, while a null pointer inside it is a successful read that clears the fill. A
    // handle that was read belongs to m_fill from then on.
    const std::optional<WFillHandle*> fill = in.Object<WFillHandle>(FillKind(level));
    if (fill)
        m_fill.reset(*fill);
    return fill.has_value();
}

bool WPROPOutline::WriteFields(StyleStreamWriter& out, int) const
{
    return out.Object(STYLEIO_BlockType::Outline, GetOutline());
}

bool WPROPOutline::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    // As with fills, failure keeps the old outline and a null handle clears it. The level plays no
    // part, since outlines have one block type.
    const std::optional<WOutlineHandle*> outline = in.Object<WOutlineHandle>(STYLEIO_BlockType::Outline);
    if (outline)
        m_outline.reset(*outline);
    return outline.has_value();
}

// Fonts

bool WPROPFont::WriteFields(StyleStreamWriter& out, int level) const
{
    return WriteBlock(out, [&](ByteWriter& block) {
        if (level < kFontGroupsLevel) {
            // The old record has room for a single flag word, so just the Latin flags are stored;
            // the reader gives them to all three groups.
            block.U32(m_defined[static_cast<size_t>(CGlbLang::LangCat::Latin)].ToWord());
            Write(block, ToLegacyRecord(m_fonts));
            return;
        }
        // The words go out in the order of kFontGroupOrder, while the category itself picks the
        // place in m_defined. Writing m_defined from front to back could swap the groups' flags.
        for (const CGlbLang::LangCat category : kFontGroupOrder)
            block.U32(m_defined[static_cast<size_t>(category)].ToWord());
        Write(block, m_fonts);
    });
}

bool WPROPFont::ReadFields(StyleStreamReader& in, int level, uint32_t codePage)
{
    // Set before anything is read, so it also holds after a failed read.
    m_loaded = true;
    // The flags are in the low byte and the rest of the word is dropped: 0x00000105 is read as
    // 0x05.
    const auto readWord = [](ByteReader& block) { return FontFields::FromWord(static_cast<uint8_t>(block.U32())); };
    if (level >= kFontGroupsLevel) {
        // Three flag words make 12 bytes, followed by the font record.
        return ReadBlock(in, kFontGroupCount * kFlagWordSize + records::kFontInfoSize, [&](ByteReader& block) {
            for (const CGlbLang::LangCat category : kFontGroupOrder)
                m_defined[static_cast<size_t>(category)] = readWord(block);
            Read(block, m_fonts);
        });
    }
    return ReadBlock(in, kFlagWordSize + records::kLegacyFontSize, [&](ByteReader& block) {
        const FontFields latin = readWord(block);
        TXT_LegacyFontInfo stored;
        Read(block, stored);
        // The fonts are sorted out from a local copy, because what the stored numbers mean depends
        // on the code page and the valid mark.
        ReadLegacyFonts(stored, codePage);
        // One set of flags was stored for the whole record, so all groups share it.
        m_defined.fill(latin);
    });
}

void WPROPFont::ReadLegacyFonts(const TXT_LegacyFontInfo& stored, uint32_t codePage)
{
    // Takes latin 5, farEast 7 and rtl 9 as they are if the record is valid. If it is not, all
    // three groups start from 5, and the other two numbers matter only for a right-to-left code
    // page.
    const auto [latin, farEast, rtl] = stored.typeNum;
    const bool valid = stored.valid != 0;
    m_fonts.valid = stored.valid;
    m_fonts.latin.typeNum = latin;
    m_fonts.farEast.typeNum = valid ? farEast : latin;
    m_fonts.rtl.typeNum = valid ? rtl : latin;
    for (TXT_FontInfo::Font* font : {&m_fonts.latin, &m_fonts.farEast, &m_fonts.rtl}) {
        // The old record has one size and one style, which all three groups get.
        font->typeSize = stored.typeSize;
        font->typeStyle = stored.typeStyle;
    }

    // Right-to-left systems kept their own font where the others keep the East-Asian one.
    if (CGlbLang().SetFromCodePage(codePage).IsRTL()) {
        if (valid) {
            // A valid record with 5, 7 and 9 ends as latin 5, farEast 7 and rtl 7: the number in
            // the East-Asian place overrides the right-to-left one.
            m_fonts.rtl.typeNum = farEast;
        } else if (farEast != 0 && rtl == 0 && latin != farEast) {
            // An unmarked record with 5, 7 and 0 holds two different fonts after all and ends as
            // 5, 7 and 7. It is marked valid, and the return skips the step that would make all
            // groups Latin.
            m_fonts.valid = 1;
            m_fonts.farEast.typeNum = m_fonts.rtl.typeNum = farEast;
            return;
        } else if (farEast > 0) {
            // Reached by unmarked records such as 5, 7 and 9. Latin becomes 7, and the last step
            // copies it to the other groups; with a farEast of 0, latin stays 5.
            m_fonts.latin.typeNum = farEast;
        }
    }
    // Without the valid mark the groups may not differ, so Latin is copied whole, with its size
    // and style.
    if (m_fonts.valid == 0)
        m_fonts.farEast = m_fonts.rtl = m_fonts.latin;
}

// Paragraph settings of one value

bool WPROPJustify::WriteFields(StyleStreamWriter& out, int) const
{
    // Written as the unsigned form of the enumeration's number; the reader takes the same four
    // bytes as a signed one, so a negative value would survive the trip.
    return out.U32(static_cast<uint32_t>(GetValue()));
}

bool WPROPJustify::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    return ReadBlock(in, kValueSize, [&](ByteReader& block) { Restore(static_cast<TXT_Justify>(block.I32())); });
}

bool WPROPDirection::WriteFields(StyleStreamWriter& out, int) const
{
    return out.U32(GetValue());
}

bool WPROPDirection::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    // Any number other than 0 counts as true, so a stored 2 is read like the 1 that the writer
    // puts out.
    return ReadBlock(in, kValueSize, [&](ByteReader& block) { Restore(block.I32() != 0); });
}

bool WPROPUnderlines::WriteFields(StyleStreamWriter& out, int) const
{
    return WriteBlock(out, [&](ByteWriter& block) { Write(block, GetValue()); });
}

bool WPROPUnderlines::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    // The record is decoded into a local value and handed over whole through Restore, as the other
    // settings of this sort do it.
    return ReadBlock(in, records::kUnderlinesSize, [&](ByteReader& block) {
        TXT_Underlines underlines;
        Read(block, underlines);
        Restore(underlines);
    });
}

bool WPROPHyphenate::WriteFields(StyleStreamWriter& out, int level) const
{
    return WriteBlock(out, [&](ByteWriter& block) {
        // The reader makes the same choice from the level alone, as nothing in the record tells
        // the two forms apart.
        if (level >= kFullHyphenationLevel)
            Write(block, GetValue());
        else
            WriteOld(block, GetValue());
    });
}

bool WPROPHyphenate::ReadFields(StyleStreamReader& in, int level, uint32_t)
{
    const bool full = level >= kFullHyphenationLevel;
    // The size has to follow the form. Asking for the wrong one would leave the stream in the
    // middle of a record and spoil all that comes after it.
    return ReadBlock(in, full ? records::kHyphenateSize : records::kOldHyphenateSize, [&](ByteReader& block) {
        TXT_Hyphenate hyphenate;
        if (full)
            Read(block, hyphenate);
        else
            ReadOld(block, hyphenate);
        Restore(hyphenate);
    });
}

bool WPROPDropCap::WriteFields(StyleStreamWriter& out, int) const
{
    return WriteBlock(out, [&](ByteWriter& block) { Write(block, GetValue()); });
}

bool WPROPDropCap::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    return ReadBlock(in, records::kDropCapSize, [&](ByteReader& block) {
        TXT_DropCap dropCap;
        Read(block, dropCap);
        Restore(dropCap);
    });
}

// Paragraph settings whose fields are defined one by one

bool WPROPSpacing::WriteFields(StyleStreamWriter& out, int) const
{
    return WriteBlock(out, [&](ByteWriter& block) {
        // The word tells which fields are defined. The values are written whole all the same, so
        // the record has the same length whatever is set.
        block.U32(SpacingFlagWord(GetDefined()));
        Write(block, GetValue());
    });
}

bool WPROPSpacing::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    return ReadBlock(in, kFlagWordSize + records::kSpacingSize, [&](ByteReader& block) {
        // Has to be read before the spacing, as both take their bytes from the block in turn.
        // Restore then gets values and flags together.
        const ParagraphUseFlags defined = SpacingFlagsFromWord(block.U32());
        TXT_Spacing spacing;
        Read(block, spacing);
        Restore(spacing, defined);
    });
}

bool WPROPIndents::WriteFields(StyleStreamWriter& out, int) const
{
    return WriteBlock(out, [&](ByteWriter& block) {
        // Same layout as the spacing record, but with the indents' own translation of flags; the
        // two are not interchangeable.
        block.U32(IndentFlagWord(GetDefined()));
        Write(block, GetValue());
    });
}

bool WPROPIndents::ReadFields(StyleStreamReader& in, int, uint32_t)
{
    return ReadBlock(in, kFlagWordSize + records::kIndentsSize, [&](ByteReader& block) {
        // Turned back by the counterpart of IndentFlagWord, and read first because the word leads
        // the block.
        const ParagraphUseFlags defined = IndentFlagsFromWord(block.U32());
        TXT_Indents indents;
        Read(block, indents);
        Restore(indents, defined);
    });
}

bool WPROPTabs::WriteFields(StyleStreamWriter& out, int level) const
{
    return WriteBlock(out, [&](ByteWriter& block) {
        // Older levels get the tabs converted to the legacy form. Both forms have to fill
        // kTabsSize bytes, since the reader asks for that size at any level.
        if (level >= kWideTextLevel)
            Write(block, m_tabs);
        else
            Write(block, ToLegacyRecord(m_tabs));
    });
}

bool WPROPTabs::ReadFields(StyleStreamReader& in, int level, uint32_t)
{
    return ReadBlock(in, records::kTabsSize, [&](ByteReader& block) {
        if (level >= kWideTextLevel) {
            Read(block, m_tabs);
        } else {
            TXT_LegacyTabs stored;
            Read(block, stored);
            m_tabs = FromLegacyRecord(stored);
        }
        // The record carries no flag word, so the flags are set to kUses instead of being read.
        m_defined = kUses;
    });
}

// Lists. Every level of the records is level 0's, with its paint after the record.

namespace {

/// The character as a code unit of the bytes that the first level's font stores for it.
CGlbChar BulletCharInFileForm(const WTXT_LevelStyle& first)
{
    const uint32_t codePage = NVKGetCodePage(first.GetFontInfo().typeNum).value_or(CP_ACP);
    // The bytes depend on the font's code page, so the same character can be stored differently
    // under another font.
    const std::string bytes = first.GetBulletChar().OutputToFileIO(codePage);
    const auto byte = [&](size_t index) { return index < bytes.size() ? static_cast<uint8_t>(bytes[index]) : 0; };
    // The first byte is the low one: 0x82 0xA0 becomes 0xA082. A single byte 0x41 becomes 0x0041,
    // as a missing byte counts as 0.
    const char16_t unit = static_cast<char16_t>(byte(0) | byte(1) << 8);
    CGlbChar stored;
    // The unit is stored as if it were a character of its own, though it is really packed bytes.
    // It means nothing until BulletCharFromFileForm has unpacked it.
    stored.SetFromUnicode(std::u16string_view(&unit, 1));
    return stored;
}

/// The character that a stored code unit stands for in the first level's font. A symbol font stores one byte.
CGlbChar BulletCharFromFileForm(CGlbChar stored, const WTXT_LevelStyle& first)
{
    const uint32_t codePage = NVKGetUnvalidatedCodePage(first.GetFontInfo().typeNum).value_or(CP_ACP);
    const char16_t unit = stored.Code();
    // Undoes the packing, low byte first: 0xA082 gives 0x82 0xA0 again. For a symbol font the
    // second byte is left out, so that its 0 is not taken for part of the character.
    const std::array bytes{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    CGlbChar character;
    character.InputFromFileIO(std::string_view(bytes.data(), codePage == CP_SYMBOL ? 1 : bytes.size()), codePage);
    return character;
}

bool WriteHangingBullet(StyleStreamWriter& out, const WTXT_LevelListStyle& list)
{
    const WTXT_LevelStyle& first = list.GetLevelStyle(0);
    const auto value = [&](int32_t field) { return out.U32(static_cast<uint32_t>(field)); };
    // Stops at the first piece that the host refuses. The pieces must add up to
    // kHangingBulletRecordSize and keep the order of ReadHangingBullet, which sees them as one
    // block.
    return value(list.GetLevelOn()) && value(first.GetMultiColor()) && value(first.GetHanging()) &&
           WriteBlock(out, [&](ByteWriter& block) { Write(block, first.GetFontInfo()); }) &&
           WriteBlock(out, [&](ByteWriter& block) { Write(block, first.GetKernInfo()); }) &&
           out.Object(STYLEIO_BlockType::Fill, first.GetFillHandle()) &&
           out.Object(STYLEIO_BlockType::Outline, first.GetOutlineHandle()) &&
           out.U32(BulletCharInFileForm(first).ToRaw()) && value(first.GetFirstCharIndent());
}

WTXT_Bullet_V11 ReadHangingBullet(ByteReader& block)
{
    WTXT_Bullet_V11 bullet;
    bullet.levelOn = block.I32();
    bullet.multiColor = block.I32();
    bullet.hanging = block.I32();
    Read(block, bullet.font);
    Read(block, bullet.kern);
    // The place of each handle is read as a word that tells whether there is one: nonzero means
    // that the handle itself follows the record, where ReadPaint picks it up.
    bullet.hasFill = block.U32() != 0;
    bullet.hasOutline = block.U32() != 0;
    // Still the packed form at this point. ReadFields converts it once the list has its font.
    bullet.bulletChar = CGlbChar::FromRaw(block.U32());
    bullet.firstCharIndent = block.I32();
    return bullet;
}

template <class Record>
bool WriteLegacyBullet(StyleStreamWriter& out, const Record& record)
{
    return WriteBlock(out, [&](ByteWriter& block) { Write(block, record); });
}

} // namespace

WPROPBullet::WPROPBullet()
{
    m_list.Clear();
}

bool WPROPBullet::WriteFields(StyleStreamWriter& out, int level) const
{
    const TXT_LegacyBullet shared = m_list.ToLegacyBullet();
    const CGlbChar bulletChar = m_list.GetLevelStyle(0).GetBulletChar();
    bool written = false;
    // The level alone picks the record, from the oldest form to the newest, and the tests rely on
    // that order. ReadFields has the same ladder, and a change to one needs the same change in the
    // other.
    if (level < kFontGroupsLevel) {
        written = WriteLegacyBullet(out, TXT_Bullet_V7{shared, bulletChar.ExportLegacyWCHAR_FileIO(CP_SYMBOL)});
    } else if (level == kFontGroupsLevel) {
        TXT_Bullet_V8 record;
        m_list.ExportToBulletV8(record);
        written = WriteLegacyBullet(out, record);
    } else if (level < kFullHyphenationLevel) {
        written = WriteLegacyBullet(out, TXT_Bullet_V9{shared, bulletChar});
    } else if (level < kHangingBulletLevel) {
        // Adds the indent of the first character to what the record before it held.
        written = WriteLegacyBullet(
            out, WTXT_Bullet_V10{shared, bulletChar, m_list.GetLevelStyle(0).GetFirstCharIndent()});
    } else {
        written = WriteHangingBullet(out, m_list);
    }
    // Paint follows the record at all levels, and is skipped if the record could not be written.
    return written && WritePaint(out, level);
}

bool WPROPBullet::WritePaint(StyleStreamWriter& out, int level) const
{
    // Only what the record announces follows it, since that is all that a reader looks for.
    const WTXT_LevelStyle& first = m_list.GetLevelStyle(0);
    // A missing handle writes nothing and counts as success. With a fill and no outline, one
    // object follows the record.
    return (!first.GetFillHandle() || out.Object(FillKind(level), first.GetFillHandle())) &&
           (!first.GetOutlineHandle() || out.Object(STYLEIO_BlockType::Outline, first.GetOutlineHandle()));
}

bool WPROPBullet::ReadFields(StyleStreamReader& in, int level, uint32_t)
{
    // Outlives the record, whose type differs by level, so that ReadPaint can still ask whether a
    // fill and an outline were announced.
    TXT_LegacyBullet stored;
    // The empty record passed in serves to choose the type; Read then fills this copy of it.
    const auto take = [&](auto record, size_t size) {
        return ReadBlock(in, size, [&](ByteReader& block) {
            Read(block, record);
            m_list = record;
            stored = record;
        });
    };
    bool read = false;
    if (level < kFontGroupsLevel)
        read = take(TXT_Bullet_V7{}, TXT_Bullet_V7::kStoredSize);
    else if (level == kFontGroupsLevel)
        read = take(TXT_Bullet_V8{}, TXT_Bullet_V8::kStoredSize);
    else if (level < kFullHyphenationLevel)
        read = take(TXT_Bullet_V9{}, TXT_Bullet_V9::kStoredSize);
    else if (level < kHangingBulletLevel)
        read = take(WTXT_Bullet_V10{}, WTXT_Bullet_V10::kStoredSize);
    else
        read = ReadBlock(in, kHangingBulletRecordSize, [&](ByteReader& block) {
            const WTXT_Bullet_V11 record = ReadHangingBullet(block);
            m_list = record;
            stored = record;
        });
    // Objects that the record announced come next in the stream and have to be taken even if the
    // caller has no interest in them, or the next record would start in the wrong place.
    if (!read || !ReadPaint(in, level, stored))
        return false;
    if (level >= kHangingBulletLevel) {
        WTXT_LevelStyle& first = m_list.GetLevelStyle(0);
        // Done after the list has taken the record, as the conversion looks up the code page of
        // the first level's font. Running it twice would unpack a character that is already
        // converted.
        first.SetBulletChar(BulletCharFromFileForm(first.GetBulletChar(), first));
    }
    return true;
}

bool WPROPBullet::ReadPaint(StyleStreamReader& in, int level, const TXT_LegacyBullet& stored)
{
    // Handles from before the read go first, those of the other levels included, so a record that
    // announces no paint leaves none behind.
    for (auto& fill : m_fills)
        fill.reset();
    for (auto& outline : m_outlines)
        outline.reset();
    bool read = true;
    if (stored.hasFill) {
        const std::optional<WFillHandle*> fill = in.Object<WFillHandle>(FillKind(level));
        read = fill.has_value();
        // After a refusal the slot is left empty.
        m_fills[0].reset(fill.value_or(nullptr));
    }
    // Not tried after a failed fill, since the outline's place in the stream would then be
    // unknown.
    if (read && stored.hasOutline) {
        const std::optional<WOutlineHandle*> outline = in.Object<WOutlineHandle>(STYLEIO_BlockType::Outline);
        read = outline.has_value();
        m_outlines[0].reset(outline.value_or(nullptr));
    }
    // Needed after a failure too, because the owned handles have changed by then either way.
    LendHandlesToLevels();
    return read;
}

// The pool section

std::vector<WPROPERTY*> WPropertyPool::ListedInOrder() const
{
    // Erase moves the last entry into gaps, so m_entries is not in the order of listing; the map
    // sorts by rank. Entries ranked 4, 0 and 2 give the properties ranked 2 and 4, as 0 is not
    // listed.
    std::map<uint64_t, WPROPERTY*> byRank;
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (entry->rank != 0)
            byRank.emplace(entry->rank, entry->property.get());
    }
    std::vector<WPROPERTY*> listed;
    listed.reserve(byRank.size());
    for (WPROPERTY* property : byRank | std::views::values)
        listed.push_back(property);
    return listed;
}

WPROPERTY& WPropertyPool::AdoptLoaded(int64_t id, std::unique_ptr<WPROPERTY> property)
{
    if (WPROPERTY* earlier = FindLoaded(id)) {
        // The earlier property has to leave the map and lose its flag before the deletion check:
        // the flag would save it, and the map would otherwise point at a deleted property. One
        // that still has uses stays in the pool.
        m_loaded.erase(id);
        EntryOf(*earlier).loaded = false;
        DeleteIfUnused(earlier);
    }
    WPROPERTY& adopted = Adopt(std::move(property));
    // Cannot be refused here, since the id is free by now and the new entry is not loaded yet.
    AddLoaded(id, adopted);
    return adopted;
}

int WPropertyBag::Write32(void* context, STYLEIO_Writer writer, int* total, int level)
{
    StyleStreamWriter out(context, writer, total);
    return WriteSection(out, level);
}

bool WPropertyBag::WriteSection(StyleStreamWriter& out, int level)
{
    for (const PropertyKind kind : kPoolOrder) {
        // A kind that the level does not store is left out without a trace. ReadSection asks the
        // same question, so the two stay in step.
        if (IsStoredAt(kind, level) && !WritePool(out, kind, level))
            return false;
    }
    return true;
}

bool WPropertyBag::WritePool(StyleStreamWriter& out, PropertyKind kind, int level)
{
    std::vector<WPROPERTY*> selected = PoolOf(kind).ListedInOrder();
    // Dropped before the count is written, because the reader takes exactly as many records as the
    // count says.
    std::erase_if(selected, [](const WPROPERTY* property) { return !property->IsSelected(); });
    if (!out.U32(static_cast<uint32_t>(selected.size())))
        return false;
    for (const WPROPERTY* property : selected) {
        // The property's own reference comes first; children name their parent by the same kind of
        // reference, which is how the reader finds it.
        if (!out.Object(STYLEIO_BlockType::PropertyRef, property) || !property->WriteRecord(out, level))
            return false;
    }
    return true;
}

int WPropertyBag::Read32(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    StyleStreamReader in(context, reader, total);
    return ReadSection(in, level, codePage);
}

bool WPropertyBag::ReadSection(StyleStreamReader& in, int level, uint32_t codePage)
{
    for (const PropertyKind kind : kPoolOrder) {
        // Stops at the first pool that fails. Pools read before it, and the complete records of
        // the failing one, are in the load by then.
        if (IsStoredAt(kind, level) && !ReadPool(in, kind, level, codePage))
            return false;
    }
    return true;
}

namespace {

/// A link to this parent would make the property one of its own ancestors.
bool ClosesACycle(const WPROPERTY& property, const WPROPERTY& parent)
{
    // Starts at the parent itself, so a property that names itself is caught as well. The walk
    // ends because ReadPool tests each link before it makes it.
    for (const WPROPERTY* ancestor = &parent; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == &property)
            return true;
    }
    return false;
}

} // namespace

bool WPropertyBag::ReadPool(StyleStreamReader& in, PropertyKind kind, int level, uint32_t codePage)
{
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return false;

    // Ids are read as the signed numbers that the host wrote; a later property under an id replaces the earlier one.
    std::map<int64_t, std::unique_ptr<WPROPERTY>> read;
    bool complete = true;
    // The count is taken as signed, so 0xFFFFFFFF becomes -1 and nothing is read, which still
    // counts as complete.
    for (int32_t index = 0; index < static_cast<int32_t>(*count); ++index) {
        std::unique_ptr<WPROPERTY> property = WPROPERTY::MakeEmpty(kind);
        const std::optional<uint32_t> id = in.Reference();
        // The unfinished property is dropped, while those read before it go on to the pool; the
        // caller learns of the failure from the result.
        if (!id || !property->ReadRecord(in, level, codePage)) {
            complete = false;
            break;
        }
        read[static_cast<int32_t>(*id)] = std::move(property);
    }

    for (const auto& [id, property] : read) {
        // Links are made after duplicates have been replaced, so a child is tied to the property
        // that stayed under the id.
        const auto parent = read.find(property->GetStoredParentId());
        // 0 means no parent, and an id that the pool does not hold leaves the property without
        // one. If 5 names 7 and 7 names 5, the link from 5 is made first, in the order of ids, and
        // the one from 7 is refused.
        if (property->GetStoredParentId() != 0 && parent != read.end() &&
            !ClosesACycle(*property, *parent->second))
            property->SetParent(parent->second.get());
    }
    WPropertyPool& pool = PoolOf(kind);
    // Ownership moves to the pool but the properties stay at their addresses, so the parent links
    // made above still hold.
    for (auto& [id, property] : read)
        pool.AdoptLoaded(id, std::move(property));
    return complete;
}

int WPropertyBag::ReadPool(void* context, STYLEIO_Reader reader, int* total, PropertyKind kind, int level,
                           unsigned codePage)
{
    // Reads one pool by itself, without asking whether the level stores this kind. The caller must
    // know that the pool is there, and has to call for the kinds in the order of the section.
    StyleStreamReader in(context, reader, total);
    return ReadPool(in, kind, level, codePage);
}

int WPropertyBag::ReadFillPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Fill, level, codePage);
}

int WPropertyBag::ReadOutlinePool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Outline, level, codePage);
}

int WPropertyBag::ReadFontPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    // The one pool whose records use the code page, and then just below kFontGroupsLevel.
    return ReadPool(context, reader, total, PropertyKind::Font, level, codePage);
}

int WPropertyBag::ReadJustifyPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Justify, level, codePage);
}

int WPropertyBag::ReadSpacingPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Spacing, level, codePage);
}

int WPropertyBag::ReadUnderlinesPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Underlines, level, codePage);
}

int WPropertyBag::ReadDirectionPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    // Belongs after the drop cap pool in the section, at the levels that store it.
    return ReadPool(context, reader, total, PropertyKind::Direction, level, codePage);
}

int WPropertyBag::ReadTabsPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Tabs, level, codePage);
}

int WPropertyBag::ReadBulletPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    // The level given here decides both the form of the record and the block type of the fill
    // after it.
    return ReadPool(context, reader, total, PropertyKind::Bullet, level, codePage);
}

int WPropertyBag::ReadIndentsPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::Indents, level, codePage);
}

int WPropertyBag::ReadHyphenatePool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    // The record's size changes at kFullHyphenationLevel, so the level must be the one that the
    // section was written with.
    return ReadPool(context, reader, total, PropertyKind::Hyphenate, level, codePage);
}

int WPropertyBag::ReadDropCapPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage)
{
    return ReadPool(context, reader, total, PropertyKind::DropCap, level, codePage);
}
