// Showing the host's colour traversals every colour of a text: the fills and outlines of its characters, and the
// colours inside its inline graphics.

#include <QmkTxt/Text.h>
#include <QmkTxt/TextCallbacks.h>
#include <QmkTxt/TextColors.h>
#include <QmkTxt/UndoAPI.h>

#include <optional>
#include <utility>

#include "clipboard/GraphicFiles.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"

namespace {

using QmkTxt::CharRange;

/// An edited text offers the colours of its selection only, so the whole text is selected for the walk, and the
/// selection and edit mode that the user had come back afterwards. The selection is put aside whole: its direction,
/// the side its caret goes with, and the look waiting to be typed at it.
///
/// Character-node editing offers no selection to walk at all. Ending that session for the walk and beginning it again
/// would lose the nodes that the user has selected, so the walk runs as text-tool editing in the same session, and
/// the session goes on as it was.
class WholeTextForWalk
{
public:
    WholeTextForWalk(QmkTxt::Text& text, bool keepSelection)
        : m_text(text), m_own(dynamic_cast<TextImp*>(&text)), m_saved(text.GetSelectionRange())
    {
        const EditMode mode = text.GetEditMode();
        m_applies = mode != EditMode::None && !keepSelection;
        if (!m_applies)
            return;
        if (mode != EditMode::TextTool && mode != EditMode::Uniform)
            m_switchedFrom = SwitchEditMode(EditMode::TextTool);
        if (text.GetSelectionRange() != text.GetTextRange()) {
            m_putAside = text.SaveOrRestoreSelection(true, nullptr) != 0;
            text.Select(nullptr, text.GetTextRange());
        }
    }

    WholeTextForWalk(const WholeTextForWalk&) = delete;
    WholeTextForWalk& operator=(const WholeTextForWalk&) = delete;

    ~WholeTextForWalk()
    {
        if (!m_applies)
            return;
        if (m_putAside)
            TakeBackSelection();
        else if (m_text.GetSelectionRange() != m_saved)
            m_text.Select(nullptr, m_saved);
        if (m_switchedFrom)
            SwitchEditMode(*m_switchedFrom);
    }

private:
    /// The mode that the text had; none when it is not this engine's own text, which then keeps its mode.
    std::optional<EditMode> SwitchEditMode(EditMode mode)
    {
        if (!m_own)
            return std::nullopt;
        return std::exchange(m_own->GetSharedData().editMode, mode);
    }

    void TakeBackSelection()
    {
        m_text.SaveOrRestoreSelection(false, nullptr);
        // Selecting the whole text may have moved the keyboard to the language of its start.
        if (m_own)
            m_own->UpdateInputLanguageOnSelChange();
    }

    QmkTxt::Text& m_text;
    TextImp* const m_own;
    const CharRange m_saved;
    bool m_applies = false;
    /// The selection waits in the text's own store of selections.
    bool m_putAside = false;
    /// The mode that the walk has put aside, while it is put aside.
    std::optional<EditMode> m_switchedFrom;
};

} // namespace

HRESULT CTraverseTextColors::ProcessTextStreamFillAndOutline(QmkTxt::Text* text)
{
    if (!text)
        return E_FAIL;
    SetResult(S_FALSE);
    m_graphicsResult = S_FALSE;

    HRESULT result = E_FAIL;
    // The host keeps a change of colours in its own undo, so the text records none while it lasts.
    const ForbiddenLocalUndo forbidden(text->APIUndo());
    const WholeTextForWalk wholeText(*text, m_keepSelection);
    const TXT_PaintChange walk{.onPaint = CB_ProcessFillAndOutline,
                               .context = this,
                               .recordUndo = KeepsChanges(),
                               .onGraphic = CB_ProcessMetafileFile,
                               .useEffective = true,
                               .redraw = false};
    if (text->DoSpecialFillOutlFn(walk))
        result = CombineHRESULT(CombineHRESULT(S_FALSE, GetResult()), m_graphicsResult);
    return result;
}

int CTraverseTextColors::CB_ProcessFillAndOutline(const WFillHandle* fill, const WOutlineHandle* outline,
                                                  WFillHandle** newFill, WOutlineHandle** newOutline, void* context)
{
    CTraverseFillAndOutlineColors* traversal = static_cast<CTraverseTextColors*>(context);
    return CTraverseFillAndOutlineColors::CB_ProcessFillAndOutline(fill, outline, newFill, newOutline, traversal);
}

int CTraverseTextColors::CB_ProcessMetafileFile(uint32_t file, uint32_t& replacement, void* context)
{
    auto* traversal = static_cast<CTraverseTextColors*>(context);
    if (!traversal || file == 0)
        return 0;
    CTraverseGfxColors& graphics = *traversal;
    const HRESULT processed = graphics.ProcessMetafileFileColors(file, replacement);
    traversal->m_graphicsResult = CombineHRESULT(traversal->m_graphicsResult, processed);
    if (traversal->m_graphicsResult >= 0)
        return 1;
    // Once a graphic has failed the text takes no replacement, so one that was made is given up here.
    if (replacement != 0 && replacement != file)
        ReleaseGraphicFile(replacement);
    replacement = 0;
    return 0;
}
