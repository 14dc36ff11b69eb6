#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <QmkTxt/ImportAPI.h>

#include "core/BaseImp.h"

class PARAGRAPH;

class ImportImp final : public ImportAPI, private BaseImp
{
public:
    explicit ImportImp(TextImp& text) : BaseImp(text) {}

    /// Inserts plain text at the caret, as if it were typed, with line breaks breaking paragraphs. 1 when every
    /// character went in.
    int ImportTXT(const CGlbChar* text, const CGlbLang& language);
    /// Ties the paragraph's fonts to the fonts that the text's document embeds. True when it tied any.
    bool AssignParagraphEmbeddedFontsDoc(PARAGRAPH& paragraph);
};
