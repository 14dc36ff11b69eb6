/*
 * Walks the colours of fills and outlines, counting them and, in the converter, changing their
 * model. Results travel as HRESULTs: S_OK for a changed colour, S_FALSE for nothing changed, and a
 * failure code. The callback works on copies and hands out new handles only when a change is to be
 * kept.
 */
#include <BvnClr/ColorConverters.h>
#include <BvnClr/ColorConverter.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkGfx/Paint.h>

#include <limits>
#include <memory>

namespace {

constexpr bool IsFailure(HRESULT result)
{
    return result < 0;
}

} // namespace

// A failure wins, the first one before the second; otherwise one S_OK is enough to report a
// change.
HRESULT CTraverseColorBase::CombineHRESULT(HRESULT first, HRESULT second)
{
    if (IsFailure(first))
        return first;
    if (IsFailure(second))
        return second;
    return first == S_OK || second == S_OK ? S_OK : S_FALSE;
}

void CTraverseColorBase::NoteColorMet()
{
    // Stops at 65535 instead of wrapping round to 0.
    if (m_colorsMet < std::numeric_limits<uint16_t>::max())
        ++m_colorsMet;
}

HRESULT CTraverseColorSpec::ProcessColorSpec(CLR_COLORSPEC&)
{
    NoteColorMet();
    return S_FALSE;
}

HRESULT CTraverseGfxColors::ProcessMetafileFileColors(uint32_t file, uint32_t& replacement)
{
    replacement = 0;
    if (file == 0)
        return E_INVALIDARG;
    if (m_filesMet < std::numeric_limits<uint16_t>::max())
        ++m_filesMet;
    // The stand-in has no metafile format of its own, so it finds no colour in one and leaves the file as it is.
    return S_FALSE;
}

// The end colour is visited only for a multicolour fill, and only if the first colour did not
// fail.
HRESULT CTraverseFillAndOutlineColors::ProcessFill(PLM_FILL& fill)
{
    if (fill.IsNone())
        return S_FALSE;
    HRESULT result = ProcessColorSpec(fill.color);
    if (!IsFailure(result) && fill.IsMultiColor())
        result = CombineHRESULT(result, ProcessColorSpec(fill.endColor));
    return result;
}

HRESULT CTraverseFillAndOutlineColors::ProcessOutline(PLM_OUTLINE& outline)
{
    return outline.IsNone() ? S_FALSE : ProcessColorSpec(outline.color);
}

int CTraverseFillAndOutlineColors::CB_ProcessFillAndOutline(const WFillHandle* fill, const WOutlineHandle* outline,
                                                            WFillHandle** newFill, WOutlineHandle** newOutline,
                                                            void* context)
{
    auto* traversal = static_cast<CTraverseFillAndOutlineColors*>(context);
    if (!traversal)
        return 0;

    HRESULT result = S_FALSE;
    if (fill) {
        // The handle is const, so the record is copied and the change is made to the copy.
        PLM_FILL record = *fill->GetPLMFill();
        const HRESULT processed = traversal->ProcessFill(record);
        // Without KeepsChanges the walk still reports S_OK, but newFill stays untouched. The new
        // handle is the caller's to delete.
        if (processed == S_OK && traversal->KeepsChanges() && newFill)
            *newFill = new WFillHandle(std::make_shared<const WRefCountFill>(record), fill->GetTransform());
        result = CombineHRESULT(result, processed);
    }
    if (outline && !IsFailure(result)) {
        PLM_OUTLINE record = *outline->GetPLMOutline();
        const HRESULT processed = traversal->ProcessOutline(record);
        if (processed == S_OK && traversal->KeepsChanges() && newOutline)
            *newOutline = new WOutlineHandle(record);
        result = CombineHRESULT(result, processed);
    }
    // Results build up over successive calls, so an early failure is not hidden by later
    // successes.
    traversal->SetResult(CombineHRESULT(traversal->GetResult(), result));
    return IsFailure(result) ? 0 : 1;
}

// An unset target, an invalid colour or one already in the target model is left alone with
// S_FALSE. The colour is overwritten only after a successful conversion.
HRESULT CColorConverterBase::ConvertColorSpec(CLR_COLORSPEC& color) const
{
    if (m_target == BvnClr::ColorModel::Invalid || color.IsInvalid() || color.GetModel() == m_target)
        return S_FALSE;
    CLR_COLORSPEC converted;
    if (!WClrConvert::ConvertColorSpec(converted, m_target, color,
                                     ColorSystem::ColorContext::GetActiveColorContext()))
        return E_FAIL;
    color = converted;
    return S_OK;
}

HRESULT CColorSpecConverter::ProcessColorSpec(CLR_COLORSPEC& color)
{
    // Called for its counting; its S_FALSE is dropped in favour of the conversion's result.
    CTraverseColorSpec::ProcessColorSpec(color);
    return ConvertColorSpec(color);
}

void CColorSpecConverter::ConvertTo(BvnClr::ColorModel model)
{
    SetTargetModel(model);
    // Otherwise the callback would convert its copies and discard them.
    SetKeepChanges(true);
}
