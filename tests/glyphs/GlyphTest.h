/*
 * Lets glyph tests put attributes on single characters of a formatted text and reach the glyph
 * cluster behind a character. The static builders return a record with one attribute set, and
 * Apply writes such a record over a range of characters.
 */
#pragma once

#include "glyphs/GlyphCluster.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"

/// Texts whose characters take attributes by index, as the glyph model's tests set them up.
class GlyphTest : protected WithPicture, public TextTest
{
protected:
    // Both ends are included: first 1 and last 2 change two characters, and a last below first
    // changes none.
    static void Apply(TextImp& text, const TXT_Attributes& record, int32_t first, int32_t last, int32_t paragraph = 0)
    {
        PARAGRAPH& p = text._Paragraph(paragraph);
        for (int32_t i = first; i <= last; ++i)
            p.Characters().ApplyAttributes(i, record, p.GetAttributes());
    }

    /// Up, in percent of the type size.
    static TXT_Attributes Shifted(int32_t percent)
    {
        TXT_Attributes record;
        record.SetUseCharVShift(true);
        record.SetCharVShift(percent);
        return record;
    }

    static TXT_Attributes Turned(int32_t degrees)
    {
        TXT_Attributes record;
        record.SetUseCharAngle(true);
        record.SetCharAngle(degrees * BvnMath::QUILLANGLE::kDegree);
        return record;
    }

    static TXT_Attributes BackFilled(const CLR_COLORSPEC& color)
    {
        TXT_Attributes record;
        record.SetCharBackFill(UniformFill(color), nullptr);
        return record;
    }

    // Looks in paragraph 0 only; the character must already have its cluster.
    static WGlyphCluster& ClusterAt(const TextImp& text, int32_t index)
    {
        return *text._Paragraph(0).GetCharacter(index).GetGlyphCluster();
    }
};
