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

namespace {

using QmkTxt::CharRange;

/// The host keeps a change of colours in its own undo, so the text records none while it lasts.
class LocalUndoForbidden
{
public:
    explicit LocalUndoForbidden(UndoAPI& undo) : m_undo(undo) { m_undo.ForbidLocalUndo(); }
    LocalUndoForbidden(const LocalUndoForbidden&) = delete;
    LocalUndoForbidden& operator=(const LocalUndoForbidden&) = delete;
    ~LocalUndoForbidden() { m_undo.ResumeLocalUndo(); }

private:
    UndoAPI& m_undo;
};

/// An edited text offers the colours of its selection only, so the whole text is selected for the walk, and the
/// selection and edit mode that the user had come back afterwards.
///
/// Character-node editing offers no selection to walk at all. Ending that session for the walk and beginning it again
/// would lose the nodes that the user has selected, so the walk runs as text-tool editing in the same session, and
/// the session goes on as it was.
class WholeTextForWalk
{
public:
    WholeTextForWalk(QmkTxt::Text& text, bool keepSelection) : m_text(text), m_saved(text.GetSelectionRange())
    {
        const EditMode mode = text.GetEditMode();
        m_applies = mode != EditMode::None && !keepSelection;
        if (!m_applies)
            return;
        if (mode != EditMode::TextTool && mode != EditMode::Uniform)
            m_switchedFrom = SwitchEditMode(text, EditMode::TextTool);
        if (text.GetSelectionRange() != text.GetTextRange())
            text.Select(nullptr, text.GetTextRange());
    }

    WholeTextForWalk(const WholeTextForWalk&) = delete;
    WholeTextForWalk& operator=(const WholeTextForWalk&) = delete;

    ~WholeTextForWalk()
    {
        if (!m_applies)
            return;
        if (m_switchedFrom)
            SwitchEditMode(m_text, *m_switchedFrom);
        if (m_text.GetSelectionRange() != m_saved)
            m_text.Select(nullptr, m_saved);
    }

private:
    /// The mode that the text had; none when it is not this engine's own text, which then keeps its mode.
    static std::optional<EditMode> SwitchEditMode(QmkTxt::Text& text, EditMode mode)
    {
        auto* own = dynamic_cast<TextImp*>(&text);
        if (!own)
            return std::nullopt;
        return std::exchange(own->GetSharedData().editMode, mode);
    }

    QmkTxt::Text& m_text;
    const CharRange m_saved;
    bool m_applies = false;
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
    const LocalUndoForbidden forbidden(text->APIUndo());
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
