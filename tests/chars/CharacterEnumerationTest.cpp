/*
 * Checks how a character array searches and walks its attributes. The Matching tests apply
 * attribute records to chosen characters and ask for the first run that has a wanted set. The
 * Enumerating tests send callbacks over the table entries or over the marked characters, then
 * compare what the callbacks saw or changed with the text. State reaches a callback through a void
 * pointer where it needs any, and a callback that returns zero makes the walk answer false. Marks
 * are set here but never cleared, so a later Mark call adds to an earlier one.
 */
#include "support/FormattingTest.h"

using testing::ElementsAre;
using testing::Pair;

namespace {

class Matching : public FormattingTest
{
protected:
    // The range goes in as the limits of the search and comes back as the run found, or as -1 and
    // -1 when there is none. The default end of 99 lies past the texts used here. The check in the
    // middle holds the return value and the range to the same answer.
    std::pair<int32_t, int32_t> Find(const TXT_Attributes& wanted, int32_t first = 0, int32_t last = 99) const
    {
        QmkTxt::SimpleCharRange range(first, last);
        const bool found = m_chars.MatchesAttributes(wanted, range);
        EXPECT_EQ(found, !range.IsInvalid());
        return {range.first, range.last};
    }
};

TEST_F(Matching, NarrowsTheRangeToTheFirstRun)
{
    Append(u"abcdef");
    Apply(Bold(), {1, 2, 4, 5});
    Apply(Filled(kRed), {2, 3});
    EXPECT_THAT(Find(Bold()), Pair(1, 2));
    EXPECT_THAT(Find(Bold(), 3), Pair(4, 5));
    EXPECT_THAT(Find(Bold(), 3, 3), Pair(-1, -1));
    EXPECT_THAT(Find(Filled(kRed)), Pair(2, 3));
    EXPECT_THAT(Find(Filled(kBlue)), Pair(-1, -1));
    // A record that asks for nothing sets no condition, so the range comes back untouched, even
    // its end at 99.
    EXPECT_THAT(Find(TXT_Attributes()), Pair(0, 99));
}

TEST_F(Matching, TestsTheKerningOfEveryCharacterOfAnEntry)
{
    Append(u"abcde");
    At(1).SetKerning(10);
    At(2).SetKerning(10);
    At(4).SetKerning(-20);
    TXT_Attributes kerned;
    kerned.SetUseRangeKern(true);
    // One stored unit counts as 5 percent, so the 10 on characters 1 and 2 is found as 50. Zero
    // meets character 0, which has no kerning, and -150 is expected to find the -20 on character
    // 4, although that amounts to -100.
    for (const auto& [percent, first, last] : {std::array{50, 1, 2}, {0, 0, 0}, {-150, 4, 4}}) {
        kerned.SetRangeKern(percent);
        EXPECT_THAT(Find(kerned), Pair(first, last));
    }
}

TEST_F(Matching, FindsAFamilyInAnyOfItsCharacterSets)
{
    Append(u"a");
    Append(u"\u0436", CGlbLang("RUS"));
    Apply(InFont(u"Liberation Serif"), {1});
    ASSERT_EQ(NVKGetCharSet(At(1).GetTypeNum(kStored)), RUSSIAN_CHARSET);
    EXPECT_THAT(Find(InFont(u"Liberation Serif")), Pair(1, 1));
}

class Enumerating : public FormattingTest
{
protected:
    void Mark(std::initializer_list<int32_t> indexes)
    {
        for (const int32_t index : indexes)
            At(index).SetMarked(true);
    }

    /// The Latin sizes that are reported, until `limit` of them have been.
    std::vector<int32_t> ReportedSizes(WalkOver scope, size_t limit = SIZE_MAX) const
    {
        std::pair<std::vector<int32_t>, size_t> seen{{}, limit};
        const AttributesCallback note = [](TXT_Attributes* attrs, void* context) -> int {
            auto& [sizes, most] = *static_cast<decltype(seen)*>(context);
            sizes.push_back(attrs->UseTypeSize(kEnglish) ? attrs->GetTypeSize(kEnglish) : 0);
            // Turns false once the limit is reached: with a limit of 1 the first report gives 1 <
            // 1, and EnumerateAttributes must then answer false.
            return sizes.size() < most;
        };
        EXPECT_EQ(m_chars.EnumerateAttributes(note, &seen, scope), limit == SIZE_MAX);
        return seen.first;
    }
};

TEST_F(Enumerating, ReportsEachEntryOrEachMarkedStretch)
{
    EXPECT_EQ(m_chars.GetLargestAndSmallestTypeSizes(), TypeSizeRange{});
    Append(u"abc");
    Append(u"あ", kJapanese);
    Apply(Sized(100), {0, 1, 2});
    Apply(Sized(200, kJapanese), {3});
    m_chars.CompactCharInfos(/*trim=*/true);
    // All four characters have left the paragraph's entry, and no size is expected for it. The 200
    // was set for Japanese but is read here through the Latin category.
    EXPECT_THAT(ReportedSizes(WalkOver::Entries), testing::UnorderedElementsAre(100, 200));
    EXPECT_EQ(m_chars.GetLargestAndSmallestTypeSizes(), (TypeSizeRange{200, 100}));

    Mark({0, 2, 3});
    // Characters 0 and 2 share an entry, so the unmarked one between them does not cause a second
    // report of 100.
    EXPECT_THAT(ReportedSizes(WalkOver::MarkedCharacters), ElementsAre(100, 200));
    EXPECT_THAT(ReportedSizes(WalkOver::MarkedCharacters, 1), ElementsAre(100));
}

TEST_F(Enumerating, AnnouncesTheAttributesBeforeEachStretchOfCharacters)
{
    Append(u"abcd.e");
    Apply(Bold(), {1, 2});
    At(4).SetRTL(true);
    const CharacterCallback onCharacter = [](int, CGlbChar code, void* log, int) -> int {
        static_cast<std::u16string*>(log)->push_back(code.Code());
        return code.Code() != u'.';
    };
    const AttributesCallback onAttributes = [](TXT_Attributes* attrs, void* log) -> int {
        *static_cast<std::u16string*>(log) += !attrs ? u"[]" : attrs->UseWeight(kEnglish) ? u"[own]" : u"[rtl]";
        return 1;
    };
    std::u16string log;
    EXPECT_FALSE(m_chars.EnumerateCharacters(&log, onCharacter, onAttributes, NVKGetDefaultRTLFontNum(), false));
    // Null attributes stand for the plain entry, logged as []. The full stop uses that entry too,
    // but its direction starts a new stretch. Its callback logs it and then returns zero, so the e
    // is never reached.
    EXPECT_EQ(log, u"[]a[own]bc[]d[rtl].");
}

TEST_F(Enumerating, ChangesEachTypeSizeOnceAndInItsOwnCategory)
{
    Append(u"abc");
    Append(u"あ", kJapanese);
    Apply(Sized(100), {0, 1, 2});
    Apply(Sized(300, kJapanese), {3});
    const TypeSizeCallback twice = [](int32_t* size, void*) -> int { return *size *= 2; };

    Mark({0, 2, 3});
    m_chars.EnumerateAndModifyTypeSizes(nullptr, twice, WalkOver::MarkedCharacters);
    // Characters 0 and 2 share a size that must be doubled once: a second pass over it would give
    // 400. The unmarked character between them keeps 100, so the marked ones need an entry apart
    // from it.
    EXPECT_THAT(Sizes(), ElementsAre(200, 100, 200, 600));
    m_chars.EnumerateAndModifyTypeSizes(nullptr, twice, WalkOver::Entries);
    EXPECT_THAT(Sizes(), ElementsAre(400, 200, 400, 1200));
}

TEST_F(Enumerating, TheCharactersThatLoseTheirGraphicBecomeSpaces)
{
    Append(u"abcd");
    Apply(Bold(), {0, 1, 2, 3});
    MakeGraphics({1, 2, 3});
    const ModifyAttributesCallback dropGraphic = [](const TXT_Attributes*, TXT_Attributes* changes, void*) -> int {
        changes->SetUseEmbeddedGraphic(true);
        return 1;
    };

    Mark({1, 2});
    m_chars.EnumerateAndModifyAttributes(dropGraphic, nullptr, WalkOver::MarkedCharacters);
    EXPECT_EQ(CharsOf(m_paragraph), u"a  d");
    EXPECT_THAT(Each(&CHARACTER::IsEmbeddedGraphic), ElementsAre(false, false, false, true));
    m_chars.EnumerateAndModifyAttributes(dropGraphic, nullptr, WalkOver::Entries);
    EXPECT_FALSE(At(3).IsEmbeddedGraphic());
    // Only the reference that the test's own picture started with may be left once the three
    // characters have let go of it.
    EXPECT_EQ(m_picture.references, 1);
}

TEST_F(Enumerating, OffersTheFillOfEachMarkedEntryOnce)
{
    Append(u"abcd");
    Apply(Filled(kRed), {0, 2, 3});
    int calls = 0;
    PaintWalk walk{.context = &calls};
    walk.onPaint = [](const WFillHandle* fill, const WOutlineHandle*, WFillHandle** newFill, WOutlineHandle**,
                      void* count) -> int {
        ++*static_cast<int*>(count);
        if (fill)
            *newFill = new WFillHandle(PLM_FILL::MakeUniform(kBlue));
        return fill != nullptr;
    };
    const auto blue = [](const CHARACTER& character) { return Paints(character.GetFill(kStored), kBlue); };

    Mark({0, 2});
    EXPECT_TRUE(m_chars.DoSpecialFillOutline(walk, m_attrs));
    EXPECT_THAT(Each(blue), testing::Each(false));
    // Characters 0 and 2 share the red entry, so one call serves both. Nothing turns blue while
    // apply is unset.
    EXPECT_EQ(calls, 1);

    walk.apply = true;
    Mark({0, 1, 2});
    EXPECT_FALSE(m_chars.DoSpecialFillOutline(walk, m_attrs));
    EXPECT_THAT(Each(blue), ElementsAre(true, false, true, false));
    // The second walk adds two calls, one for the red entry and one for the plain character 1,
    // whose null fill makes the callback return zero. Character 3 is red but unmarked and must not
    // follow the others.
    EXPECT_EQ(calls, 3);
}

} // namespace
