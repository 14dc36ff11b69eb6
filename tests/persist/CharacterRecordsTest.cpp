/*
 * Checks how a paragraph's characters, with their table of style entries, are written to a text
 * stream and read back, in the 16-bit form and in the numbered versions 0 to 14. Save writes the
 * fixture's source array into a recording host, and Load plays recorded or hand-made bytes into a
 * second array that is reused by each load of a test. Some versions leave the loaded characters in
 * a pending list instead of the array, so the tests look at them through ReadCodes and ReadAt.
 * Besides round trips there are byte layouts spelled out by hand, and damaged, cut or refused
 * streams that must fail and leave the target empty.
 */
#include "chars/CharacterArray.h"
#include "persist/TextStream.h"
#include "support/BareParagraphTest.h"
#include "support/TextStreamHost.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/FieldData.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using KernInfo = CHARACTERARRAY::KernInfo;

constexpr int32_t kPoint = kInch / 72;

/// One paragraph whose characters are written, and a second one that they are read into.
class CharacterRecords : public BareParagraphTest
{
protected:
    // A negative version selects the 16-bit form, so a loop can run from -1 on through the
    // numbered versions. Without a result pointer the write is expected to return 1; a test that
    // provokes a failure passes one, which receives the return value and turns that expectation
    // off.
    RecordedTextStream Save(int version, int* result = nullptr, TextStreamFailure failure = {})
    {
        TextStreamWriterHost host(failure);
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        const int written = version < 0 ? m_chars.Write16(out, m_attrs) : m_chars.Write32(out, version, m_attrs, m_sheet);
        if (result)
            *result = written;
        else
            EXPECT_EQ(written, 1) << "version " << version;
        // The count that the writer kept through the pointer given to it; the layout test holds it
        // against the number of recorded bytes.
        m_savedCount = count;
        return host.Recorded();
    }

    // The stream is taken by value because the host consumes it, so a caller can load one
    // recording several times, as the cut and code page tests do.
    int Load(RecordedTextStream recorded, int version, TextStreamFailure failure = {},
             QmkTxt::TextReadMetaData meta = {}, unsigned loaderCodePage = 0)
    {
        TextStreamReaderHost host(std::move(recorded), failure);
        int count = 0;
        TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
        const int read = version < 0 ? m_read.Read16(in) : m_read.Read32(in, meta, version, *m_info, loaderCodePage, m_sheet);
        // Worked out before the result is looked at, so a failed load reports its block sizes as
        // well.
        m_largestReadBlock = 0;
        for (const TextStreamBlock& block : host.Blocks())
            m_largestReadBlock = std::max(m_largestReadBlock, static_cast<size_t>(block.length));
        // A reader that stops short could still return 1, and whatever follows the record in a
        // longer stream would then be read from the wrong place. After a failure the position
        // means nothing, so it is not checked.
        if (read) {
            EXPECT_TRUE(host.AtEnd()) << "version " << version;
        }
        return read;
    }

    int LoadBytes(Bytes bytes, int version) { return Load({.bytes = std::move(bytes)}, version); }

    void TypeText(std::u16string_view text)
    {
        for (const char16_t c : text)
            Type(c);
    }

    /// The characters that were read, or in the versions that decode them only after the load, their raw codes.
    std::u16string ReadCodes() const
    {
        // Array first, then the pending list; whichever is empty adds nothing. Each code is cut to
        // 16 bits, so U+1F600 would come out as 0xF600, and a test of such codes has to ask the
        // character itself.
        std::u16string codes;
        for (const CHARACTER& character : m_read)
            codes += static_cast<char16_t>(character.GetGlbChar().CodePoint());
        for (const auto& pending : const_cast<CHARACTERARRAY&>(m_read).PendingCharacters())
            codes += static_cast<char16_t>(pending.rawCode);
        return codes;
    }

    /// The read character, waiting or placed.
    CHARACTER& ReadAt(int32_t index)
    {
        // A pending list with anything in it stands for the whole record, so the index counts from
        // the record's first character in both cases.
        std::vector<CHARACTERARRAY::PendingCharacter>& pending = m_read.PendingCharacters();
        return pending.empty() ? m_read.GetAt(index) : *pending[index].character;
    }

    void ExpectEmptyAfterFailure() const
    {
        // A failed load must not leave half a record behind: no characters, no pending ones and no
        // fitted records, with the table back to entry 0 alone.
        EXPECT_FALSE(m_read.IsValid());
        EXPECT_EQ(m_read.GetCount(), 0);
        EXPECT_TRUE(const_cast<CHARACTERARRAY&>(m_read).PendingCharacters().empty());
        EXPECT_EQ(m_read.GetCharInfoCount(), 1);
        EXPECT_FALSE(m_read.HasFittedKernInfo());
    }

    BvnFOM::FOMStyleSheet m_sheet;
    TextImp& m_target = ParagraphText({u""});
    // Bound to an array inside m_target, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    CHARACTERARRAY& m_read = m_target._Paragraph(0).Characters();
    // Length of the longest block noted by the host of the last Load.
    size_t m_largestReadBlock = 0;
    int m_savedCount = 0;
};

// The same 31 literal bytes serve as the expected output and as the input. A plain round trip
// would pass even if writer and reader shared a mistake about the layout.
TEST_F(CharacterRecords, AVersion6RecordIsLaidOutFieldByField)
{
    Type(U'A');
    const Bytes expected = {
        1,    0,    0, 0,          // one entry
        2,    0,                   // entry 0: the paragraph's hold and one character
        0x00, 0x08,                // a language follows
        'U',  'S',  0, 0,          // the writing tools' name of English
        1,    0,    0, 0,          // one character
        1,    0,    0, 0,          // its code is two bytes; plain, unkerned, on entry 0
        0,    0,    0, 0,          // no more bytes, no glyph index
        2,    0,    0, 0,    'A', 0, // the code block
        0,                         // no fitted-text records
    };
    EXPECT_EQ(Save(6).bytes, expected);
    EXPECT_EQ(m_savedCount, static_cast<int>(expected.size()));

    ASSERT_EQ(LoadBytes(expected, 6), 1);
    EXPECT_TRUE(m_read.IsValid());
    EXPECT_EQ(ReadCodes(), u"A");
    EXPECT_EQ(m_read.GetCharInfo(0).GetGlbLang(), kEnglish);
    EXPECT_EQ(m_read.GetCharInfo(0).refCount, 2);
}

TEST_F(CharacterRecords, OlderCharacterWordsDecodeFieldByField)
{
    // Version 1: no entries, one 12-byte record whose word has nibble 6 (right to left) and kern -2 (0xFFE).
    ASSERT_EQ(LoadBytes({0, 0, 0, 0, 1, 0, 0, 0,                     //
                         9, 9, 9, 9, 'x', 0, 0, 0, 0xE6, 0xFF, 0, 0, //
                         0, 0, 0, 0},
                        1),
              1);
    EXPECT_EQ(ReadCodes(), u"x");
    EXPECT_EQ(ReadAt(0).Kind(), CharKind::Plain);
    EXPECT_TRUE(ReadAt(0).IsRTL());
    // The word is 0x0000FFE6, low byte first. Dropping the kind's nibble leaves 0xFFE, which is -2
    // in twelve signed bits.
    EXPECT_EQ(ReadAt(0).GetKerning(), -2);

    // Version 3: two words, then a code of one byte and one of two. The first word is a right-to-left drop cap
    // (code 9 in bits 1-4), kern 5 in bits 5-16, the auxiliary state 2 and the ignored bit; the second only says
    // that its code is wide.
    ASSERT_EQ(LoadBytes({0, 0, 0, 0, 2, 0, 0, 0,    //
                         0xB2, 0, 0, 0xC0, 1, 0, 0, 0, //
                         'x', 0x41, 0x01, 0},
                        3),
              1);
    // Version 3 puts the codes straight behind the words, with no length in front. Bit 0 of a word
    // gives the width: the first word has it clear and takes 'x', the second has it set and takes
    // 0x41, 0x01, which is U+0141.
    EXPECT_EQ(ReadCodes(), u"x\u0141");
    // The low byte 0xB2 is 178; 178 >> 1 is 89, whose low four bits are 9.
    EXPECT_EQ(ReadAt(0).Kind(), CharKind::DropCap);
    // 178 >> 5 is 5, and the remaining bits up to 16 are zero, so nothing is added to it.
    EXPECT_EQ(ReadAt(0).GetKerning(), 5);
    EXPECT_EQ(ReadAt(0).GetAuxiliaryState(), 2);
    EXPECT_EQ(ReadAt(0).GetSpellState(), SpellState::Ignored);
    EXPECT_EQ(ReadAt(1).Kind(), CharKind::Plain);
    EXPECT_EQ(ReadAt(1).GetSpellState(), SpellState::Unchecked);
}

TEST_F(CharacterRecords, EveryVersionKeepsTheCharactersAndTheSizeOfAWord)
{
    TypeText(u"Hi big");
    // One new entry is made for the first letter of "big" and the next two letters are pointed at
    // it, so three characters share a single size.
    CHARINFO& big = GiveOwnEntry(m_chars.GetAt(3));
    big.SetTypeSize(kEnglish, 36 * kPoint);
    big.SetUseTypeSize(kEnglish, true);
    m_chars.SetCharStyleIndex(4, m_chars.GetAt(3).GetStyleIndex());
    m_chars.SetCharStyleIndex(5, m_chars.GetAt(3).GetStyleIndex());

    for (int version = -1; version <= 14; ++version) {
        ASSERT_EQ(Load(Save(version), version), 1) << "version " << version;
        EXPECT_EQ(ReadCodes(), u"Hi big") << "version " << version;
        for (const int32_t index : {3, 5}) {
            // The entry is asked for the language it holds after the load rather than for English,
            // since some versions store no language and the reader has to settle one.
            const CHARINFO& entry = m_read.GetCharInfo(ReadAt(index).GetStyleIndex());
            EXPECT_TRUE(entry.UseTypeSize(entry.GetGlbLang())) << "version " << version;
            // The 16-bit form keeps sizes in thousandths of an inch, and reads them by way of tenths of a point.
            EXPECT_NEAR(entry.GetTypeSize(entry.GetGlbLang()), 36 * kPoint, version < 0 ? 400 : 0)
                << "version " << version;
        }
        EXPECT_EQ(ReadAt(0).GetStyleIndex(), CHARACTERARRAY::kBaseEntry) << "version " << version;
    }
}

TEST_F(CharacterRecords, AnEntryWithoutALanguageOfItsOwnKeepsItsLookInEveryVersion)
{
    CHARINFO& base = m_chars.GetCharInfo(CHARACTERARRAY::kBaseEntry);
    base.SetGlbLang(kJapanese);
    base.SetUseLangID(true);
    Type(U'a', kJapanese);
    // The entry still holds English, but follows entry 0 now that its own language is no longer set.
    CHARINFO& entry = GiveOwnEntry(m_chars.GetAt(0), kEnglish);
    entry.SetUseLangID(false);
    // The two sizes differ so that the result tells which language's values are in effect: 5000
    // belongs to the English that the entry holds, 7000 to the Japanese of entry 0.
    entry.SetTypeSize(kEnglish, 5000);
    entry.SetUseTypeSize(kEnglish, true);
    entry.SetTypeSize(kJapanese, 7000);
    entry.SetUseTypeSize(kJapanese, true);
    const int32_t shown = m_chars.GetAt(0).GetTypeSize(LookMode::Stored);
    ASSERT_EQ(shown, 5000);

    for (const int version : {6, 11, 12, 13, 14}) {
        ASSERT_EQ(Load(Save(version), version), 1) << "version " << version;
        EXPECT_EQ(ReadAt(0).GetTypeSize(LookMode::Stored), shown) << "version " << version;
    }
}

TEST_F(CharacterRecords, KindsAndStatesReadBackAsTheirVersionCanSayThem)
{
    struct Stored
    {
        CharKind kind;
        bool rightToLeft;
        SpellState spell;
    };
    // The expected lists below keep this order, so position i in them is what became of row i
    // here.
    const Stored written[] = {
        {CharKind::Plain, true, SpellState::Ignored},
        {CharKind::DropCap, true, SpellState::Misspelled},
        {CharKind::EmbeddedGraphic, false, SpellState::Unchecked},
        {CharKind::FieldMarker, false, SpellState::Unchecked},
        {CharKind::FieldMember, false, SpellState::Unchecked},
    };
    for (const Stored& stored : written) {
        CHARACTER& character = Type(U'a');
        character.SetKind(stored.kind);
        character.SetRTL(stored.rightToLeft);
        character.SetSpellState(stored.spell);
    }

    // A stored misspelling comes back as unchecked in each version, while an ignored word survives
    // from version 2 on. In versions 0 and 1 direction and kind share one nibble, so the
    // right-to-left drop cap returns as plain right-to-left text, and so does the field member,
    // although it was written left to right. Version 2 keeps some kinds but no direction, and
    // versions 3 and 4 lose the field marker.
    const struct
    {
        std::vector<int> versions;
        std::vector<Stored> read;
    } cases[] = {
        // The oldest word has one nibble for the kind, where 6 means right to left, and no spelling.
        {{0, 1},
         {{CharKind::Plain, true, SpellState::Unchecked},
          {CharKind::Plain, true, SpellState::Unchecked},
          {CharKind::Plain, false, SpellState::Unchecked},
          {CharKind::FieldMarker, false, SpellState::Unchecked},
          {CharKind::Plain, true, SpellState::Unchecked}}},
        {{2},
         {{CharKind::Plain, false, SpellState::Ignored},
          {CharKind::DropCap, false, SpellState::Unchecked},
          {CharKind::Plain, false, SpellState::Unchecked},
          {CharKind::FieldMarker, false, SpellState::Unchecked},
          {CharKind::FieldMember, false, SpellState::Unchecked}}},
        {{3, 4},
         {{CharKind::Plain, true, SpellState::Ignored},
          {CharKind::DropCap, true, SpellState::Unchecked},
          {CharKind::EmbeddedGraphic, false, SpellState::Unchecked},
          {CharKind::Plain, false, SpellState::Unchecked},
          {CharKind::FieldMember, false, SpellState::Unchecked}}},
        {{5, 6, 12, 14},
         {{CharKind::Plain, true, SpellState::Ignored},
          {CharKind::DropCap, true, SpellState::Unchecked},
          {CharKind::EmbeddedGraphic, false, SpellState::Unchecked},
          {CharKind::FieldMarker, false, SpellState::Unchecked},
          {CharKind::FieldMember, false, SpellState::Unchecked}}},
    };
    for (const auto& [versions, read] : cases) {
        for (const int version : versions) {
            ASSERT_EQ(Load(Save(version), version), 1);
            for (size_t i = 0; i < read.size(); ++i) {
                const CHARACTER& character = ReadAt(static_cast<int32_t>(i));
                EXPECT_EQ(character.Kind(), read[i].kind) << "version " << version << ", character " << i;
                EXPECT_EQ(character.IsRTL(), read[i].rightToLeft) << "version " << version << ", character " << i;
                EXPECT_EQ(character.GetSpellState(), read[i].spell) << "version " << version << ", character " << i;
            }
            // Version 2 brings no direction back, so nothing is demanded of the flag there.
            EXPECT_TRUE(m_read.IsRTLEnabled() || version == 2) << "version " << version;
        }
    }
}

TEST_F(CharacterRecords, OldStreamsTakeTheirLanguagesFromTheLoadersCodePage)
{
    Type(U'a');
    Type(U'b').SetRTL(true);
    const RecordedTextStream recorded = Save(3);

    // Two entries follow the stored one: English, and the right-to-left language of the loader's code page.
    ASSERT_EQ(Load(recorded, 3, {}, {}, 1255), 1);
    // One stored entry plus two makes three: index 0 is the stored one, 1 English and 2 Hebrew,
    // the language of Windows code page 1255.
    ASSERT_EQ(m_read.GetCharInfoCount(), 3);
    EXPECT_EQ(m_read.GetCharInfo(1).GetGlbLang(), kEnglish);
    EXPECT_EQ(m_read.GetCharInfo(2).GetGlbLang(), CGlbLang("HEB"));
    // The first character gives entry 0 a Latin language; the right-to-left one then moves to the Hebrew entry.
    EXPECT_EQ(m_read.GetCharInfo(0).GetGlbLang(), kEnglish);
    EXPECT_TRUE(m_read.GetCharInfo(0).fontCheckPending);
    EXPECT_EQ(ReadAt(0).GetStyleIndex(), 0);
    EXPECT_EQ(ReadAt(1).GetStyleIndex(), 2);
    EXPECT_TRUE(ReadAt(1).IsRTL());
    EXPECT_TRUE(m_read.IsRTLEnabled());

    // Under a Western code page nothing moves, and version 5 settles nothing.
    ASSERT_EQ(Load(recorded, 3, {}, {}, 1252), 1);
    EXPECT_EQ(ReadAt(1).GetStyleIndex(), 0);
    ASSERT_EQ(Load(Save(5), 5, {}, {}, 1255), 1);
    EXPECT_EQ(m_read.GetCharInfoCount(), 3);
    // The two language entries are appended for version 5 as well, but no character is moved onto
    // them and the Hebrew one is not marked for a font check.
    EXPECT_FALSE(m_read.GetCharInfo(2).fontCheckPending);
    EXPECT_EQ(ReadAt(1).GetStyleIndex(), 0);
}

TEST_F(CharacterRecords, ACharacterMovedForItsDirectionUnderAHebrewCodePageKeepsItsAttributes)
{
    const CGlbLang hebrew("HEB");
    TypeText(u"ab");
    m_chars.GetAt(1).SetRTL(true);
    // The size sits on an entry that both characters share, so the one that moves away must take
    // the value along to its new entry.
    CHARINFO& entry = GiveOwnEntry(m_chars.GetAt(0), hebrew);
    entry.SetTypeSize(hebrew, 20 * kPoint);
    entry.SetUseTypeSize(hebrew, true);
    m_chars.SetCharStyleIndex(1, m_chars.GetAt(0).GetStyleIndex());
    const int32_t styleIndex = m_chars.GetAt(0).GetStyleIndex();

    // Whichever comes first gives the shared entry its language; the other one moves off it, in either direction.
    for (const bool rightToLeftFirst : {false, true}) {
        m_chars.GetAt(0).SetRTL(rightToLeftFirst);
        m_chars.GetAt(1).SetRTL(!rightToLeftFirst);
        for (const int version : {3, 4}) {
            ASSERT_EQ(Load(Save(version), version, {}, {}, 1255), 1) << "version " << version;
            // The second character is the one that moves in both rounds, because the first is read
            // earlier and has the opposite direction. With the flag false, 'a' makes the shared
            // entry left to right and 'b' leaves for a right-to-left one; with true the directions
            // swap.
            const CHARACTER& moved = ReadAt(1);
            EXPECT_NE(moved.GetStyleIndex(), styleIndex) << "version " << version;
            EXPECT_EQ(moved.GetGlbLang().IsRTL(), !rightToLeftFirst) << "version " << version;
            EXPECT_EQ(moved.GetTypeSize(LookMode::Stored), 20 * kPoint) << "version " << version;
        }
    }
}

/// Versions 3 and 4 store one set of font values per entry and no language: an entry that the codes then give a
/// language of another category keeps them.
TEST_F(CharacterRecords, AnEntryGivenAFarEastLanguageByItsCodesKeepsItsSize)
{
    Type(U'a');
    Type(U'\u3042', kJapanese);
    CHARINFO& entry = GiveOwnEntry(m_chars.GetAt(1), kJapanese);
    entry.SetTypeSize(kJapanese, 20 * kPoint);
    entry.SetUseTypeSize(kJapanese, true);
    m_chars.SetCharStyleIndex(0, m_chars.GetAt(1).GetStyleIndex());
    ASSERT_EQ(m_chars.GetAt(0).GetTypeSize(LookMode::Stored), 20 * kPoint);

    // The Latin character gives the shared entry a Latin language first; the far-east one then takes it over.
    for (const int version : {3, 4}) {
        ASSERT_EQ(Load(Save(version), version), 1) << "version " << version;
        for (const int32_t index : {0, 1}) {
            // The size was stored once, without a language, so it must answer for the Latin
            // character too, even though the shared entry ends up with a far-east language.
            EXPECT_EQ(ReadAt(index).GetTypeSize(LookMode::Stored), 20 * kPoint)
                << "version " << version << ", character " << index;
        }
        EXPECT_TRUE(ReadAt(1).GetGlbLang().IsFarEast()) << "version " << version;
    }
}

TEST_F(CharacterRecords, Version4GivesFarEastCharactersOfEntry0AnEntryOfTheirOwn)
{
    Type(U'a');
    m_chars.GetCharInfo(CHARACTERARRAY::kBaseEntry).SetGlbLang(kJapanese);
    const int32_t entries = m_chars.GetCharInfoCount();
    ASSERT_EQ(Load(Save(4), 4), 1);
    // The stored table, its stand-in for entry 0, and the two entries of the old streams' languages.
    EXPECT_EQ(m_read.GetCharInfoCount(), entries + 3);
    EXPECT_EQ(ReadAt(0).GetStyleIndex(), entries);
    EXPECT_TRUE(m_read.GetCharInfo(entries).UseTypeNum(m_read.GetCharInfo(entries).GetGlbLang()));
    EXPECT_EQ(m_chars.GetAt(0).GetStyleIndex(), 0) << "saving leaves the text alone";
}

// 2047 is the largest value that twelve signed bits hold. -20 is stored as 0xFEC, which a reader
// that forgot the sign would return as 4076.
TEST_F(CharacterRecords, RangeKernIsSignedTwelveBits)
{
    Type(U'a').SetKerning(-20);
    Type(U'b').SetKerning(2047);
    for (const int version : {0, 3, 6, 14}) {
        ASSERT_EQ(Load(Save(version), version), 1);
        EXPECT_EQ(ReadAt(0).GetKerning(), -20) << "version " << version;
        EXPECT_EQ(ReadAt(1).GetKerning(), 2047) << "version " << version;
    }
}

TEST_F(CharacterRecords, SpecialSpacesBecomeKernedSpacesOnlyBeforeVersion7)
{
    TypeText(u"a\u2002b");
    ASSERT_EQ(Load(Save(6), 6), 1);
    EXPECT_EQ(ReadCodes(), u"a b");
    // The positive kern widens the plain space toward the en space that it replaces.
    EXPECT_GT(ReadAt(1).GetKerning(), 0);
    EXPECT_EQ(m_chars.GetAt(1).GetGlbChar(), GLBCHAR_ENSPACE) << "saving leaves the text alone";

    ASSERT_EQ(Load(Save(7), 7), 1);
    EXPECT_EQ(ReadCodes(), u"a\u2002b");
    EXPECT_EQ(ReadAt(1).GetKerning(), 0);
}

TEST_F(CharacterRecords, CodesOfFourBytesAndGlyphIndexesSurvive)
{
    Insert(0, {.code = CGlbChar(U'\U0001F600')});
    Insert(1, {.code = CGlbChar::FromGlyphIndex(1234)});
    const RecordedTextStream recorded = Save(14);
    ASSERT_EQ(Load(recorded, 14), 1);
    EXPECT_EQ(ReadAt(0).GetGlbChar().CodePoint(), U'\U0001F600');
    // A glyph index is not a character code, so the whole value is compared instead of its code
    // point.
    EXPECT_EQ(ReadAt(1).GetGlbChar(), CGlbChar::FromGlyphIndex(1234));
}

TEST_F(CharacterRecords, FittedTextRecordsFollowTheCharactersInTwentyFourBytes)
{
    TypeText(u"ab");
    // The records have to exist before the next two statements can write through the returned
    // pointers.
    m_chars.CreateFittedKernInfo();
    *m_chars.GetFittedKernInfo(m_chars.GetAt(0)) = {1, 2, 3, 4, 5, 6};
    *m_chars.GetFittedKernInfo(m_chars.GetAt(1)) = {-1, -2, -3, -4, -5, -6};
    const Bytes bytes = Save(14).bytes;
    // One flag byte and two characters with six 4-byte values each: 1 + 2 * 6 * 4 = 49.
    const Bytes trailer(bytes.end() - 49, bytes.end());
    Bytes expected = {1};
    for (const int32_t value : {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6}) {
        // Low byte first. The conversion to unsigned before the shift gives the two's complement
        // bits, so -2 is expected as FE FF FF FF.
        for (int shift = 0; shift < 32; shift += 8)
            expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
    EXPECT_EQ(trailer, expected);

    for (const int version : {1, 4, 14}) {
        ASSERT_EQ(Load(Save(version), version), 1);
        ASSERT_TRUE(m_read.HasFittedKernInfo()) << "version " << version;
        // While the characters are still pending the array does not count them and GetAt cannot
        // reach them; for such a version the presence of the records is all that is checked.
        if (m_read.GetCount() == 2) {
            EXPECT_EQ(*m_read.GetFittedKernInfo(m_read.GetAt(1)), (KernInfo{-1, -2, -3, -4, -5, -6}));
        }
    }
}

TEST_F(CharacterRecords, AnEmptyParagraphWritesNoCharactersAndNoRecordsFlag)
{
    const Bytes bytes = Save(14).bytes;
    // Four bytes for a character count of zero, then the zero flag byte. No code block length
    // stands between them, unlike in a version 6 record that has characters.
    EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), (Bytes{0, 0, 0, 0, 0}));
    ASSERT_EQ(Load({.bytes = bytes}, 14), 1);
    EXPECT_EQ(m_read.GetCount(), 0);
    EXPECT_EQ(m_read.GetCharInfoCount(), 1);
}

TEST_F(CharacterRecords, ATableWithoutEntriesStillGetsEntry0)
{
    for (const int version : {-1, 6}) {
        // The 16-bit form has two-byte counts, here 0 entries and 1 character, and one 8-byte
        // record. Version 6 has four-byte counts, two four-byte words, a code block of length 1
        // and the flag byte; bit 0 of the character's word is clear, so its code takes a single
        // byte.
        const Bytes bytes = version < 0 ? Bytes{0, 0, 1, 0, 0, 0, 0, 0, 'x', 0, 0, 0}
                                        : Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0};
        ASSERT_EQ(LoadBytes(bytes, version), 1) << "version " << version;
        ASSERT_EQ(m_read.GetCharInfoCount(), 1);
        // The reader makes entry 0 itself here, yet its uses must come out as if it had been
        // stored: the paragraph's hold and one character.
        EXPECT_EQ(m_read.GetCharInfo(0).refCount, 2);
        EXPECT_EQ(ReadCodes(), u"x");
    }
}

TEST_F(CharacterRecords, MissingEntriesAndShortCountsAreRepaired)
{
    // One entry, counted 0, and two characters, the second naming entry 9.
    const Bytes bytes = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                         1, 0, 0x12, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'x', 0, 'y', 0, 0};
    ASSERT_EQ(LoadBytes(bytes, 6), 1);
    // The second character's word is 0x00120001. The entry number starts at bit 17, and 0x120000
    // >> 17 is 9; the table has one entry, so the character falls back to entry 0.
    EXPECT_EQ(ReadAt(1).GetStyleIndex(), 0);
    // The stored count of 0 gives way to the uses actually found, the paragraph's hold and two
    // characters.
    EXPECT_EQ(m_read.GetCharInfo(0).refCount, 3);
}

TEST_F(CharacterRecords, The16BitFormCannotNameEntriesPast255)
{
    TypeText(u"ab");
    // With entry 0 these fill the numbers 0 to 256, so the next entry lies beyond what one byte
    // can name. Each filler is marked as having one use.
    for (int i = 0; i < 256; ++i) {
        auto held = std::make_unique<CHARINFO>();
        held->refCount = 1;
        m_chars.AddCharInfo(std::move(held));
    }
    CHARINFO& last = GiveOwnEntry(m_chars.GetAt(1));
    ASSERT_GT(m_chars.GetAt(1).GetStyleIndex(), 255);
    last.SetTypeSize(kEnglish, 50 * kPoint);
    last.SetUseTypeSize(kEnglish, true);

    ASSERT_EQ(Load(Save(-1), -1), 1);
    // A number that does not fit must fall back to entry 0 rather than wrap: 257 cut to one byte
    // would be 1 and name an unrelated entry.
    EXPECT_EQ(ReadAt(1).GetStyleIndex(), 0);
}

TEST_F(CharacterRecords, The16BitFormReadsTheHighNibbleAsTheKind)
{
    ASSERT_EQ(LoadBytes({0, 0, 2, 0, 0, 0, 0, 0, 'x', 0, 0x00, 0x20, 0, 0, 0, 0, 'y', 0, 0x00, 0x10}, -1), 1);
    // Each record takes eight bytes with the word last. 0x00, 0x20 is 0x2000 with high nibble 2,
    // the drop cap; 0x00, 0x10 is 0x1000 with high nibble 1, the bullet.
    EXPECT_EQ(ReadAt(0).Kind(), CharKind::DropCap);
    EXPECT_EQ(ReadAt(1).Kind(), CharKind::Bullet);
}

TEST_F(CharacterRecords, NegativeCountsOfThe16BitFormFail)
{
    // Both counts are signed 16-bit numbers. 0xFFFF is -1 entries and fails the load, while the
    // 0xFFFE further down is -2 characters and succeeds with none.
    EXPECT_EQ(LoadBytes({0xFF, 0xFF}, -1), 0);
    ExpectEmptyAfterFailure();
    // A negative character count is no characters.
    EXPECT_EQ(LoadBytes({0, 0, 0xFE, 0xFF}, -1), 1);
    EXPECT_EQ(m_read.GetCount(), 0);
}

TEST_F(CharacterRecords, ARecordCutAnywhereFailsCleanly)
{
    TypeText(u"ab\u05D0");
    CHARINFO& entry = GiveOwnEntry(m_chars.GetAt(2), CGlbLang("HEB"));
    entry.SetTypeSize(CGlbLang("HEB"), 20 * kPoint);
    entry.SetUseTypeSize(CGlbLang("HEB"), true);
    // Whatever the later forms carry beside the style, so that the cut falls inside each of them too.
    CHARINFO& linked = GiveOwnEntry(m_chars.GetAt(1), CGlbLang("DEU"));
    linked.SetCharFill(std::make_shared<WFillHandle>(), nullptr);
    linked.SetCharOutline(std::make_shared<WOutlineHandle>());
    linked.SetCharBackFill(std::make_shared<WFillHandle>(), nullptr);
    linked.SetAnchor(u"a");
    linked.SetUseAnchor(true);
    linked.SetHotLink(u"link");
    linked.SetUseHotLink(true);
    GlbString name = CGlbChar::WStrToGlbStr(u"total");
    // FieldData is given a bare pointer without a length, so the end of the name has to be marked
    // in the string itself.
    name.push_back(CGlbChar());
    const FieldData field(FieldTypes::Edit, name.data());
    linked.SetFieldData(&field);
    linked.SetUseFieldData(true);
    // Adds the fitted-text records behind the characters, so that cuts fall inside them too in the
    // forms that store them.
    m_chars.CreateFittedKernInfo();
    for (const int version : {-1, 0, 2, 3, 5, 6, 7, 10, 11, 12, 13, 14}) {
        const RecordedTextStream recorded = Save(version);
        // Tries each length short of the whole record, from an empty stream to one that lacks its
        // last byte. The target is checked after each cut because the next load uses it again.
        for (size_t cut = 0; cut < recorded.bytes.size(); ++cut) {
            EXPECT_EQ(Load(recorded, version, {.atByte = cut}), 0) << "version " << version << ", cut at " << cut;
            ExpectEmptyAfterFailure();
        }
    }
}

TEST_F(CharacterRecords, HugeCountsFailWithoutHugeReads)
{
    constexpr uint8_t kAll = 0xFF;
    // 0x4000 is 16384 entries, and 0x8000 is 32768 characters, one more than the largest count
    // accepted. Four bytes of 0xFF are -1 or over four billion, depending on the sign, and must
    // fail either way.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"entries", {kAll, kAll, kAll, kAll}},
        {"entries above the table's limit", {0, 0x40, 0, 0}},
        {"characters", {0, 0, 0, 0, kAll, kAll, kAll, kAll, 0, 0, 0, 0}},
        {"characters above 32767", {0, 0, 0, 0, 0, 0x80, 0, 0}},
        {"code bytes", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kAll, kAll, kAll, kAll, 'x', 0}},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(LoadBytes(bytes, 14), 0) << what;
        ExpectEmptyAfterFailure();
        // A reader that sized its request by the stored count would show up here as one enormous
        // block, even though the load fails in the end.
        EXPECT_LE(m_largestReadBlock, blockio::kPieceSize) << what;
    }
}

TEST_F(CharacterRecords, ACodeThatReachesPastItsBlockFails)
{
    // The character's word asks for two bytes, the block holds one.
    EXPECT_EQ(LoadBytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0}, 6), 0);
    // With 0 as the character's word the same bytes would load, since the code then takes just the
    // one byte 'x'.
    ExpectEmptyAfterFailure();
}

TEST_F(CharacterRecords, ARefusedBlockFailsTheWrite)
{
    TypeText(u"ab");
    CHARINFO& entry = GiveOwnEntry(m_chars.GetAt(1));
    entry.SetCharFill(std::make_shared<WFillHandle>(), nullptr);
    m_chars.CreateFittedKernInfo();
    for (const int version : {-1, 0, 2, 5, 12, 14}) {
        // A first run with nothing refused finds out how many blocks this version writes. The
        // inner loop then repeats the write once for each block and has the host refuse that one.
        TextStreamWriterHost all;
        int count = 0;
        TextStreamWriter out(all.Context(), &TextStreamWriterHost::Write, &count);
        ASSERT_EQ(version < 0 ? m_chars.Write16(out, m_attrs) : m_chars.Write32(out, version, m_attrs, m_sheet), 1);
        for (size_t block = 0; block < all.Blocks().size(); ++block) {
            // Starts at a value other than 0 and 1, so the 0 expected below must have come from
            // the write.
            int result = -1;
            Save(version, &result, {.atBlock = static_cast<int>(block)});
            EXPECT_EQ(result, 0) << "version " << version << ", block " << block;
        }
    }
}

} // namespace


