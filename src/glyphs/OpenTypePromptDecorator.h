#pragma once

#include <QmkTxt/Ranges.h>

#include "glyphs/RunDecorator.h"

/// The small arrow under selected characters for which the font offers other forms; a click on it opens the
/// drop-down of suggestions.
class WOpenTypePromptDecorator final : public WRunDecorator
{
public:
    /// The arrow is filled black.
    explicit WOpenTypePromptDecorator(std::shared_ptr<WGlyphRun> run);

    /// The copy is laid out again at its first draw.
    WOpenTypePromptDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    /// True when there is nothing to draw; false only when the device refuses the arrow.
    bool Draw(QmkTxt::IRenderDev& device) override;
    bool IsVisibleIn(const RECT& redrawn) const override;
    QmkTxt::RenderLayer GetLayer() const override;
    /// The characters that the prompt stands for, when the point is on the arrow.
    std::optional<QmkTxt::CharRange> HitTest(POINT point, int32_t tolerance) const override;

    /// The arrow as drawn, frame transform included; empty when none is shown.
    const RECT& GetPlacedArrowBox() const { return m_placedArrowBox; }

private:
    /// Whether this run shows a prompt now, and where. `dpi` is that of the device's window. False when the prompt
    /// could not be placed.
    bool UpdateLayout(QmkTxt::IRenderDev& device, int32_t dpi);
    /// Sets the range and the anchor box: the selection's characters in this run and its neighbours of the same style,
    /// or the character before the caret. False when there is no anchor.
    bool FindSuggestionRange();
    /// The selection's part: this run's characters and those of its neighbours of the same style.
    bool AnchorOnSelection();
    /// The character before the caret, when it is in this run.
    bool AnchorBeforeCaret();
    /// Sets whether the prompt is shown on this run and whether the font offers forms for its characters.
    bool PlacePrompt(POINT& point);

    bool m_shown = false;
    bool m_offered = false;
    RECT m_arrowBox{};
    RECT m_placedArrowBox{};
    RECT m_anchorBox{};
    QmkTxt::CharRange m_range;
};
