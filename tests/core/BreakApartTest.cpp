/*
 * Breaks texts apart from their end, by column, paragraph, line, word, character or bullet, and
 * checks that no letter is lost and that what shows stays where it stood. The base fixture lists
 * visible letters with their document positions, plays the host that breaks a text down while
 * adding up the offsets and shifts, and matches the letters before and after. The derived fixture
 * makes one break at a time and compares what the source keeps with what the piece takes. A break
 * changes the source in place, so positions and lines are recorded before it, from a formatted
 * text.
 */
#include <BvnPlatform/ScopeGuard.h>
#include <control/Folders.h>
#include <gmock/gmock.h>

#include <cctype>

#include <map>
#include <set>

#include "format/Formatter.h"
#include "format/Line.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"
#include "support/WordLists.h"

namespace {

using namespace QmkTxt;
using Level = TXT_BreakApartLevel;
using testing::ElementsAre;

/// A character that shows, and where it stands in the document.
struct PlacedChar
{
    char16_t code = 0;
    POINT at{};
};

/// A text and how far the host has moved it.
struct PlacedText
{
    // Not owned: it points to a text that the fixture keeps.
    TextImp* text = nullptr;
    // The sum of the offsets and shifts since the first text, which starts at zero.
    POINT placement{};
};

POINT Plus(POINT a, POINT b)
{
    return {a.x + b.x, a.y + b.y};
}

class BreakingApart : public TextTest
{
protected:
    /// Every character that shows, but blanks.
    static std::vector<PlacedChar> PlacedChars(const PlacedText& placed)
    {
        // Formatting comes first, because the lines and positions read below belong to the current
        // layout.
        TextImp& text = Formatted(*placed.text);
        std::vector<PlacedChar> chars;
        for (int32_t index = 0; index < text.NumLines(); ++index) {
            const WLine& line = text._Line(index);
            const PARAGRAPH& paragraph = line._Paragraph();
            // The line's last character index is inclusive.
            for (int32_t i = line.GetFirstCharIndex(); i <= line.lastChar; ++i) {
                const CGlbChar code = paragraph.GetCharacter(i).GetGlbChar();
                if (code <= SPACE)
                    continue;
                // The position is relative to the text, so the placement is added to get one that
                // compares across pieces.
                const POINT at = text._Formatter().GetCharPosition(paragraph, line, i);
                chars.push_back({code.Code(), Plus(placed.placement, at)});
            }
        }
        return chars;
    }

    /// Breaks the text and each of its pieces until none can be broken further, as a host does, moving each piece by
    /// its offset and the source by its shift. Answers the pieces that are left, and the levels that were met.
    std::vector<PlacedText> BreakDown(TextImp& text, std::set<Level>& levels, int keepInPlace)
    {
        // Pending works as a stack. Each successful break puts two texts back, and a text leaves
        // for good once it answers None.
        std::vector<PlacedText> pending{{&text, {}}}, done;
        while (!pending.empty()) {
            PlacedText placed = pending.back();
            pending.pop_back();
            // Asked anew on each round, since every break can change which piece comes next.
            const Level level = placed.text->CanBeBrokenApart();
            levels.insert(level);
            if (level == Level::None) {
                done.push_back(placed);
                continue;
            }
            std::unique_ptr<Text> piece;
            POINT offset{}, shift{};
            if (!placed.text->BreakApart(level, &piece, &offset, &shift, keepInPlace)) {
                ADD_FAILURE() << "level " << int(level) << " refused";
                // A refused text counts as finished; put back, it would be refused again and the
                // loop would not end.
                done.push_back(placed);
                continue;
            }
            // The offset and the shift both count from the placement before the break. From {10,
            // 0}, with offset {5, 0} and shift {2, 0}, the piece goes to {15, 0} and the source to
            // {12, 0}.
            pending.push_back({&Keep(piece.release()), Plus(placed.placement, offset)});
            pending.push_back({placed.text, Plus(placed.placement, shift)});
        }
        return done;
    }

    /// Breaks the text down to its last pieces, and finds each letter of it, once, where it stood.
    void ExpectEachLetterWhereItStood(TextImp& text, std::set<Level>& levels, int keepInPlace = 0)
    {
        // Taken before the breaking starts, because BreakDown takes letters out of this same text.
        std::vector<PlacedChar> original = PlacedChars({&text, {}});
        // Multisets keep repeats, so a letter that is lost or doubled shows up. They are filled
        // from the paragraphs, not the lines, and so also count letters that do not show.
        std::multiset<char16_t> lettersBefore, lettersAfter;
        for (const char16_t code : TextOf(text))
            if (code > u' ')
                lettersBefore.insert(code);

        const std::vector<PlacedText> pieces = BreakDown(text, levels, keepInPlace);
        for (const PlacedText& piece : pieces) {
            for (const char16_t code : TextOf(*piece.text))
                if (code > u' ')
                    lettersAfter.insert(code);
            for (const PlacedChar& placed : PlacedChars(piece)) {
                // Another letter is put infinitely far away, so it is picked only when no equal
                // one is left, and then the limit below fails. The differences are taken in 64
                // bits so that they cannot overflow.
                const auto distance = [&](const PlacedChar& candidate) {
                    return candidate.code != placed.code
                               ? INT64_MAX
                               : std::abs(int64_t{candidate.at.x} - placed.at.x) +
                                     std::abs(int64_t{candidate.at.y} - placed.at.y);
                };
                const auto near = std::ranges::min_element(original, {}, distance);
                // Reached when the pieces show more letters than the text did, as each match
                // removes one from the list.
                ASSERT_NE(near, original.end()) << "a letter too many";
                // Up to a hundredth of an inch is allowed, since rounding can add up over many
                // breaks.
                EXPECT_LT(distance(*near), kInch / 100)
                    << char(placed.code) << " at " << placed.at.x << ", " << placed.at.y << " stood at "
                    << near->at.x << ", " << near->at.y;
                // Each original letter answers for one placed letter only; otherwise two copies at
                // the same place would both pass.
                original.erase(near);
            }
        }
        EXPECT_EQ(lettersAfter, lettersBefore);
        // What remains showed before but shows in none of the pieces.
        EXPECT_TRUE(original.empty()) << original.size() << " letters do not show";
    }

    /// The piece's letters, moved by its offset, are the last that showed before it was taken, where they stood.
    static void ExpectPieceWhereItsLettersStood(const std::vector<PlacedChar>& before, const PlacedText& piece)
    {
        const std::vector<PlacedChar> taken = PlacedChars(piece);
        // An empty piece would pass the loop below without a single comparison.
        ASSERT_FALSE(taken.empty());
        ASSERT_LE(taken.size(), before.size());
        // With 10 letters before and 3 in the piece, the piece is compared with entries 7 to 9.
        // This relies on a piece coming from the end of the text.
        const auto stood = before.end() - static_cast<std::ptrdiff_t>(taken.size());
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i].code, stood[i].code) << i;
            // One break must put the letters back exactly, so no tolerance is given here.
            EXPECT_EQ(std::pair(taken[i].at.x, taken[i].at.y), std::pair(stood[i].at.x, stood[i].at.y)) << i;
        }
    }

    // Paragraphs are joined with no mark between them, so a text compares equal however its words
    // are spread over paragraphs.
    static std::u16string TextOf(const TextImp& text)
    {
        std::u16string chars;
        for (const std::u16string& paragraph : ParagraphsOf(text))
            chars += paragraph;
        return chars;
    }
};

TEST_F(BreakingApart, AParagraphHoldsSeveralWordsOnlyWhenASecondFollowsTheFirst)
{
    // Blanks at either end, the no-break space included, make no word: "one  " has one and "  a b"
    // has two. A tab separates words as a space does.
    const struct {
        std::u16string_view chars;
        bool several;
    } cases[] = {
        {u"", false},
        {u"   ", false},
        {u"one", false},
        {u"one  ", false},
        {u"  \u00A0one", false},
        {u"one two", true},
        {u"  a b", true},
        {u"\u00A0\u00A0one two  ", true},
        {u"one\ttwo", true},
    };
    for (const auto& [chars, several] : cases)
        EXPECT_EQ(ParagraphText({chars})._Paragraph(0).HasSeveralWords(), several) << testing::PrintToString(chars);
}

TEST_F(BreakingApart, AFilledTwoColumnTextComesApartIntoCharactersThatStayWhereTheyStood)
{
    TextImp& text = MakeText({Words(40), Words(25), Words(30)}, ColumnsFrame(2, 2 * kInch, kInch / 4, 3 * kInch));
    Formatted(text);
    // The column index counts from zero. Without lines in the second column the test would not
    // show a filled column coming off.
    ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 1) << "the text fills both columns";
    // Letters that overflow do not show at first but could show once broken out, and would then
    // match nothing.
    ASSERT_FALSE(text.Overflows());

    std::set<Level> levels;
    ExpectEachLetterWhereItStood(text, levels);
    // The set yields its levels in the order of their enumeration values, not in the order they
    // were met.
    EXPECT_THAT(levels, ElementsAre(Level::None, Level::LastChar, Level::LastWord, Level::LastLine,
                                    Level::LastParagraph, Level::LastColumn));
}

TEST_F(BreakingApart, ArtisticTextAndAlignedPiecesKeptInPlaceStayWhereTheyStood)
{
    std::set<Level> levels;
    // The return breaks a line inside one paragraph of artistic text, so lines come off but no
    // paragraph does.
    ExpectEachLetterWhereItStood(ArtisticText(u"one summer\ra heron"), levels);
    EXPECT_THAT(levels, ElementsAre(Level::None, Level::LastChar, Level::LastWord, Level::LastLine));

    for (const TXT_Justify justify : {TXT_Justify::Right, TXT_Justify::Centre}) {
        TextImp& text = ParagraphText({u"one summer heron"});
        text._Paragraph(0).GetAttributes().SetJustify(justify);
        // A centred or right-aligned line starts where its length puts it, so it would move when
        // its end is taken off; the pieces are asked to stay in place. The levels are collected
        // here but not checked again.
        ExpectEachLetterWhereItStood(text, levels, /*keepInPlace=*/1);
    }
}

TEST_F(BreakingApart, NamesThePieceThatTheNextCallCanTake)
{
    const std::u16string longParagraph = Words(30);
    // The largest piece that can come off is named: a paragraph before the words in it, a line
    // before its words. A lone letter has nothing to give, even with a blank after it, and a word
    // with only blanks before it gives up its last letter.
    const struct {
        TextImp& text;
        Level level;
    } cases[] = {
        {ParagraphText({u"ab", u"cd"}), Level::LastParagraph},
        {ParagraphText({longParagraph}, kInch), Level::LastLine},
        {ArtisticText(u"ab cd"), Level::LastWord},
        {ArtisticText(u"abc"), Level::LastChar},
        {ArtisticText(u"  abc"), Level::LastChar},
        {ArtisticText(u"a"), Level::None},
        {ArtisticText(u"a "), Level::None},
        {ParagraphText({u""}), Level::None},
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(text.CanBeBrokenApart(), level) << testing::PrintToString(ParagraphsOf(text));

    TextImp& twoFrames = ParagraphText({u"ab cd"});
    // In one frame the words of "ab cd" can be split; a second frame alone is enough to rule out
    // every level.
    AppendFrame(twoFrames, RectangleFrame(kInch, kInch, 2));
    EXPECT_EQ(twoFrames.CanBeBrokenApart(), Level::None);
}

TEST_F(BreakingApart, ABulletComesOffOnlyWhenTwoCharactersStandAfterIt)
{
    // One letter after the bullet gives None rather than a smaller level, so such an item cannot
    // be broken at all.
    for (const auto& [chars, level] : {std::pair{u"", Level::None}, {u"a", Level::None}, {u"ab", Level::Bullet}}) {
        TextImp& text = ParagraphText({chars});
        MakeListItem(text._Paragraph(0));
        EXPECT_EQ(text.CanBeBrokenApart(), level) << testing::PrintToString(chars);
    }
}

class Pieces : public BreakingApart
{
protected:
    /// The source's paragraphs, then the piece's.
    std::pair<std::vector<std::u16string>, std::vector<std::u16string>> Break(TextImp& text, Level level,
                                                                              int keepInPlace = 0)
    {
        std::unique_ptr<Text> piece;
        POINT offset{};
        // The shift may be null, but the offset is required, even where the caller has no use for
        // it.
        EXPECT_TRUE(text.BreakApart(level, &piece, &offset, nullptr, keepInPlace));
        // The failure is already recorded, so an empty second half is returned instead of reading
        // a null piece.
        if (!piece)
            return {ParagraphsOf(text), {}};
        return {ParagraphsOf(text), ParagraphsOf(Keep(piece.release()))};
    }
    using Result = std::pair<std::vector<std::u16string>, std::vector<std::u16string>>;
};

TEST_F(Pieces, EachLevelTakesItsPieceFromTheEnd)
{
    EXPECT_EQ(Break(ParagraphText({u"ab", u"cd"}), Level::LastParagraph), (Result{{u"ab"}, {u"cd"}}));
    // The blank before the word stays with the source, so the two halves still add up to the whole
    // text.
    EXPECT_EQ(Break(ArtisticText(u"ab cd"), Level::LastWord), (Result{{u"ab "}, {u"cd"}}));
    EXPECT_EQ(Break(ParagraphText({u"ab cd"}), Level::LastWord), (Result{{u"ab "}, {u"cd"}}));
    EXPECT_EQ(Break(ArtisticText(u"abc"), Level::LastChar), (Result{{u"ab"}, {u"c"}}));
    // Only blanks stand before the word, which is not split off whole.
    EXPECT_EQ(Break(ArtisticText(u"  abc"), Level::LastChar), (Result{{u"  ab"}, {u"c"}}));
}

TEST_F(Pieces, TheLastLineTakesAllThatFollowsItsStart)
{
    TextImp& text = ParagraphText({Words(12)}, kInch);
    Formatted(text);
    const std::vector<std::u16string> lines = LinesOf(text);
    // With more than two lines, the source must keep its earlier line breaks and lose only the
    // last line.
    ASSERT_GT(lines.size(), 2u);
    const Result result = Break(text, Level::LastLine);
    EXPECT_THAT(result.second, ElementsAre(lines.back()));
    // Joined again, the halves give the original words, so the blank at the line's end is neither
    // dropped nor doubled.
    EXPECT_EQ(result.first[0] + result.second[0], Words(12));
}

TEST_F(Pieces, ALineOfArtisticTextLosesOnlyTheLineBreakThatStartedIt)
{
    // The return is in neither half: left in the source, it would start an empty line after "ab".
    EXPECT_EQ(Break(ArtisticText(u"ab\rcd"), Level::LastLine), (Result{{u"ab"}, {u"cd"}}));

    // Artistic text that wraps breaks lines between words, and the next line starts with a letter.
    TextImp& wrapping = MakeText({u"alpha beta gamma"}, RectangleFrame(kInch, 3 * kInch), {.artistic = true,
                                                                                            .wraps = true});
    Formatted(wrapping);
    const std::vector<std::u16string> lines = LinesOf(wrapping);
    ASSERT_GT(lines.size(), 1u);
    const Result result = Break(wrapping, Level::LastLine);
    EXPECT_THAT(result.second, ElementsAre(lines.back()));
    // A line made by wrapping has no break character to drop, so here every character survives in
    // one half or the other.
    EXPECT_EQ(result.first[0] + result.second[0], u"alpha beta gamma");
}

TEST_F(Pieces, TheBulletLeavesWithASpaceAndTheTextStays)
{
    TextImp& text = ParagraphText({u"ab"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    MakeListItem(paragraph);
    // The bullet is the first character of a list item; it is read now because the break removes
    // it from the source.
    const std::u16string bullet = CharsOf(paragraph).substr(0, 1);

    const Result result = Break(text, Level::Bullet);
    EXPECT_THAT(result.first, ElementsAre(u"ab"));
    EXPECT_THAT(result.second, ElementsAre(bullet + u" "));
    EXPECT_FALSE(text._Paragraph(0).HasBullet());
}

TEST_F(Pieces, ARequestForAnotherPieceIsRefusedAndLeavesTheTextAlone)
{
    TextImp& text = ParagraphText({u"ab", u"cd"});
    // A piece that is already held shows whether a refused call replaces or frees what the caller
    // passed in.
    auto sentinel = std::unique_ptr<Text>(CreateTEXT(m_info, nullptr, false));
    Text* const held = sentinel.get();
    // Seven is a value no reset would give, so an untouched output can be told from one set to
    // zero.
    POINT offset{7, 7}, shift{7, 7};
    // Two paragraphs can give up only the last paragraph, so smaller and larger levels are refused
    // alike.
    for (const Level level : {Level::LastWord, Level::LastColumn, Level::None}) {
        EXPECT_FALSE(text.BreakApart(level, &sentinel, &offset, &shift, 0));
        EXPECT_EQ(sentinel.get(), held);
    }
    EXPECT_EQ(offset.x, 7);
    EXPECT_EQ(shift.x, 0) << "the shift is reset whatever happens";
    // The level is now the right one, so the missing offset, and then the missing piece, is the
    // sole ground for refusal.
    EXPECT_FALSE(text.BreakApart(Level::LastParagraph, &sentinel, nullptr, nullptr, 0));
    EXPECT_FALSE(text.BreakApart(Level::LastParagraph, nullptr, &offset, nullptr, 0));
    EXPECT_EQ(sentinel.get(), held);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cd"));
}

TEST_F(Pieces, ALineIsTakenFromAListItemThatAsksForItsBullet)
{
    TextImp& text = ParagraphText({Words(12)}, kInch);
    MakeListItem(text._Paragraph(0));
    ASSERT_EQ(text.CanBeBrokenApart(), Level::Bullet);
    // The level asked for need not be the one that was named: a line comes off although the text
    // answers Bullet, and the bullet stays.
    const Result result = Break(text, Level::LastLine);
    ASSERT_EQ(result.second.size(), 1u);
    EXPECT_TRUE(text._Paragraph(0).HasBullet());
    // The source still begins with its bullet, which is cut off before the halves are compared
    // with the words.
    EXPECT_EQ(result.first[0].substr(1) + result.second[0], Words(12));

    TextImp& oneLine = ParagraphText({u"ab"});
    MakeListItem(oneLine._Paragraph(0));
    std::unique_ptr<Text> piece;
    POINT offset{};
    // The only line of an item cannot be taken, and the piece stays null.
    EXPECT_FALSE(oneLine.BreakApart(Level::LastLine, &piece, &offset, nullptr, 0));
    EXPECT_EQ(piece, nullptr);
}

TEST_F(Pieces, ALineTakenFromAListItemStandsWhereItStood)
{
    // The item's later lines stand further in than a line of its own would.
    TextImp& text = ParagraphText({Words(12)}, kInch);
    MakeListItem(text._Paragraph(0));
    // PlacedChars also formats the text, so its lines are current when the break is asked for.
    const std::vector<PlacedChar> before = PlacedChars({&text, {}});

    std::unique_ptr<Text> piece;
    POINT offset{};
    ASSERT_TRUE(text.BreakApart(Level::LastLine, &piece, &offset, nullptr, 0));
    ExpectPieceWhereItsLettersStood(before, {&Keep(piece.release()), offset});
}

TEST_F(Pieces, AColumnThatStartsInsideAListItemKeepsItsLinesWhereTheyStoodWithoutABullet)
{
    // A bullet that hangs and one that does not place the item's later lines differently, so both
    // layouts are tried.
    for (const bool hanging : {true, false}) {
        TextImp& text = MakeText({Words(40)}, ColumnsFrame(2, 2 * kInch, kInch / 4, kInch));
        text._Paragraph(0).GetAttributes().SetBulletHanging(0, hanging);
        MakeListItem(text._Paragraph(0));
        const std::vector<PlacedChar> before = PlacedChars({&text, {}});
        // The first paragraph is the only one, so a line in the second column proves that the
        // column starts inside the item.
        ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 1);

        std::unique_ptr<Text> piece;
        POINT offset{};
        ASSERT_TRUE(text.BreakApart(Level::LastColumn, &piece, &offset, nullptr, 0));
        TextImp& column = Keep(piece.release());
        // The piece continues an item that began in the source, so it must not show a bullet of
        // its own.
        EXPECT_FALSE(column._Paragraph(0).HasBullet()) << hanging;
        ExpectPieceWhereItsLettersStood(before, {&column, offset});
    }
}

TEST_F(Pieces, TheWordThatACutColumnLeavesAtTheEndOfItsParagraphIsCorrected)
{
    // The capitals rule comes with the shipped word lists, loaded afresh here and let go of for later tests.
    ForgetWordLists();
    const HostControl::TemporaryProfile profile;
    ASSERT_TRUE(HostControl::InstallShippedFiles());
    // Declared after the profile and so destroyed before it: the word lists are let go of while
    // the profile they were loaded under still exists.
    const BvnPlatform::ScopeExit forget([] { ForgetWordLists(); });
    const auto frame = [] { return ColumnsFrame(2, 2 * kInch, kInch / 4, kInch); };
    // Gives the last character of the first column's last line, or -1 if it has no lines. The
    // index counts within a paragraph, so this holds for a text of one paragraph.
    const auto lastOfFirstColumn = [](const TextImp& text) {
        int32_t last = -1;
        for (int32_t i = 0; i < text.NumLines() && text._Line(i).columnIndex == 0; ++i)
            last = text._Line(i).lastChar;
        return last;
    };

    // Two capitals begin the word that ends the first column.
    std::u16string words = Words(40);
    // This first layout, with the words unchanged, finds which word ends the first column.
    const int32_t end = lastOfFirstColumn(Formatted(MakeText({words}, frame())));
    // The line may end in a blank, so the search goes back to the word's last letter.
    const size_t wordEnd = words.find_last_not_of(u' ', end);
    // If no blank is found, the search gives npos, and adding one wraps it to 0, the start of the
    // text.
    const size_t wordStart = words.find_last_of(u' ', wordEnd) + 1;
    // A difference of 2 means three letters or more, so a small letter is left after the two
    // capitals.
    ASSERT_GE(wordEnd - wordStart, 2u);
    std::u16string corrected = words.substr(wordStart, wordEnd + 1 - wordStart);
    // A word such as "heron" is put into the text as "HEron" and is expected back as "Heron".
    corrected[0] = static_cast<char16_t>(std::toupper(corrected[0]));
    words[wordStart] = corrected[0];
    words[wordStart + 1] = static_cast<char16_t>(std::toupper(words[wordStart + 1]));
    TextImp& text = Formatted(MakeText({words}, frame()));
    // Capitals can be wider than small letters; if the column now ended elsewhere, another word
    // would be the one left at the end.
    ASSERT_EQ(lastOfFirstColumn(text), end);

    std::unique_ptr<Text> piece;
    POINT offset{};
    ASSERT_TRUE(text.BreakApart(Level::LastColumn, &piece, &offset, nullptr, 0));
    const std::u16string left = TextOf(text);
    EXPECT_EQ(left.substr(wordStart, corrected.size()), corrected);
}

TEST_F(Pieces, AColumnThatStartsInsideAParagraphTakesTheRestOfIt)
{
    TextImp& text = MakeText({Words(40)}, ColumnsFrame(2, 2 * kInch, kInch / 4, kInch));
    Formatted(text);
    ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 1);
    const std::vector<std::u16string> lines = LinesOf(text);

    std::unique_ptr<Text> piece;
    POINT offset{};
    ASSERT_TRUE(text.BreakApart(Level::LastColumn, &piece, &offset, nullptr, 0));
    TextImp& column = Formatted(Keep(piece.release()));
    EXPECT_EQ(TextOf(text) + TextOf(column), Words(40));
    // The second column began after the first one's width and the gap, 2 and a quarter inches to
    // the right, which is where the piece must go.
    EXPECT_EQ(offset.x, 2 * kInch + kInch / 4);
    // Both halves end with one column each; had the source kept two, its text could flow into the
    // empty one.
    EXPECT_EQ(text._Frame(0).GetNumberOfColumns(), 1);
    EXPECT_EQ(column._Frame(0).GetNumberOfColumns(), 1);
    EXPECT_EQ(column._Frame(0).GetColumnWidth(0), 2 * kInch);
    // The columns keep their width, so laid out separately the halves must have as many lines as
    // the whole text had.
    EXPECT_EQ(LinesOf(Formatted(text)).size() + LinesOf(column).size(), lines.size());
}

TEST_F(BreakingApart, AColumnThatHoldsAllTheTextIsTakenWhereItStood)
{
    // The text does not reach the second column, so the first is the last that holds lines.
    TextImp& text = MakeText({Words(6), Words(3)}, ColumnsFrame(2, 2 * kInch, kInch / 4, 3 * kInch));
    std::set<Level> levels;
    ExpectEachLetterWhereItStood(text, levels);
    // The letters would match whichever levels were used, so this confirms that a column was in
    // fact taken.
    EXPECT_TRUE(levels.contains(Level::LastColumn));
}

TEST_F(Pieces, AColumnThatStartsAParagraphTakesItWhole)
{
    // Paragraphs of one line each: the second column starts with a paragraph.
    FRAMEDATA frame = ColumnsFrame(2, 2 * kInch, kInch / 4, kInch / 2);
    TextImp& text = MakeText({u"ab", u"cd", u"ef", u"gh"}, frame);
    Formatted(text);
    ASSERT_FALSE(text.Overflows());
    // Walks to the first line of the second column; the bound ends the walk if there is none,
    // which the assertion below then reports.
    int32_t firstOfSecond = 0;
    while (firstOfSecond < text.NumLines() && text._Line(firstOfSecond).columnIndex == 0)
        ++firstOfSecond;
    ASSERT_LT(firstOfSecond, text.NumLines());
    const int32_t split = text._Line(firstOfSecond).paragraphIndex;
    // With four paragraphs the split must be 1 or 2, so the source keeps at least one and the
    // piece takes at least two.
    ASSERT_GT(split, 0);
    ASSERT_LT(split, text.NumParagraphs() - 1);
    const std::vector<std::u16string> paragraphs = ParagraphsOf(text);

    const Result result = Break(text, Level::LastColumn);
    EXPECT_EQ(result.first, std::vector(paragraphs.begin(), paragraphs.begin() + split)) << "no empty one is left";
    EXPECT_EQ(result.second, std::vector(paragraphs.begin() + split, paragraphs.end()));
}

TEST_F(BreakingApart, AParagraphThatOverflowedLeavesWhatShowsWhereItStood)
{
    for (const TXT_VJustify align :
         {TXT_VJustify::Top, TXT_VJustify::Centre, TXT_VJustify::Bottom, TXT_VJustify::Full}) {
        FRAMEDATA frame = RectangleFrame(2 * kInch, kInch / 2);
        frame.SetVJustify(align);
        TextImp& text = MakeText({Words(40), Words(5)}, frame);
        // Only what fits the half-inch frame is listed, so the letters of the second paragraph are
        // not among these.
        const std::vector<PlacedChar> shown = PlacedChars({&text, {}});
        // A negative line index means that the character has no line in the current layout.
        ASSERT_LT(text.CurrentLine(CharIndex(1, 0), LineScope::Valid), 0) << "the last paragraph does not show";

        std::unique_ptr<Text> piece;
        POINT offset{}, shift{};
        ASSERT_TRUE(text.BreakApart(Level::LastParagraph, &piece, &offset, &shift, 1));
        // The source may be aligned anew once the hidden paragraph is gone, so its letters are
        // compared after adding the shift.
        const std::vector<PlacedChar> left = PlacedChars({&text, shift});
        // The sizes must agree first, because the loop reads both lists by the same index.
        ASSERT_EQ(left.size(), shown.size()) << int(align);
        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_EQ(std::pair(left[i].at.x, left[i].at.y), std::pair(shown[i].at.x, shown[i].at.y)) << int(align);
    }
}

TEST_F(BreakingApart, PiecesOfFramesAlignedAnyWayStayWhereTheyStood)
{
    // A centred piece is centred anew in its frame unless it is kept in place, and is moved back where it stood.
    for (const TXT_VJustify align :
         {TXT_VJustify::Top, TXT_VJustify::Centre, TXT_VJustify::Bottom, TXT_VJustify::Full}) {
        for (const int keepInPlace : {0, 1}) {
            FRAMEDATA frame = RectangleFrame(2 * kInch, 3 * kInch);
            frame.SetVJustify(align);
            TextImp& text = MakeText({Words(12), Words(5)}, frame);
            std::set<Level> levels;
            // Packs both settings into one number: alignment value 2 with pieces kept in place
            // reads as 21.
            SCOPED_TRACE(int(align) * 10 + keepInPlace);
            ExpectEachLetterWhereItStood(text, levels, keepInPlace);
        }
    }
}

TEST_F(BreakingApart, IndentedParagraphsAndDropCapsComeApartWhereTheyStood)
{
    TextImp& indented = ParagraphText({Words(14)}, 2 * kInch);
    // The first line, the later lines and both margins each get a value, so a piece that lost one
    // of them would start or wrap elsewhere.
    TXT_Attributes& attributes = indented._Paragraph(0).GetAttributes();
    attributes.SetFirstLineIndent(kInch / 4);
    attributes.SetLeftMargin(kInch / 8);
    attributes.SetRestOfLinesIndent(kInch / 8);
    attributes.SetRightMargin(kInch / 8);
    std::set<Level> levels;
    ExpectEachLetterWhereItStood(indented, levels);

    // The lines beside the drop cap keep its room when they are taken, and the others do not.
    TextImp& capped = ParagraphText({Words(14)}, 2 * kInch);
    TurnDropCapOn(capped._Paragraph(0));
    ExpectEachLetterWhereItStood(capped, levels);
}

TEST_F(BreakingApart, AHangingBulletComesOffAndItsItemStaysWhereItStood)
{
    std::set<Level> levels;
    for (const std::u16string& words : {Words(3), Words(14)}) {
        TextImp& text = ParagraphText({words}, 2 * kInch);
        text._Paragraph(0).GetAttributes().SetBulletHanging(0, true);
        MakeListItem(text._Paragraph(0));
        ExpectEachLetterWhereItStood(text, levels);
    }
    // The levels gather over both lengths, and this proves that the bullet was really taken off on
    // the way.
    EXPECT_TRUE(levels.contains(Level::Bullet));
}

TEST_F(Pieces, SplittingAtTheLastWordTellsWhereItStood)
{
    TextImp& text = Formatted(ArtisticText(u"ab cd"));
    PARAGRAPH& paragraph = text._Paragraph(0);
    // Index 3 is the c of "ab cd", the first letter of the word that will be split off.
    const POINT expected = text._Formatter().GetCharPosition(paragraph, text._Line(0), 3);
    DuplicationContext context(text, &text);
    // The split does not create the second half. It gets a full copy of the paragraph and cuts
    // both: the original keeps "ab " and the copy keeps "cd".
    std::unique_ptr<PARAGRAPH> copy(context.FindOrDuplicateMappedInstance(&paragraph));

    POINT position{-1, -1};
    ASSERT_TRUE(paragraph.SplitAtLastWord(*copy, &position));
    EXPECT_EQ(position.x, expected.x);
    // The word stands after "ab ", so zero would be wrong even if the expected value were zero
    // too.
    EXPECT_GT(position.x, 0);
    EXPECT_EQ(CharsOf(paragraph), u"ab ");
    EXPECT_EQ(CharsOf(*copy), u"cd");

    PARAGRAPH& empty = ParagraphText({u""})._Paragraph(0);
    // An empty paragraph has no word to give. The call is refused, and the copy keeps the "cd" it
    // already holds.
    EXPECT_FALSE(empty.SplitAtLastWord(*copy, nullptr));
    EXPECT_EQ(CharsOf(*copy), u"cd");
}

} // namespace
