/*
 * Checks what a newly inserted character receives: its style, kerning, language, direction and
 * font. Type adds a character and Insert places one at an index with explicit options; both draw
 * on the neighbours already in the paragraph and on the paragraph attributes in m_attrs. Tests
 * therefore prepare neighbours or fonts first, insert, and then read the stored values back.
 * Optional results, such as the font that was given up, come out through pointers in the options.
 */
#include "support/BareParagraphTest.h"

#include "attributes/FontTests.h"
#include "core/SharedData.h"

#include <BvnFOM/Fill.h>
#include <control/Fonts.h>

namespace {

using HostControl::TypeNumOf;
using CharacterInsertionTest = BareParagraphTest;

constexpr char32_t kHiraganaA = U'\u3042';

bool IsInItsFont(const CHARACTER& character)
{
    return TXTUTL_IsCharDefinedInFont(character.GetTypeNum(LookMode::Stored), character.GetGlbChar()) == true;
}

TEST_F(CharacterInsertionTest, TypingInsideAWordContinuesItsStyleAndKerning)
{
    CHARACTER& before = Type(U'c');
    CHARACTER& after = Type(U't');
    GiveOwnEntry(before).SetWeight(kEnglish, kWeightBold);
    before.SetKerning(6);
    before.SetSpellState(SpellState::Accepted);
    after.SetSpellState(SpellState::Accepted);
    const int32_t entries = m_chars.GetCharInfoCount();

    // Starts as true so that the later check proves that the insertion wrote false into it.
    bool changed = true;
    const CHARACTER& typed =
        Insert(1, {.code = CGlbChar(U'a'), .language = kEnglish, .kerning = 9, .changed = &changed});

    EXPECT_TRUE(typed.HasSameStyle(before));
    // The neighbour's 6 wins over the 9 that was passed in.
    EXPECT_EQ(typed.GetKerning(), 6);
    EXPECT_FALSE(changed);
    EXPECT_EQ(m_chars.GetCharInfoCount(), entries);
    EXPECT_EQ(typed.GetSpellState(), SpellState::Unchecked);
    // The letter after the insertion now belongs to a different word, so its accepted spelling
    // must lapse as well.
    EXPECT_EQ(after.GetSpellState(), SpellState::Unchecked);
    // An empty code is inserted as a space. With preferPrevious off, the style comes from the
    // character that stood at index 1, here the a typed before.
    EXPECT_TRUE(Insert(1, {.code = {}, .language = kEnglish, .preferPrevious = false}).HasSameStyle(typed));
    EXPECT_EQ(CharsOf(m_paragraph), u"c at");
}

TEST_F(CharacterInsertionTest, SomeKindsLendNoStyle)
{
    const CHARACTER& plain = Type(U'a');
    for (const CharKind kind :
         {CharKind::Symbol, CharKind::FieldMarker, CharKind::EmbeddedGraphic, CharKind::DropCap}) {
        GiveOwnEntry(Type(U'x', kEnglish, kind));
        // From the second round on, the nearest character that may lend its style is the b of the
        // round before, which has the plain style itself.
        EXPECT_TRUE(Type(U'b').HasSameStyle(plain)) << static_cast<int>(kind);
    }
}

TEST_F(CharacterInsertionTest, TheStyleComesFromTheNearestCharacterOfTheSameCodePage)
{
    CHARACTER& latin = Type(U'a');
    GiveOwnEntry(latin);
    GiveOwnEntry(Type(U'b'), CGlbLang("RUS"));

    EXPECT_TRUE(Type(U'c').HasSameStyle(latin));
}

TEST_F(CharacterInsertionTest, RefusesAPlaceOutsideTheParagraph)
{
    // In an empty paragraph 0 is the only valid place, so both neighbours of it are tried.
    for (const int32_t index : {-1, 1})
        EXPECT_FALSE(m_chars.InsertChar(index, m_attrs, {.code = SPACE}));
    EXPECT_TRUE(m_chars.IsEmpty());
}

TEST_F(CharacterInsertionTest, AsciiTypedInOtherScriptsBecomesEnglishWhereItIsNotTheirOwn)
{
    const struct
    {
        char32_t code;
        CGlbLang typedIn;
        bool languageSwitch;
        CGlbLang expected;
    } cases[] = {
        {U'A', kJapanese, true, kEnglish}, {U'1', kJapanese, true, kEnglish},   {U',', kJapanese, true, kJapanese},
        {U'A', kArabic, true, kEnglish},   {U'A', kJapanese, false, kJapanese}, {U'1', kArabic, true, kArabic},
    };
    // Letters and digits leave Japanese for English, while the comma stays. Arabic gives up the
    // letter but keeps the digit, and with languageSwitch off nothing moves. Direction and font
    // have to suit the resulting language, not the one typed in.
    for (const auto& [code, typedIn, languageSwitch, expected] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(code) << " in " << typedIn.GetLanguageTag());
        const CHARACTER& typed =
            Insert(0, {.code = CGlbChar(code), .language = typedIn, .languageSwitch = languageSwitch});
        EXPECT_EQ(typed.GetGlbLang(), expected);
        EXPECT_EQ(typed.IsRTL(), expected.IsRTL());
        EXPECT_TRUE(IsInItsFont(typed));
        // Empties the paragraph, so that no case takes its style from the one before.
        m_chars.RemoveAndFree(0);
    }
}

TEST_F(CharacterInsertionTest, ACharacterThatTheFontLacksGetsOneThatHasIt)
{
    const int latinOnly = TypeNumOf(u"EB Garamond");
    m_attrs.SetTypeNum(kEnglish, latinOnly);
    // The Far East font is set to the same Latin one, so changing the language alone would not
    // find the character.
    m_attrs.SetTypeNum(kJapanese, latinOnly);

    std::optional<int> replaced;
    const CHARACTER& typed =
        Insert(0, {.code = CGlbChar(kHiraganaA), .language = kEnglish, .replacedFont = &replaced});

    EXPECT_TRUE(IsInItsFont(typed));
    EXPECT_TRUE(typed.GetGlbLang().IsFarEast());
    EXPECT_EQ(replaced, latinOnly);

    // The insertion also has to turn on right-to-left support for the whole array, since nothing
    // here did so beforehand.
    EXPECT_TRUE(Type(U'\u0628').IsRTL());
    EXPECT_TRUE(m_chars.IsRTLEnabled());
    EXPECT_TRUE(IsInItsFont(m_chars.GetAt(1)));
}

TEST_F(CharacterInsertionTest, TheFallbackHoldsWhenItIsTheDefaultFont)
{
    m_attrs.SetTypeNum(kEnglish, TypeNumOf(u"Noto Sans Arabic", ARABIC_CHARSET));
    EXPECT_TRUE(IsInItsFont(Type(U'q')));
}

TEST_F(CharacterInsertionTest, NoFallbackIsSoughtWhenAllCategoriesShareOneFont)
{
    m_paragraph.GetSharedData().sameLanguageCategories = true;
    std::optional<int> replaced;
    Insert(0, {.code = CGlbChar(kHiraganaA), .language = kEnglish, .replacedFont = &replaced});
    // The character is the same one that makes the insertion replace a font elsewhere in these
    // tests; with shared categories the result stays empty.
    EXPECT_FALSE(replaced);
}

TEST_F(CharacterInsertionTest, AnotherAlphabetOfTheFamilyGetsThatFace)
{
    m_attrs.SetTypeNum(kEnglish, TypeNumOf(u"Liberation Serif"));
    const CHARACTER& typed = Type(U'\u0416', CGlbLang("RUS"));
    // One family has a separate font number for each character set, so the number changes while
    // the family stays.
    EXPECT_EQ(typed.GetTypeNum(LookMode::Stored), TypeNumOf(u"Liberation Serif", RUSSIAN_CHARSET));
}

TEST_F(CharacterInsertionTest, AnAnsiOnlyFontGetsTheBytesOfTheKeyboardsCodePage)
{
    m_attrs.SetTypeNum(kEnglish, TypeNumOf(u"Noto Sans Devanagari"));
    const auto typed = [this](char32_t code) {
        return Insert(0, {.code = CGlbChar(code), .language = kEnglish, .conversionLanguage = CGlbLang("RUS")})
            .GetGlbChar();
    };
    // U+0427 is byte 0xD7 in the Cyrillic code page 1251, and that byte is stored as U+00D7. The
    // page comes from conversionLanguage, since the text language is English.
    EXPECT_EQ(typed(U'\u0427'), CGlbChar(U'\u00D7'));
    EXPECT_EQ(typed(kHiraganaA), CGlbChar(kHiraganaA)) << "what the code page lacks stays what it is";
}

TEST_F(CharacterInsertionTest, TheFirstCharacterAfterABulletTakesItsBackground)
{
    const auto fill = std::make_shared<WFillHandle>();
    fill->SetUniformColorspec({});
    GiveOwnEntry(Type(U'\u2022', kEnglish, CharKind::Bullet)).SetCharBackFill(fill, nullptr);

    const WFillHandle* taken = Type(U'a').GetBackFill(LookMode::Stored);

    ASSERT_NE(taken, nullptr);
    // Compares contents, because the character need not hold the same fill object as the bullet.
    EXPECT_TRUE(taken->SameContentsAs(*fill));
}

} // namespace
