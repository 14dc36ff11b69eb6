#include "support/Paragraphs.h"

#include <QmkTxt/LevelListStyle.h>

#include "support/TextTest.h"

void MakeListItem(PARAGRAPH& paragraph, int depth)
{
    TXT_Attributes& attributes = paragraph.GetAttributes();
    attributes.SetLevelOn(true);
    attributes.SetLevelIndent(depth);
    attributes.SetBulletLevelListStyle(depth, TXT_LevelListType::Legal);
    attributes.SetBulletFormat(depth, u"•.");
    paragraph.UpdateBulletCharacter();
}

void TurnDropCapOn(PARAGRAPH& paragraph)
{
    paragraph.GetAttributes().SetDropCapOn(true);
    paragraph.UpdateDropCapChar();
}

std::vector<std::u16string> NumberedParagraphsOf(const TextImp& text)
{
    std::vector<std::u16string> paragraphs;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        std::u16string& chars = paragraphs.emplace_back(CharsOf(paragraph));
        if (paragraph.HasBullet())
            chars.replace(0, 1, paragraph.Level()->GetLevelString() + u' ');
    }
    return paragraphs;
}
