/*
 * Writes styles and style properties to a byte vector in their archive form and reads them back
 * through a factory that makes objects from stored class names. The Archive helper registers its
 * document version on each stream before any object passes through it, so writing and reading
 * follow the same rules. Its good flag is overwritten by each call and therefore speaks of the
 * latest one. Some tests compare the object that comes back, some the exact bytes, and the rest
 * feed hand-made or shortened bytes and look at the mark left on the stream.
 */
#include <BvnUtils/Stream.h>
#include <QmkTxt/StyleDefaults.h>
#include <QmkTxt/StyleFactories.h>
#include <QmkUtl/DocVersion.h>
#include <Windows/CodePages.h>
#include <gmock/gmock.h>

#include "StyleListTest.h"
#include "stylelist/ArchiveStreams.h"
#include "stylelist/PropertyFactory.h"
#include "support/Paints.h"

using enum PropertyKind;

namespace {

using Bytes = std::vector<uint8_t>;

/// An archive in memory, written for one document version and read back under the same.
class Archive
{
public:
    explicit Archive(WDocVersion version) : m_version(version) {}

    // A write can fail by its result or by marking the stream, so the flag needs both to be good.
    // The bytes are returned even after a failure, holding whatever was put out until then.
    Bytes Write(const ArchiveObject& object)
    {
        Bytes bytes;
        const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
        // The registration ties the version to this very stream, so it must exist before the
        // creator runs. Being declared after the stream, it is destroyed first.
        const WDocVersionRegistry::Registration registration(*stream, m_version);
        m_good = ArchiveCreator(*stream).WriteObject(&object) && stream->IsGood();
        return bytes;
    }

    template <typename T>
    std::unique_ptr<T> Read(const Bytes& bytes, ArchiveObjectFactory& factory)
    {
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
        const WDocVersionRegistry::Registration registration(*stream, m_version);
        std::unique_ptr<ArchiveObject> object(ArchiveCreator(*stream).ReadObject(factory));
        // Taken before the type check below: an object of an unexpected class gives null while the
        // stream may still count as good.
        m_good = stream->IsGood();
        // The object stays owned during the check, so one of the wrong class is deleted on return.
        // Ownership is released only once the cast is known to succeed.
        if (!dynamic_cast<T*>(object.get()))
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    template <typename T>
    std::unique_ptr<T> RoundTrip(const T& object, ArchiveObjectFactory& factory)
    {
        // Read overwrites the flag that Write set, so Good() afterwards tells of the reading half.
        return Read<T>(Write(object), factory);
    }

    bool Good() const { return m_good; }

private:
    WDocVersion m_version;
    bool m_good = false;
};

using PropertyArchive = StyleListTest;

const WTXT_LevelStyle& Level(const WPROPERTY& bullet, int level)
{
    return WPROPBullet::Cast(bullet).GetValue().GetLevelStyle(level);
}

// The level list is changed in a local copy, which takes effect only when it is set back into the
// record and its use is switched on. Only level 0 gets the fill, and the tests rely on the other
// levels having none.
TXT_Attributes WithBulletFill(const WFillHandle& fill)
{
    TXT_Attributes record;
    GetDefaultParagraphTextAttribs(record, true);
    WTXT_LevelListStyle list = record.GetLevelListStyle();
    list.SetLevelOn(1);
    list.GetLevelStyle(0).SetFillHandle(const_cast<WFillHandle*>(&fill));
    record.SetLevelListStyle(list);
    record.SetUseLevelListStyle(true);
    return record;
}

TEST_F(PropertyArchive, AParagraphStyleWithParentLongNameAndBulletFillComesBack)
{
    const WFillHandle red = Red(200);
    // 255 units is the first length that the one-byte count cannot hold, since 254 is its largest;
    // the string therefore needs the wider header checked in
    // TextsTakeALengthOfOneThreeOrSevenBytes.
    const std::u16string name(255, u'n');
    WParagraphTextStyle style = UsedStyle(WithBulletFill(red));
    style.SetName(name);

    for (const WDocVersion version : {WDocVersion(9, 0), WDocVersion(14, 0)}) {
        Archive archive(version);
        WStyleFactory factory;
        const std::unique_ptr<WStyle> back = archive.RoundTrip<WStyle>(style, factory);
        ASSERT_TRUE(archive.Good());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getClassName(), WParagraphTextStyle::kClassName);
        const WInnerStyle* inner = back->GetInnerStyle();
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->GetName(), name);
        EXPECT_TRUE(inner->IsNamed());
        EXPECT_TRUE(inner->IsSelected()) << "read, and not yet any list's";
        ASSERT_NE(inner->GetParent(), nullptr);
        EXPECT_EQ(inner->GetParent()->GetName(), u"Default Paragraph Text");
        const WPROPERTY* bullet = inner->GetOwnProperty(Bullet);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(RedOf(Level(*bullet, 0).GetFillHandle()), 200);
        EXPECT_EQ(Level(*bullet, 1).GetFillHandle(), nullptr);
    }
}

TEST_F(PropertyArchive, AListAdoptsWhatAHandleReadWithItsAncestors)
{
    const WFillHandle red = Red(90);
    WParagraphTextStyle style = UsedStyle(WithBulletFill(red));
    Archive archive(WDocVersion(22, 0));
    WStyleFactory factory;
    std::unique_ptr<WStyle> back = archive.RoundTrip<WStyle>(style, factory);
    ASSERT_NE(back, nullptr);

    WStyleList list;
    // Two inner styles are handed over: the one that the handle uses and its parent, the default
    // paragraph style. Adoption makes the list their owner and clears the selected mark that
    // reading leaves on them.
    const std::vector<WInnerStyle*> chain = list.AdoptArchivedStyles(*back);
    ASSERT_EQ(chain.size(), 2u);
    for (const WInnerStyle* adopted : chain) {
        EXPECT_EQ(adopted->GetOwner(), &list);
        EXPECT_FALSE(adopted->IsSelected());
    }
    // The handle joins after its inner styles have found their owner. The list is declared after
    // the handle, so it is destroyed while the handle still exists.
    list.Add(back.get());
    const TXT_Attributes* attributes = back->GetTextAttributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(RedOf(attributes->GetLevelListStyle().GetLevelStyle(0).GetFillHandle()), 90);
}

TEST_F(PropertyArchive, AFontOfTheOldestFormTakesTheLatinFlagsAndTheSizeOfTheSystemsCategory)
{
    TXT_FontInfo fonts;
    fonts.valid = 1;
    fonts.latin = {5, 100, FONTSTYLE(kWeightBold)};
    fonts.farEast = {6, 200, FONTSTYLE(kWeightNormal)};
    fonts.rtl = {7, 300, FONTSTYLE(kWeightNormal)};
    WPROPFont::Defined defined{};
    // The other categories start without defined fields, so finding these two flags under each
    // language shows that the Latin ones were spread to them.
    defined[static_cast<size_t>(CGlbLang::LangCat::Latin)] = {FontField::TypeNum, FontField::Size};
    const WPROPFont font(fonts, defined);

    Archive archive(WDocVersion(9, 0));
    WPROPFactory factory;
    const std::unique_ptr<WPROPERTY> back = archive.RoundTrip<WPROPERTY>(font, factory);
    ASSERT_TRUE(archive.Good());
    const auto& read = WPROPFont::Cast(*back);
    const TXT_FontInfo& expected = fonts;
    // The expected size and style depend on the code page of the machine that runs the test. Where
    // it belongs to the Latin category they are 100 and bold; where it is a Far Eastern one, 200
    // and normal.
    const TXT_FontInfo::Font& system = expected.For(CGlbLang().SetFromCodePage(GetACP()));
    for (CGlbLang language : CharacterStyle::Languages) {
        EXPECT_EQ(read.GetDefined(language), (FontFields{FontField::TypeNum, FontField::Size}));
        EXPECT_EQ(read.GetFontInfo().For(language).typeSize, system.typeSize);
        EXPECT_EQ(read.GetFontInfo().For(language).typeStyle, system.typeStyle);
    }
    EXPECT_EQ(read.GetFontInfo().valid, 1);
    // Type numbers are still kept for each category: the Far Eastern one stays 6 and does not
    // become the Latin 5.
    EXPECT_EQ(read.GetFontInfo().farEast.typeNum, 6);
    EXPECT_TRUE(read.IsLoaded());
}

TEST_F(PropertyArchive, IndentsStoreTheirDefinedFieldsInOneByte)
{
    const WPROPIndents indents({11, 12, 13, 14}, ParagraphUse::LeftMargin);
    Archive archive(WDocVersion(22, 0));
    const Bytes bytes = archive.Write(indents);
    // The record: tag, class name, length; then the mark of no parent, the flag byte and the four values.
    const size_t fields = bytes.size() - 1 - 16;
    EXPECT_EQ(bytes[fields - 1], 0) << "no parent";
    EXPECT_EQ(bytes[fields], 1);

    WPROPFactory factory;
    const std::unique_ptr<WPROPERTY> back = archive.Read<WPROPERTY>(bytes, factory);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WPROPIndents::Cast(*back).GetDefined(), ParagraphUseFlags{ParagraphUse::LeftMargin});
    // The values 12, 13 and 14 come back although only the left margin is defined, because the
    // record holds all four fields and the flag byte merely says which of them count.
    EXPECT_EQ(WPROPIndents::Cast(*back).GetValue(), (TXT_Indents{11, 12, 13, 14}));
}

/// What an archive holds of the object after its class name and length: the mark of no parent, then the fields.
Bytes FieldsOf(const Bytes& record, size_t fields)
{
    // Counting from the end avoids working out a header whose size varies with the class name. The
    // record must hold at least one byte more than the fields, or the start would lie before its
    // beginning.
    return Bytes(record.end() - static_cast<std::ptrdiff_t>(fields + 1), record.end());
}

// Puts out the low bytes of each word, lowest first: 0x0081 at width 2 becomes 81 00. The width
// may be at most 4, as a shift by 32 bits or more is undefined for these words.
Bytes Words(std::initializer_list<uint32_t> words, size_t width = 4)
{
    Bytes bytes;
    for (const uint32_t word : words) {
        for (size_t i = 0; i < width; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    return bytes;
}

TEST_F(PropertyArchive, EachKindStoresItsFieldsAfterTheParent)
{
    Archive archive(WDocVersion(22, 0));
    // The zero put in front is the mark of no parent. FieldsOf adds that byte by itself, hence the
    // size less one.
    const auto expect = [&](const WPROPERTY& property, Bytes fields) {
        fields.insert(fields.begin(), 0);
        EXPECT_EQ(FieldsOf(archive.Write(property), fields.size() - 1), fields) << property.getClassName().size();
    };
    expect(WPROPJustify(TXT_Justify::Centre), Words({2}));
    expect(WPROPDirection(true), Words({1}));

    // The flags take two bytes: bit 0 for the spacing between characters and bit 7 for the space
    // before a paragraph make 0x81. The ten values follow in full, defined or not.
    Bytes spacing = Words({0x0081}, 2);
    const Bytes values = Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 1});
    spacing.insert(spacing.end(), values.begin(), values.end());
    expect(WPROPSpacing({1, 2, 3, 4, 5, 6, 7, 8, 9, TXT_SpacingMethod::Absolute},
                        {ParagraphUse::InterCharSpacing, ParagraphUse::BeforeParaSpacing}),
           spacing);

    TXT_FontInfo fonts;
    fonts.valid = 1;
    fonts.latin = {5, 100, FONTSTYLE(kWeightBold)};
    WPROPFont::Defined defined{};
    defined[static_cast<size_t>(CGlbLang::LangCat::Latin)] = FontField::Size;
    defined[static_cast<size_t>(CGlbLang::LangCat::RTL)] = FontField::TypeNum;
    // Three flag words come first, in the order Latin, Far Eastern, right to left: size is 2 and
    // type number is 1. The font data after them is grouped by field, so 5, 0, 0 are the three
    // type numbers and 100, 0, 0 the three sizes.
    Bytes font = Words({0x02, 0, 0x01}, 2);
    const Bytes info = Words({1, 5, 0, 0, 100, 0, 0, kWeightBold, 0, 0});
    font.insert(font.end(), info.begin(), info.end());
    expect(WPROPFont(fonts, defined), font);
}

TEST_F(PropertyArchive, ABulletOfLevelFiveKeepsItsFillOnTheFirstLevelOnly)
{
    const WFillHandle red = Red(33);
    WTXT_LevelListStyle list;
    list.SetLevelOn(1);
    // Each level is given the fill, so that a null on the later levels after reading can only come
    // from what the record leaves out.
    for (int level = 0; level < WTXT_LevelListStyle::nLevelListSize; ++level)
        list.GetLevelStyle(level).SetFillHandle(const_cast<WFillHandle*>(&red));
    const WPROPBullet bullet(list);

    Archive archive(WDocVersion(13, 0));
    WPROPFactory factory;
    const std::unique_ptr<WPROPERTY> back = archive.RoundTrip<WPROPERTY>(bullet, factory);
    ASSERT_TRUE(archive.Good());
    EXPECT_EQ(RedOf(Level(*back, 0).GetFillHandle()), 33);
    for (int level = 1; level < WTXT_LevelListStyle::nLevelListSize; ++level)
        EXPECT_EQ(Level(*back, level).GetFillHandle(), nullptr);
}

TEST_F(PropertyArchive, TheFactoriesKnowTheExactNamesOnly)
{
    WPROPFactory properties;
    for (const std::u16string_view name : {u"WPROPFill", u"WPROPOutline", u"WPROPFont", u"WPROPJustify",
                                           u"WPROPSpacing", u"WPROPUnderlines", u"WPROPDirection", u"WPROPTabs",
                                           u"WPROPBullet", u"WPROPIndents", u"WPROPHyphenate", u"WPROPDropCap"}) {
        const std::unique_ptr<ArchiveObject> made(properties.CreateObject(name));
        ASSERT_NE(made, nullptr) << std::string(name.begin(), name.end());
        EXPECT_EQ(made->getClassName(), name);
    }
    // A change of case, a trailing space or the name of a style is enough for the property factory
    // to return null. The checks on the style factory below show the reverse, that it makes no
    // properties.
    for (const std::u16string_view name : {u"WPROPfont", u"WPROPFont ", u"WStyle", u""})
        EXPECT_EQ(std::unique_ptr<ArchiveObject>(properties.CreateObject(name)), nullptr);

    WStyleFactory styles;
    for (const std::u16string_view name :
         {u"WStyle", u"WGraphicStyle", u"WArtisticTextStyle", u"WParagraphTextStyle", u"WInnerStyle",
          u"WInnerGraphicStyle", u"WInnerArtisticTextStyle", u"WInnerParagraphTextStyle"}) {
        const std::unique_ptr<ArchiveObject> made(styles.CreateObject(name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassName(), name);
    }
    EXPECT_EQ(std::unique_ptr<ArchiveObject>(styles.CreateObject(u"wstyle")), nullptr);
    EXPECT_EQ(std::unique_ptr<ArchiveObject>(styles.CreateObject(u"WPROPFont")), nullptr);
}

TEST_F(PropertyArchive, AParentOfAnotherKindCountsAsNone)
{
    WPROPJustify justify(TXT_Justify::Centre);
    WPROPSpacing spacing({}, {});
    // A spacing cannot inherit from a justification. The link exists in memory, yet the property
    // that comes back has no parent and is otherwise usable.
    spacing.SetParent(&justify);
    Archive archive(WDocVersion(22, 0));
    WPROPFactory factory;
    const std::unique_ptr<WPROPERTY> back = archive.RoundTrip<WPROPERTY>(spacing, factory);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParent(), nullptr);
    // The link is taken off while both objects are alive, so that the spacing does not carry it
    // into its own destruction.
    spacing.SetParent(nullptr);
}

TEST_F(PropertyArchive, APropertyThatNamesItselfAsItsParentMarksTheStream)
{
    // An object record of a justification whose parent refers back to the object being read: tag, the class name's
    // length and units, the length of the content, then a reference to object 0 and the value.
    Bytes bytes{1, 12, 0};
    for (const char16_t unit : std::u16string_view(u"WPROPJustify"))
        bytes.insert(bytes.end(), {static_cast<uint8_t>(unit), 0});
    // The content is 9 bytes long: the reference tag 2, four bytes for object 0 and four for the
    // value 2. Object 0 is this justification, which is still being read when the reference is
    // met.
    bytes.insert(bytes.end(), {9, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0});

    Archive archive(WDocVersion(22, 0));
    WPROPFactory factory;
    const std::unique_ptr<WPROPERTY> read = archive.Read<WPROPERTY>(bytes, factory);
    EXPECT_FALSE(archive.Good());
    // The property itself survives with no parent; the self-reference shows only in the mark on
    // the stream.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetParent(), nullptr);
}

TEST_F(PropertyArchive, ATooDeepChainOfParentsIsNotWritten)
{
    // The parent links are raw pointers to objects held by unique_ptr, so they stay valid when the
    // vector grows. The loop includes kMaxDepth itself and makes one object more than that, which
    // leaves the last one with kMaxDepth ancestors.
    std::vector<std::unique_ptr<WPROPJustify>> chain;
    for (int depth = 0; depth <= ArchiveCreator::kMaxDepth; ++depth) {
        chain.push_back(std::make_unique<WPROPJustify>(TXT_Justify::Left));
        if (depth > 0)
            chain.back()->SetParent(chain[depth - 1].get());
    }
    Archive archive(WDocVersion(22, 0));
    archive.Write(*chain.back());
    EXPECT_FALSE(archive.Good());
}

TEST_F(PropertyArchive, ACutRecordLeavesTheStreamMarkedAndNothingBroken)
{
    const WFillHandle red = Red(1);
    WParagraphTextStyle style = UsedStyle(WithBulletFill(red));
    style.SetName(u"Cut");
    Archive archive(WDocVersion(14, 0));
    const Bytes bytes = archive.Write(style);
    // Tries each proper prefix, from no bytes at all to one byte short of the whole. Whatever was
    // built from the part is deleted at once with the returned pointer, and the stream must be
    // marked bad wherever the cut falls.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        WStyleFactory factory;
        archive.Read<WStyle>(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), factory);
        EXPECT_FALSE(archive.Good()) << "cut at " << cut;
    }
}

Bytes WrittenString(std::u16string_view text)
{
    Bytes bytes;
    // The temporary stream lives until the end of this statement, so it is gone before the bytes
    // are returned.
    StyleArchive::WriteArchivedString(*BvnUtils::MemStream::Create(bytes), text);
    return bytes;
}

TEST_F(PropertyArchive, TextsTakeALengthOfOneThreeOrSevenBytes)
{
    // After the prefix FF FE FF the count takes one byte up to 254. From 255 on, FF leads to a
    // two-byte count, and there FF FF leads to a four-byte one. 65534 already uses the last form,
    // though it would fit into two bytes. The headers are thus 4, 6 and 10 bytes long.
    const struct
    {
        size_t length;
        Bytes header;
    } cases[] = {
        {254, {0xFF, 0xFE, 0xFF, 254}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& [length, header] : cases) {
        const std::u16string text(length, u'x');
        const Bytes bytes = WrittenString(text);
        ASSERT_EQ(bytes.size(), header.size() + 2 * length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
        EXPECT_EQ(StyleArchive::ReadArchivedString(*stream), text);
    }
}

TEST_F(PropertyArchive, ATextLongerThanTheStreamIsRefusedWithoutTakingItsLength)
{
    // Each form claims more than the bytes behind it: 0x7FFFFFFF units with one present, 20 units
    // with one present, and, without the prefix, a count of 5 with two bytes left. A reader has to
    // compare the count with the rest of the stream before it reserves memory.
    const Bytes forms[] = {
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, u'a', 0},
        {0xFF, 0xFE, 0xFF, 20, u'a', 0},
        {0x05, u'a', 0},
    };
    for (const Bytes& bytes : forms) {
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
        EXPECT_EQ(StyleArchive::ReadArchivedString(*stream), std::nullopt);
        EXPECT_FALSE(stream->IsGood());
    }
}

} // namespace
