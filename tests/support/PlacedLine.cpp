/*
 * Breaks a single line without a frame and tells where its characters lie, with helpers for
 * right-to-left text and overriding attributes.
 */
#include "support/PlacedLine.h"

#include <stdexcept>

#include "core/SharedData.h"

PlacedLine::PlacedLine(PARAGRAPH& paragraph, const QmkTxt::LineSegment& segment, int32_t first) : m_paragraph(paragraph)
{
    if (!paragraph.IsShaped())
        paragraph.ShapeAllRuns();
    // The list must exist before the line is broken, as the clusters are read from it afterwards.
    fit.clusters = std::make_shared<WGlyphClusterList>();
    if (!paragraph._GetText()._Formatter().BreakLine(paragraph, first, segment, fit))
        throw std::runtime_error("no line was made");
}

int32_t PlacedLine::Left(int32_t index) const
{
    // Adds up the advances of the clusters listed before this one. With an offset of 100 and
    // advances of 50 and 30, the third cluster starts at 180. Characters that share a cluster
    // share its position.
    int32_t pen = fit.leftOffset;
    for (int32_t position = 0; position < fit.clusters->GetCount(); ++position) {
        const auto cluster = fit.clusters->GetAt(position);
        if (cluster.get() == &Cluster(index))
            return pen;
        pen += cluster->GetAdvance();
    }
    throw std::out_of_range("the character is not in the line");
}

void AppendRightToLeft(PARAGRAPH& paragraph, std::u16string_view chars, CGlbLang language)
{
    paragraph.Characters().SetRTLEnabled(true);
    paragraph.SetParaRTL(true);
    AppendChars(paragraph, chars, language);
}

TXT_Attributes& OverrideAttributes(PARAGRAPH& paragraph)
{
    SHAREDDATA& shared = paragraph.GetSharedData();
    // The shared data owns the record. A second call replaces it, and references from the first
    // call are then no longer valid.
    shared.editingOverride = std::make_unique<TXT_Attributes>();
    shared.overrideInForce = true;
    return *shared.editingOverride;
}
