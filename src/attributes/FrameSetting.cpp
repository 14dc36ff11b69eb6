// How a change of attributes reaches the frames of a text, and the options of the text as a whole.

#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StreamData.h>

#include "attributes/RangeSetting.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "render/RasterImp.h"
#include "styleprops/StyleOperations.h"

using namespace QmkTxt;

namespace {

void TakeColumns(FRAMEDATA& frame, const TXT_Attributes& record)
{
    // The frame grows or shrinks to the columns' own width.
    frame.SetColumns(record.RecalculateColumns());
}

void FollowAppliedFrameStyle(FRAMEDATA& frame, const TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet)
{
    // The frame's own values would hide those of the new style, so they go before the parent
    // changes.
    frame.GetFrameStyle().ClearAllProperties();
    frame.GetFrameStyle().SetParent(record.GetFrameStyle().GetParent());
    if (sheet)
        frame.BuildFrameFillAndOutlinesFromStyle(sheet);
}

bool TakesAppliedStyleset(const TXT_Attributes& record, EditMode mode)
{
    // Unless the record forces it, a styleset reaches the frame only outside of editing, and only
    // if it has a frame part to offer.
    const Styles::Style* applied = record.GetAppliedStyleset();
    return record.ForceFrameStyleApplication() ||
           (mode == EditMode::None && applied && applied->GetSubstyle(GetFrameStyleCategoryName(), true));
}

void FollowAppliedStyleset(FRAMEDATA& frame, const TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet)
{
    frame.GetFrameStyle().Clear();
    frame.GetStyleset().SetParent(record.GetAppliedStyleset());
    // The cached style pointers lead into the styleset that has just changed, so they are looked
    // up again before fill and outline are built from them.
    frame.UpdateSubstyleCache();
    frame.BuildFrameFillAndOutlinesFromStyle(sheet);
}

/// The values that came from the deleted styles stay.
void DropDeletedStyles(FRAMEDATA& frame, const TXT_Attributes& record)
{
    const Styles::StyleSpan deleted(record.GetDeletedNamedStyles());
    if (deleted.empty() || !frame.GetStyleset().HasDependency(deleted))
        return;
    // The frame style lets go first. The styleset as a whole is then asked again, because it may
    // depend on a deleted style directly and not just through its frame part.
    frame.GetFrameStyle().RemoveDependency(deleted, /*keepValues=*/true);
    if (frame.GetStyleset().HasDirectDependency(deleted))
        frame.GetStyleset().RemoveDependency(deleted, /*keepValues=*/true);
    frame.UpdateSubstyleCache();
}

void RevertToStyle(FRAMEDATA& frame, BvnFOM::FOMStyleSheet* sheet)
{
    const Styles::Style* holderParent = frame.GetStyleset().GetParent();
    if (!frame.GetFrameStyle().GetParent() &&
        !(holderParent && holderParent->GetSubstyle(GetCharacterStyleCategoryName())))
        return;
    frame.GetFrameStyle().ClearAllProperties();
    frame.BuildFrameFillAndOutlinesFromStyle(sheet);
}

void RevertProperties(FRAMEDATA& frame, const TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet)
{
    // Without a path that was really reverted, there is nothing to tidy up or rebuild.
    if (!RevertPaths(frame.GetStyleset(), record.GetRevertToStyleProperties()))
        return;
    // Reverting can leave substyles without values. They are removed before the cached pointers
    // are looked up, so that no pointer is left to a removed one.
    Styles::ClearEmptySubstyles(frame.GetStyleset());
    frame.UpdateSubstyleCache();
    frame.BuildFrameFillAndOutlinesFromStyle(sheet);
}

} // namespace

// Takes over what the record has in use, in a fixed order: direct values first, then applied
// styles, then unlinking, deleted styles and reverting. The later steps clear or replace values of
// the frame style, so moving them forward would change which value wins.
void ChangeFrame(FRAMEDATA& frame, const TXT_Attributes& record, const FrameChange& change)
{
    BvnFOM::FOMStyleSheet* sheet = change.sheet;
    if (record.UseVJustify())
        frame.SetVJustify(record.GetVJustify());
    if (record.UseColumns())
        TakeColumns(frame, record);
    if (record.UseFrameFill())
        frame.CopyFrameFill(record);
    if (record.UseFrameOutline())
        frame.CopyFrameOutline(record);
    if (record.UseFrameMargin())
        frame.SetFrameMargin(record.GetFrameMargin());
    // A partial fill is merged into the frame's present fill instead of replacing it. A record
    // without a fill substyle changes nothing here, even with the flag on.
    if (const Styles::Style* fill = record.GetFrameStyle().GetSubstyle(Frame_Fill);
        record.UsePartialFrameFill() && fill)
        frame.SetFrameFill(*fill, sheet, /*merge=*/true);
    // Whether the direction applies is for the caller to say, and the record only supplies the
    // value.
    if (change.direction)
        frame.SetRTLColumns(record.GetRTL());
    if (record.UseAppliedFrameStyle())
        FollowAppliedFrameStyle(frame, record, sheet);
    // Set after the applied frame style, so that the clearing done there cannot undo it.
    if (record.UseBaselineGridSpacing())
        frame.SetBaselineGridSpacing(record.GetBaselineGridSpacing());
    if (record.UseAppliedStyleset() && TakesAppliedStyleset(record, change.mode))
        FollowAppliedStyleset(frame, record, sheet);
    if (record.UseUnlinkStyles() || record.UseUnlinkFrameStyles()) {
        frame.GetStyleset().Flatten();
        frame.UpdateSubstyleCache();
    }
    DropDeletedStyles(frame, record);
    // Reverting comes near the end because it clears the frame style's own values, those set
    // earlier in this call included.
    if (record.RevertToStyle())
        RevertToStyle(frame, sheet);
    if (record.UseRevertToStyleProperties())
        RevertProperties(frame, record, sheet);
}

void ChangeFrames(TextImp& text, const TXT_Attributes& record, FrameRange frames, bool direction)
{
    const FrameChange change{.sheet = text.GetStyleSheet(), .mode = text.GetEditMode(), .direction = direction};
    // Both ends belong to the range: 2 to 4 changes three frames, and a last index below the first
    // changes none.
    for (int32_t index = frames.first; index <= frames.last; ++index) {
        // The change is made on a local FRAMEDATA and reaches the text only through SetFrameData
        // below.
        FRAMEDATA frame(text.Frame(index));
        ChangeFrame(frame, record, change);
        // The record of the whole change holds the frames already.
        const ForbiddenLocalUndo forbidden(text.ImpUndo());
        text.SetFrameData(text.GetFrameID(index), frame);
    }
}

bool ChangesTextOptions(const TXT_Attributes& record)
{
    return record.UseFormatter() || record.UseRenderNonPrintingChars() || record.UseHotelText() ||
           record.UseFEVerticalText() || record.UseFEProhibitedRules() || record.UseRasterOverRide();
}

void ChangeTextOptions(TextImp& text, const TXT_Attributes& record)
{
    TXT_StreamData data;
    // The present options are read first and written back as a whole, so those that the record
    // does not use keep their values.
    text.GetStreamData(data);
    if (record.UseRenderNonPrintingChars())
        data.flags.Set(TXT_StreamFlag::ShowNonPrinting, record.GetRenderNonPrintingChars());
    if (const TXT_FarEastRules* rules = record.GetFEProhibitedRules(); record.UseFEProhibitedRules() && rules)
        data.rules = *rules;
    // Must follow the replacement of the rules, which would otherwise overwrite the vertical
    // setting.
    if (record.UseFEVerticalText())
        data.rules.SetVerticalText(record.GetFEVerticalText());
    // Goes straight to the raster part and not through `data`, so it takes effect before the
    // stream data is written back.
    if (record.UseRasterOverRide())
        text.ImpRaster().SetRasterAntiAlias(record.GetRasterOvrRdStreamAntiAlias(), record.GetRasterOvrRdDPI());
    text.SetStreamData(data);
    // The formatter is chosen after the new options are in the text.
    if (record.UseFormatter())
        text.UseFormatter(record.GetFormatterID());
}
