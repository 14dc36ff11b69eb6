/*
 * Gives a text's shared settings their default highlights and copies such settings from one text
 * to another, with fill handles duplicated for the copy.
 */
#include "core/SharedData.h"

#include <BvnFOM/Fill.h>
#include <QmkTxt/DuplicationContext.h>

namespace {

/// What anchors and hot links are shown in until the host gives its own.
constexpr COLORREF kAnchorHighlightColor = RGB(196, 0, 32);
constexpr COLORREF kHotLinkHighlightColor = RGB(0, 0, 196);

std::shared_ptr<WFillHandle> UniformFill(COLORREF color)
{
    return std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCOLORREF(color)));
}

} // namespace

SHAREDDATA::SHAREDDATA()
{
    anchorHighlight = {.useFill = true, .fill = UniformFill(kAnchorHighlightColor)};
    hotLinkHighlight = {.useFill = true, .useUnderline = true, .fill = UniformFill(kHotLinkHighlightColor)};
    hotLinkHighlight->style.underline = UNDERLINE::Thin;
}

void SHAREDDATA::CopyFrom(const SHAREDDATA& source, QmkTxt::IDuplicationContext& context)
{
    // Assigns the SharedSettings part alone; ownAttributes and editingOverride remain the
    // target's.
    SharedSettings::operator=(source);
    overrideInForce = false;
    // The assignment above copied shared pointers, so until this loop is done both texts refer to
    // the same fills.
    for (std::optional<TXT_Highlight>* highlight : {&anchorHighlight, &hotLinkHighlight}) {
        if (*highlight)
            (*highlight)->fill = context.DuplicateFillHandle((*highlight)->fill.get());
    }
}
