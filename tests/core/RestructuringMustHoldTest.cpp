/*
 * Runs the operations that rebuild a text and checks that its characters, their looks and their
 * drawn positions come through. Each test builds its texts with the fixture, notes what it will
 * compare, runs the operation and reads the result back as strings, looks or placed glyphs. The
 * tests for inserting share a source of two list items and need an open edit with local undo
 * turned on before the insertion, because they also take it back.
 */
#include <gmock/gmock.h>

#include <QmkTxt/UndoAPI.h>
#include <control/Fonts.h>

#include <set>

#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

// Joining, converting, breaking apart, splitting and inserting texts as a host does them: every call and every
// reading goes through the text's own interface.

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using Mode = Text::ECombineTextFlags;
using Level = TXT_BreakApartLevel;

// The multiplication comes first because 48 / 72 would be zero in whole numbers; the result is
// rounded down to 169333.
constexpr int32_t kLarge = 48 * 254000 / 72;
const CGlbLang kEnglish("ENU");

/// Every character of each paragraph as the host reads it, bullets and line breaks included.
std::vector<std::u16string> Content(const Text& text)
{
    std::vector<std::u16string> paragraphs;
    for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
        std::u16string& chars = paragraphs.emplace_back();
        for (int32_t i = 0; i < text.NumCharacters(p); ++i)
            chars += text.Character({p, i}).GetGlbChar().Code();
    }
    return paragraphs;
}

// Paragraph boundaries leave no trace in this string, so two texts compare equal however their
// characters are divided into paragraphs.
std::u16string Joined(const Text& text)
{
    std::u16string all;
    for (const std::u16string& paragraph : Content(text))
        all += paragraph;
    return all;
}

/// The typeface and size that a character is drawn in.
struct Look
{
    int typeNum = 0;
    int32_t size = 0;
    friend bool operator==(const Look&, const Look&) = default;
};

Look LookAt(const Text& text, CharIndex index)
{
    const ICharacter& character = text.Character(index);
    return {character.GetTypeNum(LookMode::Shown), character.GetTypeSize(LookMode::Shown)};
}

// Each value is set together with its use flag. The range from at to at covers one character, and
// the size is set for the Latin style, so this suits Latin letters. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void Restyle(Text& text, CharIndex at, Look look)
{
    TXT_Attributes record;
    record.SetTypeNum(kEnglish, look.typeNum);
    record.SetUseTypeNum(kEnglish, true);
    record.SetTypeSize(CharacterStyle::Latin, look.size);
    record.SetUseTypeSize(CharacterStyle::Latin, true);
    ASSERT_TRUE(text.SetTextAttributes(record, CharRange(at, at)));
    ASSERT_EQ(LookAt(text, at), look);
}

class RestructuringAsAHostDoes : public TextTest
{
protected:
    const Look m_garamond{HostControl::TypeNumOf(u"EB Garamond"), kLarge};
    const Look m_mono{HostControl::TypeNumOf(u"Liberation Mono"), kLarge / 2};
};

TEST_F(RestructuringAsAHostDoes, CombiningKeepsEachCharactersLookAndLeavesTheOtherTextAlone)
{
    const struct
    {
        Mode mode;
        std::vector<std::u16string> paragraphs;
        // Where the restyled d of the other text ends up: {2, 1} if "cd" stays a paragraph of its
        // own, {1, 3} if it runs on after "xy".
        CharIndex joinedD;
    } cases[] = {
        {Mode::BreakUnlessOneWord, {u"ab", u"xy", u"cd", u"ef"}, {2, 1}},
        {Mode::Break, {u"ab", u"xy", u"cd", u"ef"}, {2, 1}},
        {Mode::RunOn, {u"ab", u"xycd", u"ef"}, {1, 3}},
        {Mode::BreakUnlessEmpty, {u"ab", u"xy", u"cd", u"ef"}, {2, 1}},
    };
    for (const auto& [mode, paragraphs, joinedD] : cases) {
        Text& text = ParagraphText({u"ab", u"xy"});
        Text& other = ParagraphText({u"cd", u"ef"});
        Restyle(other, {0, 1}, m_garamond);
        Restyle(text, {1, 1}, m_mono);
        // Taken from e, which is never restyled. The last paragraph is "ef" in every mode, so its
        // first character has to show this look after the joining.
        const Look plain = LookAt(other, {1, 0});

        EXPECT_EQ(text.Combine(&other, mode), 1);
        EXPECT_EQ(Content(text), paragraphs) << int(mode);
        EXPECT_EQ(LookAt(text, joinedD), m_garamond) << int(mode);
        EXPECT_EQ(LookAt(text, {1, 1}), m_mono) << int(mode);
        EXPECT_EQ(LookAt(text, {int32_t(paragraphs.size()) - 1, 0}), plain) << int(mode);
        EXPECT_THAT(Content(other), ElementsAre(u"cd", u"ef"));
        EXPECT_EQ(LookAt(other, {0, 1}), m_garamond);
    }
}

TEST_F(RestructuringAsAHostDoes, ConvertingToArtisticTextEndsEveryLineButTheLastWithALineBreakAndIsRefusedWhenLinked)
{
    Text& text = Formatted(ParagraphText({u"one two three four", u"last\tword"}, kInch));
    ASSERT_EQ(text.NumLines(), 3) << "the first paragraph wraps over two lines";
    POINT offset{1, 1};
    EXPECT_EQ(text.ConvertToArtisticText(&offset), 1);
    EXPECT_TRUE(text.IsArtisticText());
    ASSERT_EQ(text.NumParagraphs(), 1);
    std::u16string chars = Joined(text);
    // Three lines need two breaks: one where the first paragraph wrapped and one where it ended.
    EXPECT_EQ(std::ranges::count(chars, u'\r'), 2);
    EXPECT_EQ(std::ranges::count(chars, u'\t'), 0);
    std::erase(chars, u'\r');
    // The space at the wrap is kept beside the break, while the tab goes without a space in its
    // place, which leaves "lastword".
    EXPECT_EQ(chars, u"one two three fourlastword") << "nothing but the tab is lost";

    Text& linked = ParagraphText({u"a", u"b"});
    // A second frame makes this a linked text, which the conversion refuses with 0. The open edit
    // below is refused in the same way, and both texts must be left unchanged.
    AppendFrame(TextImp::From(linked), RectangleFrame(kInch, kInch, 2));
    ASSERT_EQ(linked.NumFrames(), 2);
    EXPECT_EQ(linked.ConvertToArtisticText(nullptr), 0);

    Text& edited = ParagraphText({u"a", u"b"});
    ASSERT_TRUE(edited.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(edited.ConvertToArtisticText(nullptr), 0);

    for (const Text* refused : {&linked, &edited}) {
        EXPECT_FALSE(refused->IsArtisticText());
        EXPECT_THAT(Content(*refused), ElementsAre(u"a", u"b"));
    }
}

/// A glyph that a text draws: where its pen stands in the document, and the box of its outline around that point.
struct PlacedGlyph
{
    POINT at{};
    // Being relative to the pen, the box is much the same wherever the glyph stands. It tells
    // which glyph this is, while at tells where it went.
    RECT box{};
};

/// A text and how far the host has moved it.
struct PlacedText
{
    Text* text = nullptr;
    POINT placement{};
};

POINT Plus(POINT a, POINT b)
{
    return {a.x + b.x, a.y + b.y};
}

// The frame is formatted first so that the outlines belong to the current layout. Records without
// a glyph are skipped. The host's placement is added to the pen position alone, because the box is
// relative to it.
std::vector<PlacedGlyph> GlyphsOf(const PlacedText& placed)
{
    // An ASSERT returns without a value, which is not allowed in a function that returns a vector,
    // so a failure is only noted here.
    EXPECT_TRUE(placed.text->Frame(0).Format());
    std::vector<PlacedGlyph> glyphs;
    for (const CharOutlineInfo& record : placed.text->GetOutlineInfo(true, false, {-1, -1})) {
        if (!record.glyph)
            continue;
        RECT box = record.outline.GetTightBBox();
        box = {box.left - record.position.x, box.top - record.position.y, box.right - record.position.x,
               box.bottom - record.position.y};
        glyphs.push_back({Plus(record.position, placed.placement), box});
    }
    return glyphs;
}

std::multiset<char16_t> LettersOf(const Text& text)
{
    std::multiset<char16_t> letters;
    for (const char16_t code : Joined(text))
        if (code > u' ')
            letters.insert(code);
    return letters;
}

TEST_F(RestructuringAsAHostDoes, BreakingAFilledTwoColumnTextDownLosesNoLetterAndLeavesEachWhereItStood)
{
    Text& text = MakeText({Words(40), Words(25), Words(30)}, ColumnsFrame(2, 2 * kInch, kInch / 4, 3 * kInch));
    std::vector<PlacedGlyph> original = GlyphsOf({&text, {}});
    const std::multiset<char16_t> lettersBefore = LettersOf(text);
    // The glyphs are matched one to one with these further down, which works only if each letter
    // has a glyph of its own at the start.
    ASSERT_EQ(original.size(), lettersBefore.size()) << "every letter shows";
    EXPECT_EQ(text.CanBeBrokenApart(), Level::LastColumn);

    std::vector<Level> levels;
    std::vector<PlacedText> pending{{&text, {}}}, done;
    // The pending texts form a stack. Each one is broken at the level it reports itself, and both
    // halves go back on the stack, until a text reports None and is done.
    while (!pending.empty()) {
        // Copied, because pop_back destroys the element and a reference to it would dangle.
        const PlacedText placed = pending.back();
        pending.pop_back();
        const Level level = placed.text->CanBeBrokenApart();
        levels.push_back(level);
        if (level == Level::None) {
            done.push_back(placed);
            continue;
        }
        std::unique_ptr<Text> piece;
        POINT offset{}, shift{};
        // BreakApart puts the part it breaks off into piece and leaves the rest in the same text.
        // Both may have to move to look unchanged: the piece by offset, the rest by shift, each
        // counted from where the text stood before.
        ASSERT_TRUE(placed.text->BreakApart(level, &piece, &offset, &shift, 0)) << int(level);
        ASSERT_TRUE(piece);
        pending.push_back({&Keep(piece.release()), Plus(placed.placement, offset)});
        pending.push_back({placed.text, Plus(placed.placement, shift)});
    }

    // Each level has to occur at least once. Without this check the test would also pass if the
    // text fell straight into letters and the breaking by column, paragraph, line or word never
    // ran.
    EXPECT_EQ(std::set<Level>(levels.begin(), levels.end()),
              (std::set{Level::None, Level::LastChar, Level::LastWord, Level::LastLine, Level::LastParagraph,
                        Level::LastColumn}));
    std::multiset<char16_t> lettersAfter;
    for (const PlacedText& piece : done) {
        // None is allowed too, since a piece may hold nothing but a space.
        EXPECT_LE(LettersOf(*piece.text).size(), 1u) << "each piece is one letter";
        for (const char16_t letter : LettersOf(*piece.text))
            lettersAfter.insert(letter);
        for (const PlacedGlyph& glyph : GlyphsOf(piece)) {
            // Boxes whose four sides differ by more than 8 units in total belong to different
            // glyphs, and the largest distance keeps them from being chosen. Widening to 64 bits
            // before subtracting also gives both returns the one type that a lambda needs.
            const auto distance = [&](const PlacedGlyph& stood) {
                const auto& [a, b] = std::pair(stood.box, glyph.box);
                if (std::abs(a.left - b.left) + std::abs(a.right - b.right) + std::abs(a.top - b.top) +
                        std::abs(a.bottom - b.bottom) > 8)
                    return INT64_MAX; // another glyph
                return std::abs(int64_t{stood.at.x} - glyph.at.x) + std::abs(int64_t{stood.at.y} - glyph.at.y);
            };
            // The nearest glyph of the same shape is taken as the original. If none has that
            // shape, the distance is the maximum and the limit of a hundredth of an inch fails.
            const auto near = std::ranges::min_element(original, {}, distance);
            ASSERT_NE(near, original.end()) << "a glyph too many";
            EXPECT_LT(distance(*near), kInch / 100) << glyph.at.x << ", " << glyph.at.y;
            // Each original can be matched once only, so two pieces cannot both claim the same
            // letter, and whatever is left at the end has vanished.
            original.erase(near);
        }
    }
    EXPECT_EQ(lettersAfter, lettersBefore);
    EXPECT_TRUE(original.empty()) << original.size() << " glyphs no longer show";
}

TEST_F(RestructuringAsAHostDoes, SplittingInsideAParagraphAfterTheSecondOfThreeFramesKeepsEveryCharacterInOrder)
{
    Text& text = MakeText({Words(20), Words(30), Words(60)}, RectangleFrame(2 * kInch, kInch / 2, 1));
    AppendFrame(TextImp::From(text), RectangleFrame(2 * kInch, kInch / 2, 2));
    AppendFrame(TextImp::From(text), RectangleFrame(3 * kInch, kInch / 2, 3));
    // Formatting the last frame is what carries the text through all three, so that there is a
    // place after the second at which to split.
    ASSERT_TRUE(text.Frame(2).Format());
    const std::vector<std::u16string> before = Content(text);

    // The ID is the number given when the frame was made, so 2 means the second frame, whereas
    // Frame(2) above goes by index and means the third.
    const std::unique_ptr<Text> rest = text.SplitAfterFrame(FrameID{2});
    ASSERT_TRUE(rest);
    EXPECT_EQ(text.NumFrames(), 2);
    EXPECT_EQ(rest->NumFrames(), 1);
    EXPECT_EQ(text.NumParagraphs() + rest->NumParagraphs(), int32_t(before.size()) + 1)
        << "the split paragraph goes on in the new text";
    // Both halves of the split paragraph must hold characters. This shows that the split fell
    // inside the paragraph and not at its edge, where the count of paragraphs alone could still be
    // right.
    EXPECT_GT(text.NumCharacters(text.NumParagraphs() - 1), 0);
    EXPECT_GT(rest->NumCharacters(0), 0);
    std::u16string all;
    for (const std::u16string& paragraph : before)
        all += paragraph;
    EXPECT_EQ(Joined(text) + Joined(*rest), all);
}

class InsertingAtTheCaret : public RestructuringAsAHostDoes
{
protected:
    /// Two list items, "ab" and "cd", whose b and c have typefaces of their own.
    Text& Source()
    {
        TextImp& source = ParagraphText({u"ab", u"cd"});
        MakeListItem(source._Paragraph(0));
        MakeListItem(source._Paragraph(1));
        // The bullet takes index 0 of each item, so b is at {0, 2} and c at {1, 1}.
        Restyle(source, {0, 2}, m_garamond);
        Restyle(source, {1, 1}, m_mono);
        EXPECT_THAT(Content(source), ElementsAre(u"\u2022ab", u"\u2022cd")) << "each item starts with its bullet";
        return source;
    }

    // Local undo is turned on after the edit has begun and before anything is inserted, so that
    // the insertion is recorded. Selecting from the caret to itself sets the caret, and reading it
    // back makes sure that it was not moved elsewhere.
    static void EditAt(Text& text, CharIndex caret)
    {
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        ASSERT_TRUE(text.APIUndo().EnableLocalUndo(true));
        text.Select(nullptr, CharRange(caret, caret));
        int32_t paragraph = -1, character = -1;
        text.GetCaretPosition(&paragraph, &character);
        ASSERT_EQ(CharIndex(paragraph, character), caret);
    }

    /// The characters that are not bullets.
    static std::vector<std::u16string> Letters(const Text& text)
    {
        std::vector<std::u16string> paragraphs;
        for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
            std::u16string& chars = paragraphs.emplace_back();
            for (int32_t i = 0; i < text.NumCharacters(p); ++i) {
                const ICharacter& character = text.Character({p, i});
                if (!character.IsBullet())
                    chars += character.GetGlbChar().Code();
                else
                    EXPECT_EQ(i, 0) << "a bullet can only be the paragraph's own";
            }
        }
        return paragraphs;
    }
};

TEST_F(InsertingAtTheCaret, TheWholeSourceGoesInWithItsTypefacesOneBreakAndNoBulletAndUndoesInOneStep)
{
    Text& source = Source();
    Text& text = ParagraphText({u"xy"});
    EditAt(text, {0, 1});
    // Read before the insertion, to compare x with it afterwards and y once the insertion is
    // undone.
    const Look own = LookAt(text, {0, 0});

    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), true));
    // The first source paragraph joins x and the last one joins y, so two paragraphs bring one
    // break and not two.
    ASSERT_THAT(Letters(text), ElementsAre(u"xab", u"cdy"));
    EXPECT_FALSE(text.Character({0, 0}).IsBullet()) << "the receiving paragraph takes no bullet";
    // The second paragraph may or may not begin with a bullet; c is the index of its first letter
    // in either case.
    const int32_t c = text.Character({1, 0}).IsBullet() ? 1 : 0;
    EXPECT_EQ(LookAt(text, {0, 0}), own);
    EXPECT_EQ(LookAt(text, {0, 2}), m_garamond);
    EXPECT_EQ(LookAt(text, {1, c}), m_mono);
    EXPECT_EQ(LookAt(text, {1, c + 1}), LookAt(source, {1, 2}));

    // Characters, typefaces and the new paragraph make up a single undo entry, so one call has to
    // take all of it back.
    EXPECT_EQ(text.APIUndo().NumLocalUndo(nullptr, 0, 0), 1);
    UndoAPI::UNDOOPERATION operation = UndoAPI::UNDOOPERATION::None;
    EXPECT_GT(text.APIUndo().LocalUndo(operation), 0);
    EXPECT_THAT(Content(text), ElementsAre(u"xy"));
    EXPECT_EQ(LookAt(text, {0, 1}), own);
}

TEST_F(InsertingAtTheCaret, IntoArtisticTextTheSourceGoesInAsOneLineBreakWithoutBullets)
{
    Text& source = Source();
    Text& text = ArtisticText(u"[]");
    EditAt(text, {0, 1});
    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), true));
    // The end of the source's first paragraph becomes a line break at index 3, which puts b at 2
    // and c at 4.
    EXPECT_THAT(Content(text), ElementsAre(u"[ab\rcd]"));
    EXPECT_EQ(LookAt(text, {0, 2}), m_garamond);
    EXPECT_EQ(LookAt(text, {0, 4}), m_mono);

    UndoAPI::UNDOOPERATION operation = UndoAPI::UNDOOPERATION::None;
    EXPECT_GT(text.APIUndo().LocalUndo(operation), 0);
    EXPECT_THAT(Content(text), ElementsAre(u"[]"));
}

} // namespace
