/*
 * Checks two things a single character answers without a paragraph around it: its kerning as a
 * percentage, and whether it is a space at which a line may break.
 */
#include "chars/Character.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterTest, KerningIsTwelveSignedBitsOfTwentieths)
{
    CHARACTER character;
    // Only the low 12 bits count, read as a signed number and multiplied by 5: 0xFFF is -1 and
    // gives -5, 2048 wraps to -2048 and gives -10240, and 0x1001 keeps just its 1.
    for (const auto& [stored, percent] : {std::pair{7, 35}, {0xFFF, -5}, {2047, 10235}, {2048, -10240}, {0x1001, 5}}) {
        character.SetKerning(stored);
        EXPECT_EQ(character.GetKernPercent(), percent) << stored;
    }
}

TEST(CharacterTest, BreakingSpacesDependOnCodeAndKind)
{
    const struct
    {
        CGlbChar code;
        CharKind kind;
        bool breaks;
        bool breaksWithFields;
    } cases[] = {
        {SPACE, CharKind::Plain, true, true},
        {HTABCHAR, CharKind::DropCap, true, true},
        {SPACE, CharKind::FieldMarker, false, true},
        {SPACE, CharKind::FieldMember, false, true},
        {SPACE, CharKind::Bullet, false, false},
        {SPACE, CharKind::Symbol, false, false},
        {SPACE, CharKind::EmbeddedGraphic, false, false},
        {SPACE_NB, CharKind::Plain, false, false},
        {CGlbChar::FromGlyphIndex(3), CharKind::Plain, false, false},
        {CGlbChar(U'\U00010020'), CharKind::Plain, false, false},
    };
    // Field kinds are the only ones for which the two questions differ. U+10020 ends in the same
    // 16 bits as a space, so a shortened comparison would take it for one.
    for (const auto& [code, kind, breaks, breaksWithFields] : cases) {
        SCOPED_TRACE(testing::Message() << code.ToRaw() << " of kind " << static_cast<int>(kind));
        CHARACTER character;
        character.SetGlbChar(code);
        character.SetKind(kind);
        EXPECT_EQ(character.IsBreakingSpace(), breaks);
        EXPECT_EQ(character.IsBreakingSpaceEx(true), breaksWithFields);
    }
}

} // namespace
