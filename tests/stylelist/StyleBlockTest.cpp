/*
 * Saves the selected styles of a list as a block of 32-bit words and loads such blocks into other
 * lists, at format levels derived from the document version. A block holds the number of styles,
 * twelve pools of properties, and then the styles, which refer to their properties and parents by
 * number. A load has a fixed order: Read32, then FixLoadedStyles, then any remapping or overriding
 * while the numbers can still be looked up, and last EndLoad, which keeps or discards what was
 * read. The fixture passes the block from writer to reader through one member, which tests also
 * fill by hand or cut short. The later fixtures lay out damaged pools and check single property
 * records.
 */
#include <QmkTxt/StyleDefaults.h>
#include <Windows/CodePages.h>
#include <control/Fonts.h>
#include <gmock/gmock.h>

#include "StyleListTest.h"
#include "persist/ByteWriter.h"
#include "stylelist/StyleStream.h"
#include "support/StyleStreamHost.h"

using enum PropertyKind;

namespace {

const WDocVersion kAllVersions[] = {{8, 0}, {9, 0}, {10, 0}, {12, 0}, {12, 50}, {13, 0}, {14, 0}, {22, 0}};

const WOutlineHandle& Pen()
{
    // Built on first use and kept for the whole run, so the returned reference and its address
    // stay valid for the styles that are made from it.
    static const WOutlineHandle pen(PLM_OUTLINE::MakeSolid(300, CLR_COLORSPEC::MakeRGB(0, 0, 255)));
    return pen;
}

TXT_Attributes WithEverything()
{
    TXT_Attributes record;
    GetDefaultParagraphTextAttribs(record, true);
    record.EnableAllStyleAttrs(true);
    record.SetUseLevelListStyle(true);
    record.SetUseDirection(true);
    record.SetCharFill(std::make_shared<WFillHandle>(Red(9)), nullptr);
    // Neighbouring fields get different numbers here and in the calls below, so a field that is
    // swapped or shifted in the record changes the result instead of going unnoticed.
    record.SetSpacing({1, 2, 3, 4, 5, 6, 7, 8, 9, TXT_SpacingMethod::Absolute});
    record.SetIndents({11, 12, 13, 14});
    record.SetDropCap({true, true, 4, 15});
    record.SetHyphenate({true, false, true, 5, 4, 3, 16});
    record.SetTabs({1, 2, CGlbChar(U'-'), {{{true, TXT_TabAlign::Decimal, 17}}}});
    record.SetRTL(true);
    record.SetJustify(TXT_Justify::Right);
    return record;
}

/// The bytes of a block, four at a time.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    ByteWriter out;
    for (const uint32_t word : words)
        out.U32(word);
    return out.Take();
}

// Write replaces m_block with what the host recorded, and Read plays back whatever m_block holds,
// whether written, copied or laid by hand. The hosts stay alive as members, so a test can ask
// afterwards for the numbers given to objects, the kinds of blocks passed or the position reached.
class StyleBlock : public StyleListTest
{
protected:
    int Write(WStyleList& list, const WDocVersion& version, int* total = nullptr, StyleStreamFailure failure = {})
    {
        int count = 0;
        m_writer = std::make_unique<StyleStreamWriterHost>(failure, m_narrowStrings);
        // Emptied first and filled from the host after the call, also when the write was refused,
        // so a test never sees the bytes of an earlier write.
        m_block = {};
        const int written = list.Write32(m_writer->Context(), StyleStreamWriterHost::Write, total ? total : &count,
                                         version, CP_WESTERN);
        m_block = m_writer->Recorded();
        return written;
    }

    const std::vector<uint8_t>& Bytes() const { return m_block.bytes; }

    /// Reads the block into the loaded styles, as the host's first step.
    int Read(WStyleList& list, const WDocVersion& version, StyleStreamFailure failure = {})
    {
        m_reader = std::make_unique<StyleStreamReaderHost>(m_block, failure, m_narrowStrings);
        // Starts from zero for each read, which lets a test compare it with the total of a single
        // write.
        m_readTotal = 0;
        return list.Read32(m_reader->Context(), StyleStreamReaderHost::Read, &m_readTotal, version, CP_WESTERN);
    }

    /// Reads the block as a host does, and ends the load.
    int Load(WStyleList& list, const WDocVersion& version, bool discard = false)
    {
        const int read = Read(list, version);
        // Both closing steps run even if the read failed, so the list is never left in the middle
        // of a load. The result is still that of the read. A test that has to act between the
        // steps calls Read and does them itself.
        list.FixLoadedStyles();
        list.EndLoad(discard);
        return read;
    }

    /// A named style of every type, each selected for writing. The list deletes the handles.
    void AddNamedStyles()
    {
        const TXT_Attributes everything = WithEverything();
        const WFillHandle fill = Red(5);
        const std::pair<WStyle*, std::u16string_view> styles[] = {
            {new WGraphicStyle(&m_list, &fill, &Pen()), u"Picture"},
            {new WArtisticTextStyle(&m_list, &everything), u"Banner"},
            {new WParagraphTextStyle(&m_list, &everything), u"Body"},
        };
        for (const auto& [style, name] : styles) {
            // Makes the method repeatable on one list. A style of the same name from an earlier
            // round is first taken out of the named styles, then out of the list, and only then
            // deleted, so the list holds no pointer to it at that moment.
            if (WStyle* earlier = m_list.GetStyle(name)) {
                m_list.RemoveUserDefinedStyle(earlier);
                m_list.Delete(earlier);
                delete earlier;
            }
            m_list.Add(style);
            style->SetName(name);
            m_list.AddUserDefinedStyle(style);
            // The selection has to be made anew for each write, because a write clears the mark of
            // the styles that it has put out.
            m_list.SelectStyle(style);
        }
    }

    bool m_narrowStrings = true;
    int m_readTotal = 0;
    RecordedStyleStream m_block;
    std::unique_ptr<StyleStreamWriterHost> m_writer;
    std::unique_ptr<StyleStreamReaderHost> m_reader;
};

TEST_F(StyleBlock, TheFormatLevelComesFromTheVersionAsThreeNumbers)
{
    // 8.0.1 is level 1 while 8.5.0 is level 0, so the third number can decide on its own. The
    // minor number counts too: 12.49 is level 3 and 12.50 level 4. Versions after 22.0 stay at
    // level 7.
    const std::pair<WDocVersion, int> cases[] = {
        {{8, 0, 0}, 0},  {{8, 0, 1}, 1},  {{8, 5, 0}, 0}, {{9, 0, 0}, 1},   {{10, 0, 0}, 2}, {{12, 0, 0}, 3},
        {{12, 49, 0}, 3}, {{12, 50, 0}, 4}, {{13, 0, 0}, 5}, {{21, 9, 0}, 6}, {{22, 0, 0}, 7}, {{25, 0, 0}, 7},
    };
    for (const auto& [version, level] : cases)
        EXPECT_EQ(StyleIOLevelFromVersion(version), level) << version.GetVersion().major << '.'
                                                            << version.GetVersion().minor;
}

TEST_F(StyleBlock, AnEmptySelectionWritesOnlyItsCount)
{
    EXPECT_EQ(Write(m_list, {22, 0}), 1);
    // Four zero bytes, and none of the twelve pool counts that follow the number of styles in a
    // block with content.
    EXPECT_EQ(Bytes(), Words({0}));
}

TEST_F(StyleBlock, AParentlessGraphicStyleIsLaidOutFieldByField)
{
    WStyleList bare;
    WInnerStyle& inner = *bare.CreateInnerStyleOfType(StyleType::Graphic);
    inner.SetName(u"A");
    const std::unique_ptr<WStyle> handle = WStyleList::CreateStyleForInnerStyle(&inner);
    bare.Add(handle.get());
    bare.SelectStyle(handle.get());

    int total = 0;
    ASSERT_EQ(Write(bare, {22, 0}, &total), 1);
    // One style and twelve empty pools, then the style's own words: type 1, number 1, no parent,
    // named, not a default, and a name of one unit.
    std::vector<uint8_t> expected = Words({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1});
    expected.insert(expected.end(), {'A', 0});
    // A graphic style has two property slots, where a paragraph style has twelve. Both are zero,
    // as this style has no properties of its own.
    const std::vector<uint8_t> slots = Words({0, 0});
    expected.insert(expected.end(), slots.begin(), slots.end());
    EXPECT_EQ(Bytes(), expected);
    // Nineteen words make 76 bytes, the name 2 and the two slots 8.
    EXPECT_EQ(Bytes().size(), 86u);
    EXPECT_EQ(total, 86);
    EXPECT_FALSE(inner.IsSelected());
}

TEST_F(StyleBlock, APropertyRecordHoldsItsDefinedFlagsAndItsValuesInStoredOrder)
{
    WParagraphTextStyle& style = static_cast<WParagraphTextStyle&>(NamedStyle(u"Gap", WithSpaceBefore(70)));
    WStyleList bare;
    WPROPERTY& spacing = *style.GetInnerStyle()->GetOwnProperty(Spacing);
    int total = 0;
    // A new writer has numbered nothing yet, so the parent, if there is one, is met first and gets
    // number 1. Zero stands for no parent.
    StyleStreamWriterHost writer;
    ASSERT_EQ(spacing.Write32(writer.Context(), StyleStreamWriterHost::Write, &total, 7), 1);

    // The parent's id, the flag word with "before paragraph" as bit 7, then ten values with that one fifth.
    const uint32_t parentId = spacing.GetParent() ? 1 : 0;
    const TXT_Spacing& value = WPROPSpacing::Cast(spacing).GetValue();
    EXPECT_EQ(writer.Recorded().bytes,
              Words({parentId, 0x80, static_cast<uint32_t>(value.interCharSpacing),
                     static_cast<uint32_t>(value.interLangSpacing), static_cast<uint32_t>(value.interWordSpacing),
                     static_cast<uint32_t>(value.interLineSpacing), 70, static_cast<uint32_t>(value.afterParaSpacing),
                     static_cast<uint32_t>(value.maxInterCharSpacing), static_cast<uint32_t>(value.minInterWordSpacing),
                     static_cast<uint32_t>(value.maxInterWordSpacing), static_cast<uint32_t>(value.spacingMethod)}));
    // Twelve words of four bytes: the parent, the flags and the ten values. The total counts bytes
    // and is added to by the call, so it has to start at zero.
    EXPECT_EQ(total, 48);
}

TEST_F(StyleBlock, OldLevelsWriteNarrowNamesWithTheirTerminator)
{
    m_narrowStrings = false;
    m_list.SelectStyle(&NamedStyle(u"Caf\u00e9", WithJustify(TXT_Justify::Centre)));
    ASSERT_EQ(Write(m_list, {10, 0}), 1);
    // The stored length is 5 for a name of four letters, because it includes the terminator. Each
    // letter takes one byte in the Western code page, where the accented e is E9.
    const std::vector<uint8_t> name{5, 0, 0, 0, 'C', 'a', 'f', 0xE9, 0};
    EXPECT_NE(std::ranges::search(Bytes(), name).begin(), Bytes().end());

    WStyleList fresh;
    fresh.CreateDefaultStyles();
    Load(fresh, {10, 0});
    ASSERT_NE(fresh.GetStyle(u"Caf\u00e9"), nullptr);
    EXPECT_EQ(fresh.GetStyle(u"Caf\u00e9")->GetTextAttributes()->GetJustify(), TXT_Justify::Centre);
}

TEST_F(StyleBlock, NamedStylesOfEveryTypeComeBackAtEveryVersionWithWhatTheLevelKeeps)
{
    for (const WDocVersion& version : kAllVersions) {
        const int level = StyleIOLevelFromVersion(version);
        SCOPED_TRACE(level);
        AddNamedStyles();
        // A copy, because the next round of the loop deletes the style that these attributes come
        // from.
        const TXT_Attributes given = *m_list.GetStyle(u"Body")->GetTextAttributes();
        int written = 0;
        ASSERT_EQ(Write(m_list, version, &written), 1);

        WStyleList fresh;
        fresh.CreateDefaultStyles();
        ASSERT_EQ(Load(fresh, version), 1);
        // Reaching the end and equal totals show together that the reader takes exactly the bytes
        // that the writer put out at this level, with nothing skipped or left over.
        ASSERT_TRUE(m_reader->AtEnd());
        EXPECT_EQ(m_readTotal, written);

        const WStyle* picture = fresh.GetStyle(u"Picture");
        ASSERT_NE(picture, nullptr);
        const WFillHandle* fill = nullptr;
        const WOutlineHandle* outline = nullptr;
        picture->GetInnerStyle()->GetProperties(fill, outline);
        EXPECT_EQ(RedOf(fill), 5);
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->SameContentsAs(Pen()));

        for (const std::u16string_view name : {u"Banner", u"Body"}) {
            ASSERT_NE(fresh.GetStyle(name), nullptr);
            const TXT_Attributes& back = *fresh.GetStyle(name)->GetTextAttributes();
            EXPECT_EQ(RedOf(back.GetCharFill()), 9);
            EXPECT_EQ(back.GetJustify(), TXT_Justify::Right);
            EXPECT_EQ(back.GetSpacing(), given.GetSpacing());
            EXPECT_EQ(back.GetUnderlines(), given.GetUnderlines());
            EXPECT_EQ(back.GetTypeSize(kEnglish), given.GetTypeSize(kEnglish));
            EXPECT_EQ(back.GetTypeNum(kEnglish), given.GetTypeNum(kEnglish));
            // The oldest level has no direction: styles come back left to right.
            EXPECT_EQ(back.GetRTL(), level >= 1);
        }
        const TXT_Attributes& body = *fresh.GetStyle(u"Body")->GetTextAttributes();
        EXPECT_EQ(body.GetIndents(), given.GetIndents());
        EXPECT_EQ(body.GetDropCap(), given.GetDropCap());
        EXPECT_EQ(body.GetTabs(), given.GetTabs());
        TXT_Hyphenate hyphenate = given.GetHyphenate();
        // This flag is stored from level 5 on. Below that it comes back as false whatever was
        // given, so the expectation is adjusted and the rest of the record is compared unchanged.
        hyphenate.breakAllCapWords = hyphenate.breakAllCapWords && level >= 5;
        EXPECT_EQ(body.GetHyphenate(), hyphenate);
        const WTXT_LevelListStyle& bullets = WPROPBullet::Cast(*PropertyIn(*m_list.GetStyle(u"Body"), Bullet)).GetValue();
        EXPECT_EQ(body.GetBulletChar(0), bullets.GetLevelStyle(0).GetBulletChar());
        EXPECT_EQ(body.GetBulletTypeSize(0), given.GetBulletTypeSize(0));
    }
}

TEST_F(StyleBlock, TheHostRemapsTheFontsOfLoadedStylesAndTheirBullets)
{
    TXT_Attributes given = WithEverything();
    SetBulletWithGap(given);
    // Neither font may be the target already, or the checks at the end would hold without any
    // remapping.
    ASSERT_NE(given.GetTypeNum(kEnglish), HostControl::TypeNumOf(u"Liberation Serif"));
    ASSERT_NE(given.GetBulletTypeNum(0), HostControl::TypeNumOf(u"Liberation Serif"));
    m_list.SelectStyle(&NamedStyle(u"Body", given));
    ASSERT_EQ(Write(m_list, {22, 0}), 1);

    WStyleList fresh;
    fresh.CreateDefaultStyles();
    // Read is used instead of Load because the remapping has to happen after the loaded styles are
    // fixed and before the load ends.
    Read(fresh, {22, 0});
    fresh.FixLoadedStyles();
    // The host is asked about one font at a time and changes it in place. This callback sends each
    // font that it is shown to the same target, so text and bullet must both end up there.
    const auto toSerif = [](FONTREMAPDATA* font, void*) {
        font->typeNum = HostControl::TypeNumOf(u"Liberation Serif");
        return 1;
    };
    EXPECT_TRUE(fresh.RemapStyleInfo(nullptr, toSerif, nullptr, nullptr));
    fresh.EndLoad(0);
    ASSERT_NE(fresh.GetStyle(u"Body"), nullptr);
    const TXT_Attributes& back = *fresh.GetStyle(u"Body")->GetTextAttributes();
    EXPECT_EQ(back.GetTypeNum(kEnglish), HostControl::TypeNumOf(u"Liberation Serif"));
    EXPECT_EQ(back.GetBulletTypeNum(0), HostControl::TypeNumOf(u"Liberation Serif"));
}

TEST_F(StyleBlock, ALoadedStyleOfAKnownNameYieldsToTheListsUnlessItOverrides)
{
    WStyle& kept = NamedStyle(u"Body", WithSpaceBefore(1));
    WStyleList other;
    other.CreateDefaultStyles();
    const TXT_Attributes wider = WithSpaceBefore(2);
    WParagraphTextStyle loaded(&other, &wider);
    other.Add(&loaded);
    loaded.SetName(u"Body");
    other.AddUserDefinedStyle(&loaded);
    other.SelectStyle(&loaded);
    ASSERT_EQ(Write(other, {22, 0}), 1);
    // The handle is a local object, so it is taken out of the list's named styles before it goes
    // out of scope.
    other.RemoveUserDefinedStyle(&loaded);

    // A plain load keeps the list's own style of that name: the space before stays 1 and the
    // loaded 2 is dropped.
    Load(m_list, {22, 0});
    EXPECT_EQ(m_list.GetStyle(u"Body"), &kept);
    EXPECT_EQ(kept.GetTextAttributes()->GetBeforeParaSpacing(), 1);

    // A text that used the list's style reaches the loaded one through it once that replaces it.
    const TXT_Attributes centred = WithJustify(TXT_Justify::Centre);
    WParagraphTextStyle user(kept, &centred);
    m_list.Add(&user);
    // m_block still holds the block written above, so the same styles can be loaded a second time.
    // The override goes between fixing and ending; without it this load would end like the first
    // one.
    Read(m_list, {22, 0});
    m_list.FixLoadedStyles();
    m_list.OverrideDefaultStyles();
    m_list.EndLoad(0);
    const WStyle* replaced = m_list.GetStyle(u"Body");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetTextAttributes()->GetBeforeParaSpacing(), 2);
    // The handle made from the old style must follow the replacement. Were it still below the
    // replaced one, texts would not see the new space of 2.
    EXPECT_TRUE(replaced->GetInnerStyle()->IsParentOf(user.GetInnerStyle()));
    EXPECT_GE(replaced->GetInnerStyle()->GetUseCount(), 2);
}

TEST_F(StyleBlock, ADiscardedLoadLeavesNothingBehind)
{
    AddNamedStyles();
    ASSERT_EQ(Write(m_list, {22, 0}), 1);
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    const size_t before = fresh.GetInnerStyles().size();

    Read(fresh, {22, 0});
    fresh.FixLoadedStyles();
    // A text that was read with the load, and is dropped with it.
    WParagraphTextStyle dropped;
    // Styles are asked for by the number under which the writer stored them, and the lookup works
    // only while the load is open. The handle is filled here and must be emptied again when the
    // load is discarded, as its inner style goes away.
    ASSERT_EQ(fresh.RemapStyle(m_writer->NumberOf(m_list.GetStyle(u"Body")->GetInnerStyle()), &dropped), 1);
    EXPECT_NE(dropped.GetInnerStyle(), nullptr);
    fresh.EndLoad(1);
    EXPECT_EQ(dropped.GetInnerStyle(), nullptr);
    EXPECT_EQ(fresh.GetStyle(u"Body"), nullptr);
    EXPECT_EQ(fresh.GetInnerStyles().size(), before);
    // Loaded properties can be found by number during a load. After it no small number may find
    // one in these pools, or the numbers of the next load could meet old entries.
    for (const PropertyKind kind : {Fill, Font, Spacing, Tabs, Bullet})
        for (int64_t id = 1; id < 64; ++id)
            EXPECT_EQ(fresh.GetPropertyBag().PoolOf(kind).FindLoaded(id), nullptr);
}

TEST_F(StyleBlock, OldLevelsStoreBulletIndentsInTheOldModelAndReadThemBack)
{
    TXT_Attributes given = WithEverything();
    SetBulletWithGap(given);
    // A bullet size at which the style's bullet is 1000 wide.
    constexpr int32_t kBulletWidth = 1000;
    TXT_Attributes probe = *UsedStyle(given).GetTextAttributes();
    // The width follows from font metrics, so the size that gives exactly 1000 is found by trying.
    // The loop may also end at its upper bound without a match; the assertion after the style is
    // made catches that.
    for (int32_t size = 100; size < 100000 && probe.GetBulletCharWidth(0, true) != kBulletWidth; ++size)
        probe.SetBulletTypeSize(0, size);
    WTXT_LevelListStyle bullets = given.GetLevelListStyle();
    bullets.GetLevelStyle(0).SetFontTypeSize(probe.GetBulletTypeSize(0));
    given.SetLevelListStyle(bullets);
    WStyle& style = NamedStyle(u"List", given);
    ASSERT_EQ(style.GetTextAttributes()->GetBulletCharWidth(0, true), kBulletWidth);
    const WPROPERTY* indents = PropertyIn(style, Indents);
    m_list.SelectStyle(&style);

    ASSERT_EQ(Write(m_list, {12, 50}), 1);
    // The bullet starts at the left margin, and the text after the bullet and the gap.
    const std::vector<uint8_t> old = Words({500, 0, 1700, 0});
    EXPECT_NE(std::ranges::search(Bytes(), old).begin(), Bytes().end());
    // The same property object must be in place after the write, so any conversion made for the
    // old level may not remain in the list that was saved.
    EXPECT_EQ(PropertyIn(style, Indents), indents);
    EXPECT_EQ(style.GetTextAttributes()->GetIndents(), (TXT_Indents{0, 0, 500, 0})) << "the writing list is unchanged";
    EXPECT_EQ(style.GetTextAttributes()->GetBulletFirstCharIndent(0), 200);

    WStyleList fresh;
    fresh.CreateDefaultStyles();
    Load(fresh, {12, 50});
    ASSERT_NE(fresh.GetStyle(u"List"), nullptr);
    const TXT_Attributes& back = *fresh.GetStyle(u"List")->GetTextAttributes();
    EXPECT_EQ(back.GetIndents(), (TXT_Indents{0, 0, 500, 0}));
    EXPECT_EQ(back.GetBulletFirstCharIndent(0), 200);
}

TEST_F(StyleBlock, AnOldLoadConvertsOnlyTheIndentsThatItBrought)
{
    TXT_Attributes given = WithEverything();
    SetBulletWithGap(given);
    m_list.SelectStyle(&NamedStyle(u"List", given));
    ASSERT_EQ(Write(m_list, {12, 50}), 1);
    // A copy is needed, since the next write replaces m_block.
    const RecordedStyleStream withList = m_block;
    WStyleList empty;
    ASSERT_EQ(Write(empty, {12, 50}), 1);
    const RecordedStyleStream withNothing = m_block;

    // The style that the first load brought is in today's model when the second one ends, as is one of the list's.
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    m_block = withList;
    Load(fresh, {12, 50});
    m_block = withNothing;
    // Neither list receives styles from the second block. Converting by the version alone would
    // treat indents that are already in today's model as old ones and move them away from 500 and
    // 200.
    for (WStyleList* list : {&fresh, &m_list}) {
        Load(*list, {12, 50});
        ASSERT_NE(list->GetStyle(u"List"), nullptr);
        const TXT_Attributes& kept = *list->GetStyle(u"List")->GetTextAttributes();
        EXPECT_EQ(kept.GetIndents(), (TXT_Indents{0, 0, 500, 0}));
        EXPECT_EQ(kept.GetBulletFirstCharIndent(0), 200);
    }
}

TEST_F(StyleBlock, AWriterThatRefusesAnyBlockFailsTheWriteAndLeavesTheStylesAsTheyWere)
{
    TXT_Attributes bulleted = WithEverything();
    bulleted.SetLevelOn(true);
    WStyle& style = NamedStyle(u"List", bulleted);
    const WPROPERTY* indents = PropertyIn(style, Indents);
    // The first write also carries what was selected before, such as the defaults' own properties.
    for (int pass = 0; pass < 2; ++pass) {
        m_list.SelectStyle(&style);
        ASSERT_EQ(Write(m_list, {12, 0}), 1);
    }
    // The number of calls is taken from the second pass, which writes only what this style
    // selects. The refused writes below make the same selection, so each index up to this number
    // is a call that really happens.
    const size_t calls = m_writer->Blocks().size();

    for (size_t refused = 0; refused < calls; ++refused) {
        // A refused write leaves the styles that it did not reach selected.
        m_list.SelectAllStyles(false);
        m_list.SelectStyle(&style);
        // The first, the last and each call between them is refused in turn. The write must report
        // 0 each time, and the indents converted for this old level must be back in place even if
        // the refusal comes in the middle.
        EXPECT_EQ(Write(m_list, {12, 0}, nullptr, {.atBlock = static_cast<int>(refused)}), 0) << refused;
        EXPECT_EQ(PropertyIn(style, Indents), indents);
    }
}

TEST_F(StyleBlock, ABlockCutAnywhereEndsTheLoadCleanly)
{
    for (const WDocVersion version : {WDocVersion(22, 0), WDocVersion(10, 0)}) {
        m_narrowStrings = false;
        AddNamedStyles();
        ASSERT_EQ(Write(m_list, version), 1);
        const size_t size = Bytes().size();
        for (size_t cut = 0; cut < size; ++cut) {
            WStyleList fresh;
            fresh.CreateDefaultStyles();
            // The first four bytes hold the number of styles. Without them the read fails; with
            // them it succeeds with whatever arrived, even if that is no complete style.
            EXPECT_EQ(Read(fresh, version, {.atByte = cut}), cut >= 4 ? 1 : 0);
            fresh.FixLoadedStyles();
            fresh.EndLoad(0);
            EXPECT_LE(m_reader->BytesRead(), cut);
            // What came before the cut is there to be used.
            for (const std::u16string_view name : {u"Banner", u"Body"}) {
                // A style may or may not have arrived before the cut. One that the list knows by
                // name must be fit for use, with attributes to ask for.
                if (const WStyle* style = fresh.GetStyle(name)) {
                    EXPECT_NE(style->GetTextAttributes(), nullptr);
                }
            }
        }
    }
}

/// One paragraph style "T" whose tabs and spacing come from pools laid out by hand, at level 7.
class HandLaidBlock : public StyleBlock
{
protected:
    // The pools come in a fixed order, with spacing as the fifth of twelve and tabs as the eighth.
    // The name argument supplies the length word, while a single unit is always written after it,
    // so a test can claim a length that the block does not have.
    void Lay(const std::vector<uint8_t>& tabsPool, const std::vector<uint8_t>& spacingPool,
             std::initializer_list<uint32_t> name)
    {
        ByteWriter block;
        const auto words = [&](std::initializer_list<uint32_t> values) {
            for (const uint32_t value : values)
                block.U32(value);
        };
        words({1, 0, 0, 0, 0});
        block.Bytes(spacingPool);
        words({0});
        block.Bytes(tabsPool);
        words({0, 0, 0, 0, 0});
        words({3, 1, 0, 1, 0});
        words(name);
        block.U16(u'T');
        // The style's slots follow the order of the pools. A pool longer than its four-byte count
        // has records, so the slot then names spacing 7 or tabs 5, and a pool used here has to
        // contain that number.
        words({0, 0, 0, 0, spacingPool.size() > 4 ? 7u : 0u, 0, 0, tabsPool.size() > 4 ? 5u : 0u, 0, 0, 0, 0});
        m_block = {.bytes = block.Take()};
    }

    static std::vector<uint8_t> NoPool() { return Words({0}); }
};

TEST_F(HandLaidBlock, AHugeNameLengthFailsTheRecordWithoutAHugeAllocation)
{
    // A unit takes two bytes, so 0x3FFFFFFF units are 0x7FFFFFFE bytes, just within a signed
    // 32-bit number, while 0x7FFFFFFF units pass its limit and 0xFFFFFFFF is -1 when taken as
    // signed.
    for (const uint32_t length : {0x7FFFFFFFu, 0x3FFFFFFFu, 0xFFFFFFFFu}) {
        Lay(NoPool(), NoPool(), {length});
        WStyleList fresh;
        fresh.CreateDefaultStyles();
        const size_t before = fresh.GetInnerStyles().size();
        // The read still reports success, as the number of styles was there. Only the record with
        // the bad name is dropped, and the list keeps as many styles as before.
        EXPECT_EQ(Load(fresh, {22, 0}), 1);
        EXPECT_EQ(fresh.GetInnerStyles().size(), before);
    }
}

TEST_F(HandLaidBlock, ATabCountBeyondTheSlotsIsCutToThem)
{
    ByteWriter tabs;
    // One record with number 5 and no parent, which claims 65535 tabs. The number must be 5,
    // because Lay writes that into the style's slot.
    tabs.U32(1);
    tabs.U32(5);
    tabs.U32(0);
    tabs.U16(0xFFFF);
    tabs.Zeros(774);
    Lay(tabs.Take(), NoPool(), {1});
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    Load(fresh, {22, 0});
    ASSERT_NE(fresh.GetStyle(u"T"), nullptr);
    EXPECT_EQ(fresh.GetStyle(u"T")->GetTextAttributes()->GetTabs().count, TXT_Tabs::kMaxTabs);
}

TEST_F(HandLaidBlock, PropertiesThatAreTheirOwnAncestorsAreLinkedToNone)
{
    // 7 below 8 below 7, and 9 below itself.
    ByteWriter spacing;
    spacing.U32(3);
    for (const auto& [id, parent] : {std::pair{7u, 8u}, {8u, 7u}, {9u, 9u}}) {
        spacing.U32(id);
        spacing.U32(parent);
        spacing.U32(0x80);
        // The fifth value is the space before the paragraph, the one that flag 0x80 marks as
        // defined. It repeats the record's own number, so the result shows which property a style
        // uses.
        for (int field = 0; field < 10; ++field)
            spacing.U32(field == 4 ? id : 0);
    }
    Lay(NoPool(), spacing.Take(), {1});
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    ASSERT_EQ(Read(fresh, {22, 0}), 1);
    const WPropertyPool& pool = fresh.GetPropertyBag().PoolOf(Spacing);
    ASSERT_NE(pool.FindLoaded(7), nullptr);
    // Only the link that would close the ring is dropped: 7 keeps 8 as its parent and 8 has none.
    // Without that, a search for an inherited value could go round for ever.
    EXPECT_EQ(pool.FindLoaded(7)->GetParent(), pool.FindLoaded(8));
    EXPECT_EQ(pool.FindLoaded(8)->GetParent(), nullptr);
    EXPECT_EQ(pool.FindLoaded(9)->GetParent(), nullptr);

    fresh.FixLoadedStyles();
    fresh.EndLoad(0);
    ASSERT_NE(fresh.GetStyle(u"T"), nullptr);
    EXPECT_EQ(fresh.GetStyle(u"T")->GetTextAttributes()->GetBeforeParaSpacing(), 7);
}

TEST_F(StyleBlock, StylesThatNameEachOtherAsParentsEndUpInATree)
{
    // Unnamed paragraph styles without properties: 1 below 2 below 1, and 3 below itself.
    ByteWriter block;
    block.U32(3);
    block.Zeros(12 * sizeof(uint32_t));
    for (const auto& [id, parent] : {std::pair{1u, 2u}, {2u, 1u}, {3u, 3u}}) {
        block.Bytes(Words({3, id, parent, 0, 0, 0}));
        block.Zeros(12 * sizeof(uint32_t));
    }
    m_block = {.bytes = block.Take()};
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    ASSERT_EQ(Read(fresh, {22, 0}), 1);
    ASSERT_TRUE(m_reader->AtEnd());
    fresh.FixLoadedStyles();
    // The styles have no names to be found by, so handles are attached to them by number while the
    // load is open. They are used to reach the styles after it has ended.
    WParagraphTextStyle texts[3];
    for (uint32_t id = 1; id <= 3; ++id)
        ASSERT_EQ(fresh.RemapStyle(id, &texts[id - 1]), 1);
    fresh.EndLoad(0);

    const size_t styles = fresh.GetInnerStyles().size();
    for (const WParagraphTextStyle& text : texts) {
        ASSERT_NE(text.GetInnerStyle(), nullptr);
        std::vector<const WInnerStyle*> chain;
        // The bound ends the walk even in a ring. A chain without repetition has at most as many
        // entries as the list has styles; a ring would go one beyond that and fail the check
        // below.
        for (const WInnerStyle* style = text.GetInnerStyle(); style && chain.size() <= styles;
             style = style->GetParent())
            chain.push_back(style);
        EXPECT_LE(chain.size(), styles);
        EXPECT_NE(text.GetTextAttributes(), nullptr);
    }
}

TEST_F(StyleBlock, ANamedLoadedStyleHangsOnlyBelowADefault)
{
    struct Stored
    {
        uint32_t id, parent, named, isDefault;
    };
    // 1 is the document's default, 2 a named style, 3 and 4 name 2 as their parent, and 5 names no loaded style.
    const auto lay = [&](std::initializer_list<Stored> styles) {
        ByteWriter block;
        block.U32(static_cast<uint32_t>(styles.size()));
        block.Zeros(12 * sizeof(uint32_t));
        for (const auto& [id, parent, named, isDefault] : styles) {
            block.Bytes(Words({3, id, parent, named, isDefault, 1}));
            block.U16(static_cast<uint16_t>(u'A' + id));
            block.Zeros(12 * sizeof(uint32_t));
        }
        m_block = {.bytes = block.Take()};
    };
    // RemapStyle leaves the list knowing the address of the handle, as a discarded load empties
    // such handles. The local one must therefore be forgotten before it goes out of scope.
    const auto parentOf = [](WStyleList& list, uint32_t id) {
        WParagraphTextStyle text;
        const WInnerStyle* parent = list.RemapStyle(id, &text) ? text.GetParentInnerStyle() : nullptr;
        list.ForgetLoadedHandle(&text);
        return parent;
    };

    lay({{1, 0, 1, 1}, {2, 0, 1, 0}, {3, 2, 1, 0}, {4, 2, 0, 0}, {5, 9, 0, 0}});
    WStyleList fresh;
    fresh.CreateDefaultStyles();
    ASSERT_EQ(Read(fresh, {22, 0}), 1);
    fresh.FixLoadedStyles();
    WParagraphTextStyle first, second;
    ASSERT_EQ(fresh.RemapStyle(1, &first), 1);
    ASSERT_EQ(fresh.RemapStyle(2, &second), 1);
    // The default has no parent. Style 2 names none and goes below the default, and so does 3,
    // because a named style may not stay below the named style 2. Style 4 is unnamed and keeps 2.
    // Style 5 asks for number 9, which was not loaded, and falls back to the default.
    EXPECT_EQ(parentOf(fresh, 1), nullptr);
    EXPECT_EQ(parentOf(fresh, 2), first.GetInnerStyle());
    EXPECT_EQ(parentOf(fresh, 3), first.GetInnerStyle());
    EXPECT_EQ(parentOf(fresh, 4), second.GetInnerStyle());
    EXPECT_EQ(parentOf(fresh, 5), first.GetInnerStyle());
    fresh.EndLoad(1);

    // Without a default of the document's own, the list's takes its place.
    lay({{2, 0, 1, 0}, {3, 2, 1, 0}});
    WStyleList other;
    other.CreateDefaultStyles();
    ASSERT_EQ(Read(other, {22, 0}), 1);
    other.FixLoadedStyles();
    EXPECT_EQ(parentOf(other, 3), other.GetDefaultStyle(WParagraphTextStyle::kClassName)->GetInnerStyle());
    other.EndLoad(1);
}

} // namespace

namespace {

/// One property written through its record at a level and read back into an empty one of its kind.
class PropertyRecord : public StyleBlock
{
protected:
    // Equal totals and a reader at its end show that both directions agree on the size of the
    // record at this level. The writer is kept afterwards, so that BlocksOf can count what this
    // round trip sent.
    std::unique_ptr<WPROPERTY> RoundTrip(const WPROPERTY& property, int level)
    {
        int total = 0;
        m_writer = std::make_unique<StyleStreamWriterHost>();
        EXPECT_EQ(const_cast<WPROPERTY&>(property).Write32(m_writer->Context(), StyleStreamWriterHost::Write, &total,
                                                           level),
                  1);
        m_reader = std::make_unique<StyleStreamReaderHost>(m_writer->Recorded());
        std::unique_ptr<WPROPERTY> read = WPROPERTY::MakeEmpty(property.GetKind());
        int readTotal = 0;
        EXPECT_EQ(read->Read32(m_reader->Context(), StyleStreamReaderHost::Read, &readTotal, level), 1);
        EXPECT_TRUE(m_reader->AtEnd());
        EXPECT_EQ(readTotal, total);
        return read;
    }

    // Counts the blocks of one kind in the latest write, whichever helper made it.
    size_t BlocksOf(STYLEIO_BlockType type) const { return std::ranges::count(m_writer->Blocks(), type); }

    /// A hanging bullet with a gap after it and a red fill, on level 0 only.
    static WTXT_LevelListStyle HangingBullet(const WFillHandle& fill)
    {
        WTXT_LevelListStyle list;
        // The defaults are set first, because they would otherwise undo the settings that follow.
        list.SetToDefaults(false);
        list.SetLevelOn(1);
        WTXT_LevelStyle& first = list.GetLevelStyle(0);
        first.SetHanging(1);
        first.SetFirstCharIndent(300);
        first.SetFillHandle(const_cast<WFillHandle*>(&fill));
        return list;
    }
};

TEST_F(PropertyRecord, AFontOfTheOldestLevelsKeepsItsLatinFlagsAndOneSizeAndStyle)
{
    const TXT_FontInfo fonts{.valid = 0, .latin = {11, 100, FONTSTYLE(0x40)}, .farEast = {12, 200, FONTSTYLE(0x100)},
                             .rtl = {13, 300, FONTSTYLE(0x400)}};
    const WPROPFont written(fonts, {{FontField::Size, FontField::Weight, FontFields::FromWord(0xFF)}});
    const auto read = RoundTrip(written, 1);
    const WPROPFont& font = WPROPFont::Cast(*read);
    // At this level the record has one flag word for all categories. The 0xFF given as the third
    // entry therefore also comes back for these two, in place of what they had.
    for (const CGlbLang::LangCat category : {CGlbLang::LangCat::RTL, CGlbLang::LangCat::FarEast})
        EXPECT_EQ(font.GetDefinedFlags()[static_cast<size_t>(category)], FontFields::FromWord(0xFF));
    // The record is written valid, so each category keeps its font, with the size and style of the Western one.
    const TXT_FontInfo::Font latin{11, 100, FONTSTYLE(0x40)};
    EXPECT_EQ(font.GetFontInfo().latin, latin);
    EXPECT_EQ(font.GetFontInfo().farEast, (TXT_FontInfo::Font{12, 100, FONTSTYLE(0x40)}));
    EXPECT_EQ(font.GetFontInfo().rtl, (TXT_FontInfo::Font{13, 100, FONTSTYLE(0x40)}));
    EXPECT_TRUE(font.IsLoaded());

    // An old document's record that is not valid gives every category the Latin font.
    m_block = {.bytes = Words({0, 0xFF, 0, 11, 12, 13, 100, 0x40, 0x40, 0x40})};
    // In this record the third word, the mark of validity, is 0. The type numbers 12 and 13 are
    // present but not used: both categories come back with number 11, size 100 and style 0x40.
    m_reader = std::make_unique<StyleStreamReaderHost>(m_block);
    const auto invalid = WPROPERTY::MakeEmpty(Font);
    int total = 0;
    ASSERT_EQ(invalid->Read32(m_reader->Context(), StyleStreamReaderHost::Read, &total, 1), 1);
    for (const TXT_FontInfo::Font& category :
         {WPROPFont::Cast(*invalid).GetFontInfo().farEast, WPROPFont::Cast(*invalid).GetFontInfo().rtl})
        EXPECT_EQ(category, latin);
}

TEST_F(PropertyRecord, ABulletKeepsWhatItsLevelStores)
{
    const WFillHandle fill = Red(7);
    const WPROPBullet written(HangingBullet(fill));

    struct Case
    {
        int level;
        bool hanging;
        int32_t gap;
    };
    // Level 4 stores neither the gap nor the hanging flag, level 5 stores the gap of 300 alone,
    // and level 6 stores both.
    for (const auto& [level, hanging, gap] : {Case{4, false, 0}, Case{5, false, 300}, Case{6, true, 300}}) {
        SCOPED_TRACE(level);
        const auto read = RoundTrip(written, level);
        const WTXT_LevelListStyle& list = WPROPBullet::Cast(*read).GetValue();
        EXPECT_EQ(list.GetLevelOn(), 1);
        EXPECT_EQ(RedOf(list.GetLevelStyle(0).GetFillHandle()), 7);
        // The record holds the values of level 0 only, and reading spreads them over the whole
        // list. The fill is the exception and stays on level 0.
        for (int index = 0; index < WTXT_LevelListStyle::nLevelListSize; ++index) {
            const WTXT_LevelStyle& entry = list.GetLevelStyle(index);
            EXPECT_EQ(entry.GetHanging() != 0, hanging);
            // Below level 5 the record has no field for the gap, so nothing is expected of it
            // there.
            if (level >= 5) {
                EXPECT_EQ(entry.GetFirstCharIndent(), gap);
            }
            EXPECT_EQ(entry.GetFontInfo().typeNum, list.GetLevelStyle(0).GetFontInfo().typeNum);
            EXPECT_EQ(entry.GetBulletChar(), list.GetLevelStyle(0).GetBulletChar());
            if (index > 0) {
                EXPECT_EQ(entry.GetFillHandle(), nullptr);
            }
        }
    }
    // A bullet without paint has none after its record, at any level, for a reader looks only for what it announces.
    WTXT_LevelListStyle unpainted = HangingBullet(fill);
    unpainted.GetLevelStyle(0).SetFillHandle(nullptr);
    for (const int level : {0, 2, 3, 4, 5, 6, 7}) {
        const auto read = RoundTrip(WPROPBullet(unpainted), level);
        EXPECT_EQ(WPROPBullet::Cast(*read).GetValue().GetLevelStyle(0).GetFillHandle(), nullptr);
        EXPECT_EQ(BlocksOf(STYLEIO_BlockType::RecordFill), 0u);
    }

    // The record of hanging bullets holds the fill, and the fill follows it once more.
    RoundTrip(written, 6);
    EXPECT_EQ(BlocksOf(STYLEIO_BlockType::Fill), 1u);
    EXPECT_EQ(BlocksOf(STYLEIO_BlockType::RecordFill), 1u);
}

TEST_F(StyleBlock, APropertyWhoseParentWasNotWrittenComesBackWithoutOne)
{
    WStyle& style = NamedStyle(u"Gap", WithSpaceBefore(70));
    const WPROPERTY* spacing = PropertyIn(style, Spacing);
    ASSERT_NE(spacing->GetParent(), nullptr);
    m_list.SelectAllStyles(false);
    // Marking the inner style alone leaves the parent of its spacing unselected, which the next
    // line makes sure of. The spacing is then written with a parent number that no record in the
    // block carries.
    style.GetInnerStyle()->SetSelected(true);
    ASSERT_FALSE(spacing->GetParent()->IsSelected());
    ASSERT_EQ(Write(m_list, {22, 0}), 1);

    WStyleList fresh;
    fresh.CreateDefaultStyles();
    ASSERT_EQ(Read(fresh, {22, 0}), 1);
    const WPROPERTY* read = fresh.GetPropertyBag().PoolOf(Spacing).FindLoaded(m_writer->NumberOf(spacing));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetParent(), nullptr);
    // The number is kept as it was read although it leads to no property, so a caller can tell a
    // parent that was not found from none at all.
    EXPECT_EQ(read->GetStoredParentId(), m_writer->NumberOf(spacing->GetParent()));
}

} // namespace
namespace {

/// Each level's bullet record holds level 0's values at fixed places, with its paint after it.
TEST_F(PropertyRecord, BulletRecordsAreLaidOutFieldByField)
{
    const WFillHandle fill = Red(7);
    WTXT_LevelListStyle list = HangingBullet(fill);
    WTXT_LevelStyle& first = list.GetLevelStyle(0);
    // Values that differ from one another make a shifted field visible. The type number appears
    // three times where a level stores it for each category, and once where it keeps a single
    // font.
    first.SetFontInfo({.typeNum = 7, .typeSize = 1234, .typeStyle = FONTSTYLE(0x40)});
    first.SetKernInfo({.vShift = 11, .hShift = 22, .angle = 33});
    first.SetMultiColor(1);
    const uint32_t bullet = first.GetBulletChar().Code();
    const WPROPBullet written(list);

    // After the parent (none): level on, multi-colour, then each form's fields; a present paint shows as 1.
    const struct
    {
        int level;
        std::vector<uint8_t> record;
    } cases[] = {
        {0, Words({1, 1, 0, 7, 7, 7, 1234, 0x40, 0x40, 0x40, 11, 22, 33, 1, 0, bullet})},
        {2, Words({1, 1, 0, 7, 7, 7, 1234, 1234, 1234, 0x40, 0x40, 0x40, 11, 22, 33, 1, 0, bullet})},
        {5, Words({1, 1, 7, 1234, 0x40, 11, 22, 33, 1, 0, bullet, 300})},
        // The hanging flag comes third, and the fill and outline go as objects inside the record.
        {6, Words({1, 1, 1, 7, 1234, 0x40, 11, 22, 33, 1, 0, bullet, 300})},
    };
    for (const auto& [level, record] : cases) {
        SCOPED_TRACE(level);
        RoundTrip(written, level);
        const std::vector<uint8_t>& bytes = m_writer->Recorded().bytes;
        // Only the start of the record is compared, the parent word and the fixed fields, since
        // the bytes of the fill come after them.
        ASSERT_GE(bytes.size(), sizeof(uint32_t) + record.size());
        EXPECT_EQ(Words({0}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + sizeof(uint32_t)));
        EXPECT_EQ(record,
                  std::vector<uint8_t>(bytes.begin() + sizeof(uint32_t),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(sizeof(uint32_t) + record.size())));
        // The fill is announced under a different kind depending on the level: levels 0 and 2 send
        // it as a plain fill, 5 and 6 as a fill that belongs to the record.
        EXPECT_EQ(BlocksOf(level < 4 ? STYLEIO_BlockType::Fill : STYLEIO_BlockType::RecordFill), 1u);
    }
}

} // namespace
