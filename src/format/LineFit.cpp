/*
 * Chooses which attributes answer for a group of paragraph settings: the shared ones if they use
 * any, else the paragraph's.
 */
#include "format/LineFit.h"

#include "core/Paragraph.h"
#include "core/SharedData.h"

namespace QmkTxt {

const TXT_Attributes& StyleInForce(const PARAGRAPH& paragraph, ParagraphUseFlags settings)
{
    const TXT_Attributes* shared = paragraph.GetSharedData().SharedAttributes();
    return shared && shared->GetParagraphUseFlags().HasAny(settings) ? *shared : paragraph.GetAttributes();
}

} // namespace QmkTxt
