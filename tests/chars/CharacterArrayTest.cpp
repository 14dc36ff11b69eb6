/*
 * Checks the storage behind a paragraph's characters: their order and indexes, their addresses,
 * the counted table of entries, and what is duplicated or measured from it. Every character points
 * to an entry, and each entry's count must match its users, with one extra for entry 0. Characters
 * stay at their addresses while others come and go, so pointers to them can be kept, whereas an
 * index is good until the next edit before it. The tests compare the array with a plain model or
 * with numbers set by hand.
 */
#include "glyphs/GlyphCluster.h"
#include "support/BareParagraphTest.h"

#include <QmkTxt/DuplicationContext.h>
#include <control/Fonts.h>

#include <random>
#include <set>

namespace {

using CharacterArrayTest = BareParagraphTest;

TEST_F(CharacterArrayTest, ScatteredEditsKeepIndexesAndCounts)
{
    // The fixed seed gives the same edits in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::u16string expected;
    for (int step = 0; step < 3000; ++step) {
        // The index may equal the length, which means inserting at the end. Removal needs a
        // character there, hence the test against the count below.
        const auto index = static_cast<int32_t>(random() % (expected.size() + 1));
        if (index < m_chars.GetCount() && random() % 5 < 2) {
            m_chars.RemoveAndFree(index);
            expected.erase(index, 1);
        } else {
            const auto code = static_cast<char16_t>(u'a' + random() % 26);
            // One insertion in ten is German, so that entries besides the paragraph's are made,
            // shared and given up.
            const CGlbLang language = random() % 10 == 0 ? CGlbLang("DEU") : kEnglish;
            Insert(index, {.code = CGlbChar(code), .language = language, .preferPrevious = random() % 2 == 0});
            expected.insert(index, 1, code);
        }
    }

    EXPECT_EQ(CharsOf(m_paragraph), expected);
    std::vector<int32_t> users(m_chars.GetCharInfoCount());
    // Entry 0 is held by the paragraph itself, so its count is one more than the characters that
    // use it.
    users[0] = 1;
    for (int32_t i = 0; i < m_chars.GetCount(); ++i) {
        ASSERT_EQ(m_chars.GetAt(i).GetIndex(), i);
        ++users[m_chars.GetAt(i).GetStyleIndex()];
    }
    // Without a second entry the loop below would look at entry 0 alone and prove little.
    ASSERT_GT(users.size(), 1u);
    for (int32_t i = 0; i < m_chars.GetCharInfoCount(); ++i)
        EXPECT_EQ(m_chars.GetCharInfo(i).refCount, users[i]) << "entry " << i;
}

TEST_F(CharacterArrayTest, CharactersStayPutWhileOthersComeAndGoAndTheirPlacesAreTakenAgain)
{
    constexpr int32_t kTyped = 300;
    const auto letter = [](int32_t index) { return static_cast<char32_t>(U'a' + index % 26); };
    for (int32_t i = 0; i < kTyped; ++i)
        Type(letter(i));
    std::vector<const CHARACTER*> kept;
    for (int32_t i = 0; i < kTyped; i += 2)
        kept.push_back(&m_chars.GetAt(i));
    std::set<const CHARACTER*> freed;
    // Runs from the back, so that the odd indexes still to come do not shift.
    for (int32_t i = kTyped - 1; i > 0; i -= 2) {
        // The address is taken before the removal. Afterwards it serves just for comparison and is
        // not followed.
        freed.insert(&m_chars.GetAt(i));
        m_chars.RemoveAndFree(i);
    }

    // Puts a dash back between each pair of kept letters. All 150 must land in places that were
    // freed, so the storage does not grow.
    for (int32_t i = 0; i < kTyped / 2; ++i)
        EXPECT_EQ(freed.count(&Insert(2 * i + 1, {.code = CGlbChar(U'-'), .language = kEnglish})), 1u) << i;

    for (size_t i = 0; i < kept.size(); ++i) {
        const auto index = static_cast<int32_t>(2 * i);
        ASSERT_EQ(&m_chars.GetAt(index), kept[i]);
        EXPECT_EQ(kept[i]->GetIndex(), index);
        EXPECT_EQ(kept[i]->GetGlbChar(), CGlbChar(letter(index)));
    }

    while (!m_chars.IsEmpty())
        m_chars.RemoveAndFree(0);
    EXPECT_EQ(CharsOf(m_paragraph), u"");
    Type(U'x');
    EXPECT_EQ(CharsOf(m_paragraph), u"x");
}

TEST_F(CharacterArrayTest, ClampingEndsAtTheLastCharacterOrTheSentinel)
{
    EXPECT_TRUE(m_chars.IsSentinel(m_chars.GetAtClamped(3)));
    Type(U'a');
    const CHARACTER& last = Type(U'b');

    EXPECT_EQ(&m_chars.GetAtClamped(1000000), &last);
    // A negative index leads to the sentinel and not to the first character, while one beyond the
    // end leads to the last. In an empty array the sentinel is all there is.
    EXPECT_TRUE(m_chars.IsSentinel(m_chars.GetAtClamped(-1)));
    EXPECT_EQ(m_chars.GetSentinel().GetIndex(), -1);
}

TEST_F(CharacterArrayTest, RemovalSendsOnlyTheNeighboursBackToTheSpeller)
{
    for (const char32_t code : std::u32string_view(U"abcde"))
        Type(code).SetSpellState(SpellState::Accepted);

    // Takes out c, so b and d become neighbours and may form a new word. The letters a and e keep
    // their verdict.
    m_chars.RemoveAndFree(2);

    std::vector<SpellState> states;
    for (const CHARACTER& character : m_chars)
        states.push_back(character.GetSpellState());
    using enum SpellState;
    EXPECT_EQ(states, (std::vector{Accepted, Unchecked, Unchecked, Accepted}));
}

TEST_F(CharacterArrayTest, AFullTableRefusesEntriesUntilOneIsFree)
{
    const auto add = [this] {
        auto entry = std::make_unique<CHARINFO>();
        // An entry with a count of 0 would be free for the next one to take, so the table would
        // not fill up.
        entry->refCount = 1;
        return m_chars.AddCharInfo(std::move(entry));
    };
    for (int32_t index = 1; index < 4096; ++index)
        ASSERT_EQ(add(), index);
    // Entry 0 was there from the start, so the 4095 additions have filled all 4096 places.
    EXPECT_LT(add(), 0);

    m_chars.GetCharInfo(0).refCount = m_chars.GetCharInfo(70).refCount = 0;
    // Entry 0 is passed over although its count is 0 too, since it belongs to the paragraph. Place
    // 70 is used again and the table keeps its length.
    EXPECT_EQ(add(), 70);
    EXPECT_EQ(m_chars.GetCharInfoCount(), 4096);
}

TEST_F(CharacterArrayTest, ADuplicateOutlivesItsSource)
{
    m_attrs.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"EB Garamond"));
    m_attrs.SetItalic(kEnglish, true);
    // Ligatures are switched on so that f and i are shaped into one cluster, which two characters
    // then share.
    m_attrs.SetOpenTypeFeature(Styles::OpenType::liga, 1, false);
    Type(U'a');
    CHARINFO& entry = GiveOwnEntry(Type(U'b'));
    entry.SetUseTypeSize(kEnglish, true);
    entry.SetTypeSize(kEnglish, 1234);
    // Typed characters take over the entry of the one before, so f and i share b's entry, and its
    // count is 3 below.
    Type(U'f');
    Type(U'i');
    m_chars.GetAt(1).SetKerning(-3);
    m_chars.CreateFittedKernInfo();
    m_chars.GetFittedKernInfo(m_chars.GetAt(1))->angle = 42;
    ASSERT_TRUE(m_paragraph.ShapeAllRuns());

    const auto duplicate = [this](const CHARACTERARRAY& source) {
        QmkTxt::DuplicationContext context(m_text, &m_text);
        return std::unique_ptr<CHARACTERARRAY>(source.Duplicate(&context));
    };
    // A duplicate of a duplicate: the one in the middle is destroyed at the end of this statement,
    // so whatever the copy still borrowed from its source would be gone when it is examined.
    const auto copy = duplicate(*duplicate(m_chars));

    ASSERT_EQ(copy->GetCount(), 4);
    const CHARACTER& b = copy->GetAt(1);
    EXPECT_EQ(b.GetContainer(), copy.get());
    EXPECT_EQ(b.GetIndex(), 1);
    EXPECT_EQ(b.GetGlbChar(), CGlbChar(U'b'));
    EXPECT_EQ(b.GetKerning(), -3);
    EXPECT_EQ(b.GetTypeSize(LookMode::Stored), 1234);
    EXPECT_EQ(b.GetOwnEntry().refCount, 3);
    EXPECT_EQ(b.GetCharAngle(ShiftPart::Fitted, LookMode::Stored), 42);

    const auto ligature = copy->GetAt(2).GetGlyphCluster();
    ASSERT_NE(ligature, nullptr);
    EXPECT_NE(ligature, m_chars.GetAt(2).GetGlyphCluster());
    EXPECT_EQ(ligature, copy->GetAt(3).GetGlyphCluster());
    // The cluster points back to a character, and that must be the copy's f and not the one it was
    // duplicated from.
    EXPECT_EQ(ligature->GetFirstCharacter(), &copy->GetAt(2));
    // Four characters make three clusters, as the ligature counts once.
    EXPECT_EQ(copy->GetGlyphClusters(0, 3).size(), 3u);
}

TEST_F(CharacterArrayTest, BlankRangesMeasureByTheVisibleCharacterBeforeThem)
{
    for (const char32_t code : std::u32string_view(U"Dab  "))
        Type(code);
    GiveOwnEntry(m_chars.GetAt(0)).metrics = {.ascent = 900, .descent = 90};
    GiveOwnEntry(m_chars.GetAt(1)).metrics = {.ascent = 100, .descent = 50};
    GiveOwnEntry(m_chars.GetAt(2)).metrics = {.ascent = 200, .descent = 20};
    // The two blanks still use entry 0, so these are their metrics as well as the paragraph's.
    m_chars.GetCharInfo(0).metrics = {.ascent = 7, .descent = 3};
    m_chars.GetAt(0).SetKind(CharKind::DropCap);

    // An end of -1 means the last character. Ascent and descent are sought separately: 200 comes
    // from b and 50 from a.
    EXPECT_EQ(m_chars.GetMaxAscentDescent(1, -1), (AscentDescent{200, 50}));
    EXPECT_EQ(m_chars.GetMaxAscentDescent(-5, 99), (AscentDescent{900, 90}));
    // The range holds blanks alone, so b, the nearest visible character before it, gives the
    // measure instead of their own 7 and 3.
    EXPECT_EQ(m_chars.GetMaxAscentDescent(3, 4), (AscentDescent{200, 20}));

    m_chars.GetAt(1).SetGlbChar(SPACE);
    // With a turned into a space, the drop cap is all that stands before the range. Its 900 would
    // be far too tall for the line, so the paragraph's entry is used.
    EXPECT_EQ(m_chars.GetMaxAscentDescent(1, 1), (AscentDescent{7, 3}));
}

TEST_F(CharacterArrayTest, MergingIntoAnEntryKeepsOrEmptiesWhatItHeld)
{
    CHARINFO& entry = GiveOwnEntry(Type(U'a'), kJapanese);
    entry.SetAnchor(u"top");
    entry.metrics.ascent = 7;
    TXT_Attributes source;
    source.SetTypeSize(kEnglish, 100);
    source.SetUseTypeSize(kEnglish, true);

    TXTUTL_MergeCharacterProperties(m_chars, entry, source, /*keepTarget=*/true);
    // The entry's language is Japanese, so the size has to land there to have any effect on its
    // character.
    EXPECT_EQ(entry.GetTypeSize(kJapanese), 100) << "read in the base language, stored in the entry's";
    EXPECT_NE(entry.GetAnchor(), nullptr);

    TXTUTL_MergeCharacterProperties(m_chars, entry, source, /*keepTarget=*/false);
    // Emptying the entry removes its language too, so this time the size is found under English.
    EXPECT_EQ(entry.GetTypeSize(kEnglish), 100);
    EXPECT_EQ(entry.GetAnchor(), nullptr);
    EXPECT_EQ(entry.metrics.ascent, 0);
    // The count outlives the emptying, because the character still refers to this entry.
    EXPECT_EQ(entry.refCount, 1);
}

} // namespace
