/*
 * Changes paragraphs and their characters directly, as a test's preparation, and reads paragraphs
 * back with their list numbers. Character changes all go through ApplyToChars, which turns a
 * refused change into an exception, so a test can't carry on with half its formatting unnoticed.
 */
#include "support/Paragraphs.h"

#include <QmkTxt/LevelListStyle.h>

#include <stdexcept>

#include "support/TextTest.h"

void MakeListItem(PARAGRAPH& paragraph, int depth)
{
    TXT_Attributes& attributes = paragraph.GetAttributes();
    attributes.SetLevelOn(true);
    attributes.SetLevelIndent(depth);
    attributes.SetBulletLevelListStyle(depth, TXT_LevelListType::Legal);
    attributes.SetBulletFormat(depth, u"•.");
    // Comes last, since the attributes set above decide what the bullet character has to be.
    paragraph.UpdateBulletCharacter();
}

void TurnDropCapOn(PARAGRAPH& paragraph)
{
    paragraph.GetAttributes().SetDropCapOn(true);
    paragraph.UpdateDropCapChar();
}

void ApplyToChars(PARAGRAPH& paragraph, int32_t first, int32_t last, const TXT_Attributes& record)
{
    // A range whose last index lies before its first, such as 0 to -1 for an empty paragraph,
    // changes nothing. When a character is refused, those before it keep the change.
    for (int32_t index = first; index <= last; ++index) {
        if (!paragraph.Characters().ApplyAttributes(index, record, paragraph.GetAttributes()))
            throw std::runtime_error("the style table is full");
    }
}

void MakeInlineGraphic(PARAGRAPH& paragraph, int32_t index, const EmbeddedGraphic& graphic)
{
    TXT_Attributes record;
    record.SetUseEmbeddedGraphic(true);
    record.SetGraphic(&graphic);
    ApplyToChars(paragraph, index, index, record);
    // Set once the graphic is attached, so the character doesn't claim the kind if ApplyToChars
    // throws.
    paragraph.GetCharacter(index).SetKind(CharKind::EmbeddedGraphic);
}

void ResizeChars(PARAGRAPH& paragraph, int32_t first, int32_t last, int32_t size)
{
    TXT_Attributes record;
    record.SetTypeSize(CharacterStyle::Latin, size);
    record.SetUseTypeSize(CharacterStyle::Latin, true);
    ApplyToChars(paragraph, first, last, record);
}

std::vector<std::u16string> NumberedParagraphsOf(const TextImp& text)
{
    std::vector<std::u16string> paragraphs;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        std::u16string& chars = paragraphs.emplace_back(CharsOf(paragraph));
        // The bullet takes up the first character, so just that one gives way to the number: with
        // the level string "1.2." the item reads "1.2. text".
        if (paragraph.HasBullet())
            chars.replace(0, 1, paragraph.Level()->GetLevelString() + u' ');
    }
    return paragraphs;
}
