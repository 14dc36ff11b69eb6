/*
 * Checks the upkeep of the table of style entries that characters refer to by index. Entry 0
 * stands for the paragraph's own look, and its count includes one for itself besides its
 * characters. Tests apply records to create entries, run one upkeep step such as compacting,
 * merging, validating, simplifying, promoting or detaching, and then compare indexes and counts as
 * well as what each character looks like. The rule behind them is that upkeep may renumber entries
 * and move values between entries and paragraph, but must not change a look. The last test tries
 * that rule on random sequences of changes.
 */
#include "core/SharedData.h"
#include "support/FormattingTest.h"

#include <random>
#include <tuple>

using testing::ElementsAre;

namespace {

using StyleTable = FormattingTest;

TEST_F(StyleTable, CompactingMovesTheLastEntriesIntoTheGaps)
{
    Append(u"abcdefg");
    Apply(Sized(100), {5});
    Apply(Sized(200), {2, 3});
    Apply(Sized(300), {6});
    Apply(Sized(400), {4});
    // Removes the higher index first, so that the other one still names the same character.
    m_chars.RemoveAndFree(6);
    m_chars.RemoveAndFree(5);
    // Two characters and the table itself make the 3 of entry 0. The entries for 100 and 300 have
    // lost their only characters and are the gaps.
    ASSERT_THAT(Counts(), ElementsAre(3, 0, 2, 0, 1));

    m_chars.CompactCharInfos(/*trim=*/false);
    // The last used entry, with size 400, moves from index 4 to index 1 and its character follows
    // it. Without trimming, the emptied places stay at the end of the table.
    EXPECT_THAT(Counts(), ElementsAre(3, 1, 2, 0, 0));
    m_chars.CompactCharInfos(/*trim=*/true);
    EXPECT_THAT(Counts(), ElementsAre(3, 1, 2));
    EXPECT_THAT(Sizes(), ElementsAre(m_baseSize, m_baseSize, 200, 200, 400));
}

TEST_F(StyleTable, CompactingDoesNotBelieveTheCounts)
{
    Append(u"abc");
    Apply(Sized(100), {0});
    Apply(Sized(200), {1});
    Apply(Sized(300), {2});
    // Breaks the table in two ways: character 2 names an entry that does not exist, and the entry
    // that character 0 uses claims to have no users.
    At(2).SetStyleIndex(900);
    m_chars.GetCharInfo(1).refCount = 0;
    m_chars.CompactCharInfos(/*trim=*/true);
    // The counts are taken anew from the characters. The bad index falls back to entry 0, which
    // then has 2, and the entry for 300 disappears because no character names it any more.
    EXPECT_THAT(Counts(), ElementsAre(2, 1, 1));
    EXPECT_THAT(Sizes(), ElementsAre(100, 200, m_baseSize));
}

TEST_F(StyleTable, MergingLeavesOtherEntriesWhereTheyAre)
{
    Append(u"abcd");
    Apply(Sized(100), {0});
    Apply(Sized(200), {1, 2});
    Apply(Sized(300), {3});
    // Writes into the entry directly, which makes entries 1 and 2 equal without any merging on the
    // way.
    At(1).GetOwnEntry().SetTypeSize(kEnglish, 100);
    m_chars.MergeEqualCharInfos();
    // Both characters of entry 2 move to entry 1. The gap stays, so the entry for 300 keeps index
    // 3 and anyone holding that index is not misled.
    EXPECT_THAT(Counts(), ElementsAre(1, 3, 0, 1));
    EXPECT_THAT(Sizes(), ElementsAre(100, 100, 100, 300));
}

TEST_F(StyleTable, OnlyAMoveToAnotherLanguageAsksForASpellingCheck)
{
    Append(u"abc");
    Apply(Bold(), {0});
    Apply(InLanguage(CGlbLang("DEU")), {1});
    At(2).SetSpellState(SpellState::Accepted);
    m_chars.SetCharStyleIndex(2, At(0).GetStyleIndex());
    EXPECT_EQ(At(2).GetSpellState(), SpellState::Accepted);
    m_chars.SetCharStyleIndex(2, At(1).GetStyleIndex());
    EXPECT_EQ(At(2).GetSpellState(), SpellState::Unchecked);
}

TEST_F(StyleTable, ChangingAKindLeavesTheOtherCharactersOfTheEntryAlone)
{
    Append(u"abcd");
    Apply(Bold(), {0, 1});
    MakeGraphics({2, 3});
    m_chars.SetCharKind(0, CharKind::DropCap);
    m_chars.SetCharKind(2, CharKind::Plain);
    // Index 4 is one past the last character, and the call is expected to leave the text as it is.
    m_chars.SetCharKind(4, CharKind::DropCap);

    // The drop cap gets an entry to itself that is still bold, so its neighbour does not change
    // kind along with it.
    EXPECT_EQ(At(0).GetOwnEntry().refCount, 1);
    EXPECT_EQ(At(0).GetWeight(kStored), kWeightBold);
    // The character that loses its graphic becomes a space. The one beside it shared the entry and
    // must keep its graphic.
    EXPECT_EQ(CharsOf(m_paragraph), u"ab d");
    EXPECT_FALSE(At(2).GetGraphic());
    EXPECT_TRUE(At(3).GetGraphic());
}

TEST_F(StyleTable, ValidationRepairsEveryIndexAndEveryRightToLeftLanguage)
{
    Append(std::u16string(500, u'a'));
    // The first call may find something to repair, so its answer is ignored. Only the second shows
    // that a valid table is reported as unchanged.
    m_chars.ValidateCharInfoFonts(m_attrs);
    EXPECT_FALSE(m_chars.ValidateCharInfoFonts(m_attrs));
    // Uses the last of 500 characters, so a check that stops early would miss the bad index.
    At(499).SetStyleIndex(77);
    EXPECT_TRUE(m_chars.ValidateCharInfoFonts(m_attrs));
    EXPECT_EQ(At(499).GetStyleIndex(), 0);

    TXT_Attributes hebrew = InFont(u"Liberation Sans");
    hebrew.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Sans", HEBREW_CHARSET));
    m_chars.SetRTLEnabled(true);
    // Two characters need the same repair, so finding the first one must not end the pass.
    for (const int32_t index : {7, 8}) {
        m_chars.ApplyAttributes(index, hebrew, m_attrs, {.keepFont = true});
        At(index).SetRTL(true);
    }
    EXPECT_TRUE(m_chars.ValidateCharInfoFonts(m_attrs));
    EXPECT_TRUE(At(7).GetGlbLang().IsHebrew());
    EXPECT_TRUE(At(8).GetGlbLang().IsHebrew());
}

TEST_F(StyleTable, ABadIndexDoesNotComeToNameAnEntryThatValidationAdds)
{
    Append(u"ab");
    m_chars.SetRTLEnabled(true);
    At(0).SetRTL(true);
    // Gives back the old entry's count before the index is overwritten, since SetStyleIndex is
    // handed a number that matches no entry.
    m_chars.ReleaseCharInfo(At(1).GetStyleIndex());
    // This index is one past the end, exactly where the next new entry will go. The right-to-left
    // character 0 makes validation add one, so the bad index has to be reset before that.
    At(1).SetStyleIndex(m_chars.GetCharInfoCount());

    m_chars.ValidateCharInfoFonts(m_attrs);
    // Character 0 has the added entry and character 1 is back on entry 0, which counts 2 with its
    // own reference.
    EXPECT_THAT(Entries(), ElementsAre(1, 0));
    EXPECT_THAT(Counts(), ElementsAre(2, 1));
}

// Liberation Sans has 2048 units to the em: 1854 of ascent, 434 of descent, a hyphen of 682 and a space of 569.
TEST_F(StyleTable, AnEntryIsMeasuredInItsFontOrElseByTheParagraphsSize)
{
    Append(u"ab");
    Apply(InFont(u"Liberation Sans"), {0});
    Apply(Sized(204800), {0});
    CHARINFO& entry = At(0).GetOwnEntry();
    // A size of 204800 is 100 times the 2048 units of the em, so each expected value is the font's
    // own number times 100.
    EXPECT_EQ(entry.metrics.ascent, 185400);
    EXPECT_EQ(entry.metrics.descent, 43400);
    EXPECT_EQ(entry.metrics.hyphenWidth, 68200);
    EXPECT_EQ(entry.metrics.spaceWidth, 56900);

    SHAREDDATA& shared = m_text.GetSharedData();
    shared.editingOverride = std::make_unique<TXT_Attributes>(Sized(2048));
    shared.overrideInForce = true;
    m_chars.UpdateCharInfoFontData(entry, m_attrs);
    // The second set of measurements follows the shared size of 2048, at which one font unit is
    // one unit of the result.
    EXPECT_EQ(entry.ownMetrics.spaceWidth, 569);

    // A capital is 1409 high, and gets a fifteenth of that above and below.
    const ScopedFont font({.typeNum = At(0).GetTypeNum(kStored), .style = FONTSTYLE(kWeightNormal), .size = 2048});
    m_chars.ComputeCharInfoExtents(font, entry, m_attrs, CGlbChar(U'H'));
    // A fifteenth of 1409 is 93.9, rounded to 94. The H does not reach below the baseline, so its
    // descent is that margin alone.
    EXPECT_EQ(entry.metrics.ascent, 1409 + 94);
    EXPECT_EQ(entry.metrics.descent, 94);

    m_attrs.SetTypeSize(kEnglish, 1000);
    m_chars.ComputeCharInfoExtents(nullptr, entry, m_attrs);
    // With no font, the values are fixed shares of the paragraph's 1000: seven tenths, three
    // tenths and one half. The 204800 of the entry and the shared 2048 play no part.
    EXPECT_EQ(entry.metrics, (CharInfoMetrics{700, 300, 500, 500, 500}));
}

TEST_F(StyleTable, SimplifyingReturnsToTheParagraphWhatItSaysAnyway)
{
    Append(u"abc");
    GiveOwnEntry(At(0));
    GiveOwnEntry(At(1), CGlbLang("DEU"));
    Apply(Sized(100), {2});
    EXPECT_TRUE(m_chars.SimplifyCharacterStyles(&m_attrs.GetCharacterStyle(), m_attrs));
    // The first entry said nothing that the paragraph does not, so its character returns to entry
    // 0. The others differ in language or size and keep their indexes. A second pass must find
    // nothing more to do.
    EXPECT_THAT(Entries(), ElementsAre(0, 2, 3));
    EXPECT_FALSE(m_chars.SimplifyCharacterStyles(&m_attrs.GetCharacterStyle(), m_attrs));
}

TEST_F(StyleTable, PromotingTheCommonestLookChangesNoCharactersLook)
{
    Append(u"abc");
    TXT_Attributes look = Sized(100);
    look.SetUseLangID(true);
    look.SetGlbLang(CGlbLang("DEU"));
    look.SetCharFill(UniformFill(kRed), nullptr);
    look.SetOpenTypeFeature(Styles::OpenType::smcp, 1, false);
    Apply(look, {0, 1});
    // Character c still stands on entry 0 at this point and takes its look from the very paragraph
    // attributes that a promotion would rewrite.
    EXPECT_FALSE(m_chars.PromoteDominantCharInfo(m_paragraph, false));

    // Gives c an entry that does not claim a language of its own, so the later check shows that it
    // stays English after the paragraph has turned German.
    GiveOwnEntry(At(2)).SetUseLangID(false);
    m_info->streamOpen = true;
    EXPECT_FALSE(m_chars.PromoteDominantCharInfo(m_paragraph, false));
    // The open stream still holds the promotion back, and passing true goes ahead in spite of it.
    EXPECT_TRUE(m_chars.PromoteDominantCharInfo(m_paragraph, true));

    EXPECT_THAT(Entries(), ElementsAre(0, 0, 2));
    EXPECT_THAT(Sizes(), ElementsAre(100, 100, m_baseSize));
    EXPECT_THAT(Each(&CHARACTER::GetGlbLang), ElementsAre(CGlbLang("DEU"), CGlbLang("DEU"), kEnglish));
    EXPECT_THAT(Each([](auto& c) { return Paints(c.GetFill(kStored), kRed); }), ElementsAre(true, true, false));
    EXPECT_THAT(Each([](auto& c) { return c.GetIntProperty(Styles::OpenType::smcp); }), ElementsAre(1, 1, 0));
}

TEST_F(StyleTable, ABackgroundIsNotPromotedOverCharactersWithoutOne)
{
    Append(u"abc");
    TXT_Attributes marker;
    marker.SetCharBackFill(UniformFill(kRed), nullptr);
    Apply(marker, {0, 1});
    Apply(Bold(), {2});
    m_paragraph.CleanupCharacterStyles(/*trim=*/true);
    // The bold character has no background to set against the paragraph's, so a red one moved
    // there would show up behind it too.
    EXPECT_THAT(Each([](auto& c) { return Paints(c.GetBackFill(kStored), kRed); }), ElementsAre(true, true, false));
}

TEST_F(StyleTable, NothingIsPromotedOverCharactersWithANamedStyle)
{
    Append(u"abc");
    const TXT_Attributes named = Sized(100);
    TXT_Attributes record;
    record.SetAppliedCharacterStyle(&named.GetCharacterStyle());
    record.SetUseAppliedCharacterStyle(true);
    Apply(Bold(), {0, 1});
    Apply(record, {2});
    m_paragraph.CleanupCharacterStyles(/*trim=*/true);
    // The named style gives a size but no weight. Bold moved to the paragraph would therefore
    // reach this character through the gap.
    EXPECT_EQ(At(2).GetWeight(kStored), kWeightNormal);
    // The entry refers to a style held by the local named, so its last character is removed while
    // that style still exists.
    m_chars.RemoveAndFree(2);
}

TEST_F(StyleTable, DetachingSpellsOutTheParagraphAndPromotingUndoesIt)
{
    Append(u"abc");
    m_attrs.SetCharVShift(25);
    Apply(Bold(), {2});
    m_chars.DetachBaseCharInfo(m_paragraph);
    // Characters 0 and 1 move from entry 0 to a new entry 2, which leaves entry 0 with only its
    // own reference. The bold entry is not touched.
    EXPECT_THAT(Counts(), ElementsAre(1, 1, 2));
    EXPECT_TRUE(At(0).GetOwnEntry().UseCharVShift());
    // The shift that came from the paragraph is now written out in the entry, so the paragraph
    // could change without moving these characters.
    EXPECT_EQ(At(0).GetOwnEntry().GetCharVShift(), 25);

    EXPECT_TRUE(m_chars.PromoteDominantCharInfo(m_paragraph, true));
    EXPECT_THAT(Entries(), ElementsAre(0, 0, 1));
    EXPECT_EQ(m_attrs.GetCharVShift(), 25);
}

TEST_F(StyleTable, NoUpkeepChangesALookWhateverWasApplied)
{
    constexpr int32_t kLength = 5;
    // This record owns the styles that the two records below refer to, so it has to outlive the
    // texts built in the loop.
    TXT_Attributes named;
    named.SetTypeSize(kEnglish, 777);
    TXT_Attributes applyNamed;
    applyNamed.SetAppliedCharacterStyle(&named.GetCharacterStyle());
    applyNamed.SetUseAppliedCharacterStyle(true);
    TXT_Attributes applyStyleset;
    applyStyleset.SetAppliedStyleset(&named.GetStyleset(), nullptr);
    applyStyleset.SetUseAppliedStyleset(true);
    TXT_Attributes marker;
    marker.SetCharBackFill(UniformFill(kBlue), nullptr);
    TXT_Attributes smallCaps;
    smallCaps.SetOpenTypeFeature(Styles::OpenType::smcp, 1, false);
    TXT_Attributes raised;
    raised.SetUseCharVShift(true);
    raised.SetCharVShift(30);
    const TXT_Attributes records[] = {Bold(),
                                      Sized(100),
                                      Sized(200),
                                      Sized(300, kJapanese),
                                      InFont(u"Liberation Serif"),
                                      InFont(u"Liberation Mono"),
                                      InLanguage(kEnglish),
                                      InLanguage(CGlbLang("DEU")),
                                      InLanguage(kJapanese),
                                      Filled(kRed),
                                      Filled(kBlue),
                                      marker,
                                      smallCaps,
                                      raised,
                                      applyNamed,
                                      applyStyleset};
    // Only what is listed here is compared. A record that sets some other property needs that
    // property added, or a loss of it would go unnoticed.
    const auto lookOf = [](const CHARACTER& c) {
        return std::tuple(c.GetGlbLang(), c.GetTypeNum(kStored), c.GetTypeSize(kStored), c.GetWeight(kStored),
                          c.GetCharVShift(ShiftPart::Total, kStored), c.GetIntProperty(Styles::OpenType::smcp),
                          Paints(c.GetFill(kStored), kRed), Paints(c.GetFill(kStored), kBlue),
                          Paints(c.GetBackFill(kStored), kBlue));
    };

    for (unsigned seed = 0; seed < 40; ++seed) {
        // The generator gives the same numbers for a seed on every platform, and plain remainders
        // are used instead of distributions, whose results may vary. A failing seed can therefore
        // be repeated anywhere.
        std::mt19937 random(seed);
        TextImp& text = ParagraphText({std::u16string(kLength, u'a')});
        PARAGRAPH& paragraph = text._Paragraph(0);
        CHARACTERARRAY& chars = paragraph.Characters();
        const auto looks = [&] {
            std::vector<decltype(lookOf(chars.GetAt(0)))> all;
            for (const CHARACTER& character : chars)
                all.push_back(lookOf(character));
            return all;
        };
        std::string history;
        for (int step = 0; step < 10; ++step) {
            const size_t record = random() % std::size(records);
            const int32_t first = random() % kLength;
            // Keeps the end inside the text: with first at 3 the remainder is 0 or 1, so last is 3
            // or 4.
            const int32_t last = first + random() % (kLength - first);
            history += testing::PrintToString(std::tuple(record, first, last));
            for (int32_t i = first; i <= last; ++i)
                chars.ApplyAttributes(i, records[record], paragraph.GetAttributes());

            // Taken after the record has been applied, so only a change made by the cleanup itself
            // counts as a failure.
            const auto before = looks();
            paragraph.CleanupCharacterStyles(/*trim=*/true);
            const auto after = looks();
            EXPECT_EQ(after, before) << history;
            // Stops at the first difference, because later steps would start from looks that are
            // already wrong. The history then ends with the step that caused it.
            if (after != before)
                break;
        }
        Delete(text);
    }
}

} // namespace
