#pragma once

#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"
#include "support/TextTest.h"

/// One line of a paragraph, broken and aligned outside any frame. Positions count from the start of its segment.
class PlacedLine
{
public:
    /// Throws when nothing fits.
    PlacedLine(PARAGRAPH& paragraph, const QmkTxt::LineSegment& segment, int32_t first = 0);
    PlacedLine(PARAGRAPH& paragraph, int32_t width, int32_t first = 0)
        : PlacedLine(paragraph, QmkTxt::LineSegment{.width = width}, first)
    {}

    // By the index of a character.
    WGlyphCluster& Cluster(int32_t index) const { return *m_paragraph.GetCharacter(index).GetGlyphCluster(); }
    int32_t Left(int32_t index) const;
    int32_t Right(int32_t index) const { return Left(index) + Cluster(index).GetAdvance(); }

    LINEFITDATA fit;

private:
    PARAGRAPH& m_paragraph;
};

/// Makes the paragraph a right-to-left one, and appends the characters in that language.
void AppendRightToLeft(PARAGRAPH& paragraph, std::u16string_view chars, CGlbLang language = CGlbLang("HEB"));

/// The attributes that override those of all the text's paragraphs from now on, as far as their use flags go.
TXT_Attributes& OverrideAttributes(PARAGRAPH& paragraph);
