#include "support/TextTest.h"

namespace {

using QmkTxt::CharRange;
using QmkTxt::TokenPos;

struct Piece
{
    CharRange range;
    int32_t token;

    friend bool operator==(const Piece&, const Piece&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Piece& piece)
    {
        return out << "{(" << piece.range.start.paragraph << ", " << piece.range.start.character << ")-("
                   << piece.range.end.paragraph << ", " << piece.range.end.character << "), " << piece.token << "}";
    }
};

constexpr CharRange kNothing;

class Tokenizing : public TextTest
{
protected:
    std::vector<Piece> Tokenize(Paragraphs paragraphs, std::vector<std::u16string> tokens,
                                std::optional<CharRange> range = std::nullopt)
    {
        const QmkTxt::Text& text = ParagraphText(paragraphs);
        const int32_t last = text.NumParagraphs() - 1;
        std::vector<TokenPos> out{TokenPos({0, 0, 0, 0}, 7)};
        text.Tokenize(range.value_or(CharRange(0, 0, last, text.NumCharacters(last))), tokens, out);
        std::vector<Piece> pieces;
        for (const TokenPos& position : out)
            pieces.push_back({position.range, position.token});
        return pieces;
    }
};

TEST_F(Tokenizing, ListsTheTextBeforeEachToken)
{
    struct Case
    {
        std::u16string_view text;
        std::vector<std::u16string> tokens;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {u"xabyc", {u"ab", u"c"}, {{{0, 0, 0, 0}, 0}, {{0, 3, 0, 3}, 1}}},
        {u"xaby", {u"ab"}, {{{0, 0, 0, 0}, 0}, {{0, 3, 0, 3}, -1}}},
        {u"abx", {u"ab"}, {{kNothing, 0}, {{0, 2, 0, 2}, -1}}},
        {u"xy", {u"ab"}, {{{0, 0, 0, 1}, -1}}},
        // A token that fails part-way may start again at the character that broke it.
        {u"aab", {u"ab"}, {{{0, 0, 0, 0}, 0}}},
        {u"aaab", {u"aab"}, {{{0, 0, 0, 0}, 0}}},
        {u"x..y..", {u".."}, {{{0, 0, 0, 0}, 0}, {{0, 3, 0, 3}, 0}}},
        // Nothing lies between two tokens that follow each other.
        {u"abab", {u"ab"}, {{kNothing, 0}, {kNothing, 0}}},
        {u"xabcz", {u"ab", u"c"}, {{{0, 0, 0, 0}, 0}, {kNothing, 1}, {{0, 4, 0, 4}, -1}}},
        // Among tokens that end together, the first listed wins; one that ends earlier goes first.
        {u"xabc", {u"abc", u"bc"}, {{{0, 0, 0, 0}, 0}}},
        {u"xabc", {u"bc", u"abc"}, {{{0, 0, 0, 1}, 0}}},
        {u"xab", {u"", u"b"}, {{{0, 0, 0, 1}, 1}}},
        {u"xy", {u""}, {{{0, 0, 0, 1}, -1}}},
    };
    for (const auto& [text, tokens, pieces] : cases)
        EXPECT_EQ(Tokenize({text}, tokens), pieces) << std::string(text.begin(), text.end());
}

TEST_F(Tokenizing, MatchesParagraphBreaksAsCarriageReturns)
{
    EXPECT_EQ(Tokenize({u"ab", u"cd"}, {u"\r"}), (std::vector<Piece>{{{0, 0, 0, 1}, 0}, {{1, 0, 1, 1}, -1}}));
    EXPECT_EQ(Tokenize({u"ab", u"cd"}, {u"b\rc"}), (std::vector<Piece>{{{0, 0, 0, 0}, 0}, {{1, 1, 1, 1}, -1}}));
    // The break after the range's last character is not part of it.
    EXPECT_EQ(Tokenize({u"ab", u"cd"}, {u"\r"}, CharRange(0, 0, 0, 1)), (std::vector<Piece>{{{0, 0, 0, 1}, -1}}));
    // An empty paragraph holds its break alone, and no text before it.
    EXPECT_EQ(Tokenize({u"ab", u"", u"cd"}, {u"\r"}),
              (std::vector<Piece>{{{0, 0, 0, 1}, 0}, {kNothing, 0}, {{2, 0, 2, 1}, -1}}));
    // A break right after a token that ended the paragraph leaves nothing between them.
    EXPECT_EQ(Tokenize({u"ab", u"cd"}, {u"b", u"\r"}),
              (std::vector<Piece>{{{0, 0, 0, 0}, 0}, {kNothing, 1}, {{1, 0, 1, 1}, -1}}));
}

TEST_F(Tokenizing, PassesOverGlyphsThatAreNoCharacters)
{
    TextImp& text = ParagraphText({u"caxb"});
    text._Paragraph(0).GetCharacter(2).SetGlbChar(CGlbChar::FromGlyphIndex(u'x'));
    std::vector<TokenPos> out;
    text.Tokenize(CharRange(0, 0, 0, 3), {u"ab", u"x"}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].range, CharRange(0, 0, 0, 0)) << "the glyph lies inside the token";
    EXPECT_EQ(out[0].token, 0);
}

TEST_F(Tokenizing, WalksOnlyTheValidatedRange)
{
    EXPECT_EQ(Tokenize({u"abcabc"}, {u"c"}, CharRange(0, 1, 0, 4)),
              (std::vector<Piece>{{{0, 1, 0, 1}, 0}, {{0, 3, 0, 4}, -1}}));
    EXPECT_EQ(Tokenize({u"abc"}, {u"c"}, CharRange(0, 2, 0, 1)), (std::vector<Piece>{{{0, 1, 0, 1}, 0}}))
        << "put in order";
    EXPECT_EQ(Tokenize({u"abc"}, {u"c"}, CharRange()), (std::vector<Piece>{{{0, 0, 0, 1}, 0}})) << "the whole text";
}

} // namespace
