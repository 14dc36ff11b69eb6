// Documents of the host's version-5 releases kept the space after a paragraph with the paragraph that follows it.

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"

int TextImp::ConvertFromQuill5Spacing()
{
    if (IsArtisticText())
        return 1;
    // The value read from the next paragraph is the one it holds when the loop reaches it, before it takes its own.
    TXT_Attributes after;
    after.SetUseAfterParaSpacing(true);
    for (int32_t index = 0; index + 1 < NumParagraphs(); ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        if (paragraph.GetAttributes().GetSpacingMethod() != TXT_SpacingMethod::Absolute)
            continue;
        after.SetAfterParaSpacing(_Paragraph(index + 1).GetAttributes().GetAfterParaSpacing());
        paragraph.SetParagraphAttributes(after);
    }
    return 1;
}
