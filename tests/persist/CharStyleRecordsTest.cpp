/*
 * Writes single character style entries in the stored forms of different versions, reads them back
 * and checks what each form keeps, drops or changes. Save records the bytes and objects that the
 * writer emits, Load plays such a record to the reader, and RoundTrip joins the two; some tests
 * build the bytes by hand instead. Version -1 stands for the 16-bit record, and 0 to 14 select the
 * later forms. Paragraph attributes, document info and style sheet come from the fixture and are
 * the same for writing and reading, so font numbers can be compared directly. The last test covers
 * the table of entries that is prepared before old versions are written.
 */
#include "chars/CharInfo.h"
#include "persist/CharStyleRecords.h"
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"
#include "support/BareParagraphTest.h"
#include "support/CountedGraphic.h"
#include "support/TextStreamHost.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/PropertyKeys.h>
#include <gmock/gmock.h>

#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using QmkTxt::FontProperty;

constexpr int32_t kPoint = kInch / 72;
constexpr FontProperty kTypeStyleProperties[] = {FontProperty::Weight,   FontProperty::Italic,
                                                 FontProperty::Underline, FontProperty::Overline,
                                                 FontProperty::Strikeout, FontProperty::Script,
                                                 FontProperty::Effect};

// Low byte first, as the records store it: 0x5355 gives 55 53 00 00.
Bytes Le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// Style entries written and read one at a time, against the paragraph of a text.
class CharStyleRecords : public BareParagraphTest
{
protected:
    // A negative version picks the 16-bit writer, which takes no version or style sheet. Tests of
    // a refused entry pass false for expected; the recording is returned in either case.
    RecordedTextStream Save(const CHARINFO& entry, int version, bool expected = true)
    {
        TextStreamWriterHost host;
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        const bool written = version < 0 ? WriteCharStyle16(out, entry, m_attrs)
                                         : WriteCharStyle32(out, entry, {version, &m_attrs, &m_sheet});
        EXPECT_EQ(written, expected) << "version " << version;
        return host.Recorded();
    }

    /// Null when the record failed.
    std::unique_ptr<CHARINFO> Load(RecordedTextStream recorded, int version, QmkTxt::TextReadMetaData meta = {},
                                   CGlbLang fallback = kEnglish, uint32_t loaderCodePage = 0)
    {
        TextStreamReaderHost host(std::move(recorded));
        int count = 0;
        TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
        auto entry = std::make_unique<CHARINFO>();
        const CharStyleReading reading{version, meta, m_info, loaderCodePage, &m_sheet, fallback};
        // The 16-bit reader gets no reading context, so the meta data, code page and fallback
        // language have no effect at version -1.
        const bool read = version < 0 ? ReadCharStyle16(in, *entry) : ReadCharStyle32(in, *entry, reading);
        if (!read)
            return nullptr;
        // A successful read must use up the whole record, since in a real stream the next entry
        // would otherwise start at the wrong byte.
        EXPECT_TRUE(host.AtEnd()) << "version " << version;
        return entry;
    }

    std::unique_ptr<CHARINFO> RoundTrip(const CHARINFO& entry, int version, QmkTxt::TextReadMetaData meta = {})
    {
        return Load(Save(entry, version), version, meta);
    }

    /// An entry of English text that one character uses.
    CHARINFO MakeEntry(int refCount = 1)
    {
        CHARINFO entry;
        entry.refCount = refCount;
        entry.SetGlbLang(kEnglish);
        entry.SetUseLangID(true);
        return entry;
    }

    BvnFOM::FOMStyleSheet m_sheet;
};

TEST_F(CharStyleRecords, The16BitSizeIsReadByWayOfTenthsOfAPoint)
{
    const struct
    {
        int16_t stored;
        // Both sizes are whole tenths of a point: 353 is one tenth, 254000 / 720 rounded, and
        // 254000 is 720 of them. The stored 999 thus lands on a full step.
        int32_t size;
    } cases[] = {{999, 254000}, {1, 353}, {0, 0}};
    for (const auto& [stored, size] : cases) {
        Bytes record(36, 0);
        record[0] = 0x04; // the size is used
        record[10] = static_cast<uint8_t>(stored);
        record[11] = static_cast<uint8_t>(stored >> 8);
        // The low byte of the use count, which comes back as refCount 1 below.
        record[34] = 1;
        const std::unique_ptr<CHARINFO> entry = Load({.bytes = record}, -1);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetTypeSize(kEnglish), size) << stored;
        EXPECT_TRUE(entry->UseTypeSize(kEnglish));
        EXPECT_FALSE(entry->UseTypeNum(kEnglish));
        EXPECT_EQ(entry->refCount, 1);
    }
}

TEST_F(CharStyleRecords, The16BitAngleIsInStepsOf100000AndHeldToItsRange)
{
    const struct
    {
        int16_t stored;
        int32_t angle;
    } cases[] = {{45, 4500000}, {-45, -4500000}, {32767, std::numeric_limits<int32_t>::max()}};
    for (const auto& [stored, angle] : cases) {
        Bytes record(36, 0);
        record[0] = 0x08; // the angle is used
        // A negative value is split the same way: -45 is 0xFFD3, stored as D3 FF.
        record[12] = static_cast<uint8_t>(stored);
        record[13] = static_cast<uint8_t>(stored >> 8);
        const std::unique_ptr<CHARINFO> entry = Load({.bytes = record}, -1);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetCharAngle(), angle) << stored;
        EXPECT_TRUE(entry->UseCharAngle());
    }
}

TEST_F(CharStyleRecords, OneFontStylePropertyPutsAllSevenInUseInTheOlderForms)
{
    CHARINFO entry = MakeEntry();
    // Only the effect is set. The older forms have a single flag for the whole font style, so
    // reading it back turns on the other six properties too.
    entry.SetEffect(kEnglish, EFFECT::SmallCaps);
    entry.SetUseEffect(kEnglish, true);
    for (const int version : {-1, 0, 2, 3, 5}) {
        const std::unique_ptr<CHARINFO> read = RoundTrip(entry, version);
        ASSERT_TRUE(read);
        // The language is taken from the entry that was read, because versions before 5 do not
        // store it and the properties are looked up by language.
        const CGlbLang lang = read->GetGlbLang();
        for (const FontProperty property : kTypeStyleProperties)
            EXPECT_TRUE(read->UseFontProperty(lang, property)) << "version " << version;
        EXPECT_EQ(read->GetEffect(lang), EFFECT::SmallCaps) << "version " << version;
        EXPECT_FALSE(read->UseTypeNum(lang));
    }
    // The flag of the 16-bit and 60-byte records.
    EXPECT_EQ(Save(entry, -1).bytes[0], 0x02);
    EXPECT_EQ(Save(entry, 0).bytes[0], 0x02);

    // Version 14 records each property by itself, so the weight stays out of use.
    const std::unique_ptr<CHARINFO> json = RoundTrip(entry, 14);
    ASSERT_TRUE(json);
    EXPECT_TRUE(json->UseEffect(kEnglish));
    EXPECT_FALSE(json->UseWeight(kEnglish));
}

TEST_F(CharStyleRecords, AStoredStyleWithoutAWeightLeavesNoWeightTechnologyOrVersion)
{
    const int typeNum = m_attrs.GetTypeNum(kEnglish);
    const auto record = [&](uint32_t typeStyle) {
        // Count 1; font number, font style and language follow; the language is English to the writing tools.
        return Bytes{1, 0, 0x03, 0x08} + Le32(static_cast<uint32_t>(typeNum)) + Le32(typeStyle) + Le32(0x5355);
    };
    // Bit 18 alone reads as a thin underline and carries no weight.
    const std::unique_ptr<CHARINFO> unweighted = Load({.bytes = record(1 << 18)}, 5);
    ASSERT_TRUE(unweighted);
    EXPECT_FALSE(unweighted->OverrideWeight(kEnglish));
    EXPECT_FALSE(unweighted->DoesOverrideLanguageProperty(kEnglish, Font_Technology));
    EXPECT_FALSE(unweighted->DoesOverrideLanguageProperty(kEnglish, Font_Version));
    EXPECT_EQ(unweighted->GetUnderline(kEnglish), UNDERLINE::Thin);
    // In use and overridden are two things: the common flag puts the weight in use, though the
    // record gave no value to override it with.
    EXPECT_TRUE(unweighted->UseWeight(kEnglish));

    const std::unique_ptr<CHARINFO> bold = Load({.bytes = record(kWeightBold)}, 5);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->OverrideWeight(kEnglish));
    EXPECT_EQ(bold->GetWeight(kEnglish), kWeightBold);
    EXPECT_TRUE(bold->DoesOverrideLanguageProperty(kEnglish, Font_Technology));
}

TEST_F(CharStyleRecords, FontSizeAndShiftsSurviveEveryForm)
{
    CHARINFO entry = MakeEntry(3);
    entry.SetTypeNum(kEnglish, m_attrs.GetTypeNum(kEnglish));
    entry.SetUseTypeNum(kEnglish, true);
    entry.SetTypeSize(kEnglish, 36 * kPoint);
    entry.SetUseTypeSize(kEnglish, true);
    entry.SetCharHShift(-12);
    entry.SetUseCharHShift(true);
    // A multiple of 100000, so the 16-bit form, which stores 45 here, can give it back exactly.
    entry.SetCharAngle(4500000);
    entry.SetUseCharAngle(true);
    for (int version = -1; version <= 14; ++version) {
        const std::unique_ptr<CHARINFO> read = RoundTrip(entry, version);
        ASSERT_TRUE(read) << "version " << version;
        const CGlbLang lang = read->GetGlbLang();
        EXPECT_EQ(read->refCount, 3);
        EXPECT_TRUE(read->UseTypeNum(lang)) << "version " << version;
        EXPECT_EQ(read->GetTypeNum(lang), m_attrs.GetTypeNum(kEnglish)) << "version " << version;
        EXPECT_EQ(read->GetCharHShift(), -12) << "version " << version;
        EXPECT_EQ(read->GetCharAngle(), 4500000) << "version " << version;
        EXPECT_TRUE(read->UseCharAngle() && read->UseCharHShift() && !read->UseCharVShift()) << "version " << version;
        // The language is part of the record only from version 5 on; before that the entry comes
        // back with the default CGlbLang.
        EXPECT_EQ(read->GetGlbLang(), version < 5 ? CGlbLang() : kEnglish) << "version " << version;
    }
}

TEST_F(CharStyleRecords, AnEntryKeepsTheFontOfItsOwnCategory)
{
    const CGlbLang hebrew("HEB");
    CHARINFO entry = MakeEntry();
    entry.SetGlbLang(hebrew);
    entry.SetTypeNum(hebrew, m_attrs.GetTypeNum(hebrew));
    entry.SetUseTypeNum(hebrew, true);
    entry.SetTypeSize(hebrew, 20 * kPoint);
    entry.SetUseTypeSize(hebrew, true);
    // The writing tools have no number for Hebrew, which versions 5 and 6 then take from the loader's code page.
    const struct
    {
        int version;
        uint32_t loaderCodePage;
    } cases[] = {{5, 1255}, {7, 0}, {11, 0}, {12, 0}, {14, 0}};
    for (const auto& [version, loaderCodePage] : cases) {
        const std::unique_ptr<CHARINFO> read = Load(Save(entry, version), version, {}, kEnglish, loaderCodePage);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetGlbLang(), hebrew) << "version " << version;
        EXPECT_TRUE(read->UseTypeNum(hebrew) && read->UseTypeSize(hebrew)) << "version " << version;
        // The font must not slip into the Latin category, which would change the font of other
        // text and lose the Hebrew one.
        EXPECT_FALSE(read->UseTypeNum(kEnglish)) << "version " << version;
        EXPECT_EQ(read->GetTypeNum(hebrew), m_attrs.GetTypeNum(hebrew)) << "version " << version;
        EXPECT_EQ(read->GetTypeSize(hebrew), 20 * kPoint) << "version " << version;
    }
}

TEST_F(CharStyleRecords, OldFormsNameFillsByTheHostsNumberOrCarryThemAfterTheRecord)
{
    CHARINFO entry = MakeEntry();
    entry.SetCharFill(std::make_shared<WFillHandle>(), nullptr);
    ASSERT_TRUE(entry.UseCharFill());

    // The recording host numbers handles from 1.
    const RecordedTextStream record16 = Save(entry, -1);
    // The four bytes from offset 14 hold the host's number for the fill, low byte first.
    EXPECT_EQ(Bytes(record16.bytes.begin() + 14, record16.bytes.begin() + 18), Le32(1));
    EXPECT_EQ(Load(record16, -1)->loadedFill.identity, 1u);

    const RecordedTextStream record0 = Save(entry, 0);
    EXPECT_EQ(record0.bytes.size(), 60u);
    // Here the fill travels as an object of its own after the 60 bytes, not as a number within
    // them.
    ASSERT_EQ(record0.objects.size(), 1u);
    const std::unique_ptr<CHARINFO> read0 = Load(record0, 0);
    EXPECT_TRUE(read0->loadedFill.object);
    // Until it is bound, the fill waits in loadedFill and the entry itself shows none.
    EXPECT_FALSE(read0->GetCharFill()) << "bound only after the load";

    // A free entry carries no handles.
    entry.refCount = 0;
    EXPECT_TRUE(Save(entry, 1).objects.empty());
    // The reader has to go by the count of 0 and expect no objects after the record.
    EXPECT_TRUE(Load(Save(entry, 1), 1));

    // Version 2 packs the identity in a raw word of its own.
    entry.refCount = 1;
    const RecordedTextStream packed = Save(entry, 2);
    // Seven bytes in all: a two-byte count, the flag byte and the number of the fill. Parts not in
    // use take no room, and the language is left out although the entry has one.
    EXPECT_EQ(packed.bytes, (Bytes{1, 0, 0x40} + Le32(1)));
    EXPECT_EQ(Load(packed, 2)->loadedFill.identity, 1u);
}

TEST_F(CharStyleRecords, LaterFormsBindFillsAtOnceWhenTheHostAsks)
{
    CHARINFO entry = MakeEntry();
    entry.SetCharFill(std::make_shared<WFillHandle>(), nullptr);
    entry.SetCharOutline(std::make_shared<WOutlineHandle>());
    entry.SetCharBackFill(std::make_shared<WFillHandle>(), nullptr);
    for (const int version : {5, 10, 11}) {
        const std::unique_ptr<CHARINFO> later = RoundTrip(entry, version);
        ASSERT_TRUE(later);
        EXPECT_TRUE(later->loadedFill.object && later->loadedOutline.object) << "version " << version;
        // Background fills are stored from version 10 on, so version 5 returns the fill and the
        // outline only.
        EXPECT_EQ(bool(later->loadedBackFill.object), version >= 10) << "version " << version;
        EXPECT_FALSE(later->GetCharFill());

        // With both fields of the meta data set to 1, the handles go straight into the entry and
        // the loaded slots end up empty, so nothing remains to be bound later.
        const std::unique_ptr<CHARINFO> atOnce = RoundTrip(entry, version, {.paints = 1, .backFills = 1});
        ASSERT_TRUE(atOnce);
        EXPECT_TRUE(atOnce->GetCharFill() && atOnce->UseCharFill()) << "version " << version;
        EXPECT_TRUE(atOnce->GetCharOutline()) << "version " << version;
        EXPECT_EQ(atOnce->GetCharBackFill() != nullptr, version >= 10) << "version " << version;
        EXPECT_TRUE(atOnce->loadedFill.IsEmpty() && atOnce->loadedBackFill.IsEmpty());
    }
}

TEST_F(CharStyleRecords, AnchorsHotLinksAndLanguagesTakeTheFormOfTheirVersion)
{
    CHARINFO entry = MakeEntry();
    entry.SetGlbLang(CGlbLang("DEU"));
    entry.SetAnchor(u"a");
    entry.SetUseAnchor(true);
    entry.SetHotLink(u"link");
    entry.SetUseHotLink(true);
    const struct
    {
        int version;
        // Null means that the version does not bring the hot link back. Versions 6 and 7 lose it
        // while the older and newer ones keep it, so a rule of the kind "from version n on" would
        // be wrong.
        const char16_t* hotLink;
        CGlbLang language;
    } cases[] = {
        {3, u"link", CGlbLang()},
        {5, u"link", CGlbLang("DEU")},
        {6, nullptr, CGlbLang("DEU")},
        {7, nullptr, CGlbLang("DEU")},
        {8, u"link", CGlbLang("DEU")},
        {13, u"link", CGlbLang("DEU")},
    };
    for (const auto& [version, hotLink, language] : cases) {
        const std::unique_ptr<CHARINFO> read = RoundTrip(entry, version);
        ASSERT_TRUE(read) << "version " << version;
        EXPECT_EQ(std::u16string(read->GetAnchor()), u"a") << "version " << version;
        EXPECT_EQ(read->UseHotLink(), hotLink != nullptr) << "version " << version;
        // The text is compared only where a link is expected, as a null pointer cannot be made
        // into a string.
        if (hotLink) {
            EXPECT_EQ(std::u16string(read->GetHotLink()), hotLink) << "version " << version;
        }
        EXPECT_EQ(read->GetGlbLang(), language) << "version " << version;
    }
}

TEST_F(CharStyleRecords, ALanguageOfNoNumberIsThatOfTheLoadersCodePage)
{
    // Only the language flag is set, and the language number is 0. The reader then falls back to
    // code page 1253, the Greek one of Windows, and still marks the language as used.
    const Bytes record = Bytes{1, 0, 0x00, 0x08} + Le32(0);
    const std::unique_ptr<CHARINFO> greek = Load({.bytes = record}, 5, {}, kEnglish, 1253);
    ASSERT_TRUE(greek);
    EXPECT_EQ(greek->GetGlbLang(), CGlbLang().SetFromCodePage(1253));
    EXPECT_TRUE(greek->UseLangID());
}

TEST_F(CharStyleRecords, AnEntryWithoutALanguageTakesTheFallback)
{
    CHARINFO entry = MakeEntry();
    entry.SetUseLangID(false);
    for (const int version : {5, 12}) {
        // Arabic differs from the English of the entry, so the result shows that the fallback was
        // taken. It is filled in without being marked as used.
        const std::unique_ptr<CHARINFO> read = Load(Save(entry, version), version, {}, kArabic);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetGlbLang(), kArabic);
        EXPECT_FALSE(read->UseLangID());
    }
}

TEST_F(CharStyleRecords, FieldsTravelWithTheirEntry)
{
    CHARINFO entry = MakeEntry();
    // The entry has to share the paragraph's language, since that is the case in which version 12
    // leaves the language out.
    entry.SetGlbLang(m_attrs.GetGlbLang());
    const GlbString name = CGlbChar::WStrToGlbStr(u"total");
    GlbString terminated = name;
    // The field is built from terminated text, but its name is compared without the terminator.
    terminated.push_back(CGlbChar());
    const FieldData field(FieldTypes::Edit, terminated.data());
    entry.SetFieldData(&field);
    entry.SetUseFieldData(true);
    for (const int version : {5, 6, 12, 13}) {
        // The Japanese fallback shows up just where the record held no language, which sets
        // version 12 apart from the others.
        const std::unique_ptr<CHARINFO> read = Load(Save(entry, version), version, {}, kJapanese);
        ASSERT_TRUE(read) << "version " << version;
        ASSERT_TRUE(read->GetFieldData());
        EXPECT_EQ(read->GetFieldData()->GetType(), FieldTypes::Edit);
        EXPECT_EQ(read->GetFieldData()->GetName(), name);
        // Version 12 leaves out the language of a field entry that is the paragraph's.
        EXPECT_EQ(read->UseLangID(), version != 12) << "version " << version;
        EXPECT_EQ(read->GetGlbLang(), version == 12 ? kJapanese : m_attrs.GetGlbLang()) << "version " << version;
    }
}

TEST_F(CharStyleRecords, ARecordFailsOnBadJsonAndOnAGraphicThatCannotBeKept)
{
    // A count, a zero word, then the length of the text and the text itself. The length is right,
    // so it is the parsing that must fail.
    const Bytes notJson = Bytes{1, 0} + Le32(0) + Le32(3) + Bytes{'a', 'b', 'c'};
    EXPECT_FALSE(Load({.bytes = notJson}, 13));
    // An empty array is valid JSON but not an object, and must be refused as well.
    const Bytes array = Bytes{1, 0} + Le32(0) + Le32(2) + Bytes{'[', ']'};
    EXPECT_FALSE(Load({.bytes = array}, 13));

    // A graphic that the writer refuses fails the record.
    CountedGraphic graphic;
    const EmbeddedGraphic holder = EmbeddedGraphic::Adopt(&graphic);
    CHARINFO entry = MakeEntry();
    entry.SetGraphic(&holder);
    entry.SetUseEmbeddedGraphic(true);
    Save(entry, 14, false);
    Save(entry, 4, false);
}

/// The reader tells an entry's whole styleset from a bare style by the names of its parts, as the writer spells them.
TEST_F(CharStyleRecords, AnEntrysStylesetTextIsToldFromABareStyle)
{
    CHARINFO entry = MakeEntry();
    EXPECT_TRUE(IsStylesetJson(entry.GetStyleset().Serialize(m_sheet))) << "an empty styleset names its parts";
    entry.SetTypeSize(kEnglish, 20 * kPoint);
    entry.SetUseTypeSize(kEnglish, true);
    const BvnPlatform::BvnStringT whole = entry.GetStyleset().Serialize(m_sheet);
    // The test looks for the name as the writer spells it, so a change of spelling on one side
    // shows here before whole stylesets are taken for bare styles.
    EXPECT_NE(whole.find(u"\"character\":"), BvnPlatform::BvnStringT::npos);
    EXPECT_TRUE(IsStylesetJson(whole));
    EXPECT_FALSE(IsStylesetJson(entry.GetCharacterStyle().Serialize(m_sheet)));
}

TEST_F(CharStyleRecords, Versions3And4SpellOutTheParagraphsFontForOneCategory)
{
    Type(U'a');
    m_chars.GetCharInfo(CHARACTERARRAY::kBaseEntry).SetGlbLang(kJapanese);
    // Version 3 serves Latin text only where the system's code page is an East-Asian one.
    EXPECT_TRUE(PrepareLegacyStyleTable(m_chars, 3, m_attrs).IsEmpty());
    // Version 5 needs no preparation, and an empty table says so.
    EXPECT_TRUE(PrepareLegacyStyleTable(m_chars, 5, m_attrs).IsEmpty());

    const LegacyStyleTable table = PrepareLegacyStyleTable(m_chars, 4, m_attrs);
    ASSERT_EQ(table.entries.size(), static_cast<size_t>(m_chars.GetCharInfoCount()) + 1);
    EXPECT_EQ(table.baseStandIn, m_chars.GetCharInfoCount());
    const CHARINFO& standIn = *table.entries.back();
    EXPECT_EQ(standIn.refCount, 1);
    EXPECT_EQ(table.entries.front()->refCount, m_chars.GetCharInfo(0).refCount - 1);
    EXPECT_TRUE(standIn.UseTypeNum(standIn.GetGlbLang()));
    EXPECT_EQ(standIn.GetTypeNum(standIn.GetGlbLang()), m_attrs.GetTypeNum(kJapanese));
    EXPECT_TRUE(standIn.UseWeight(standIn.GetGlbLang()));
    EXPECT_FALSE(m_chars.GetCharInfo(0).UseTypeNum(kJapanese)) << "the paragraph's own table is left alone";
}

} // namespace
