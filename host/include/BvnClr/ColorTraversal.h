#pragma once

#include <BvnClr/Color.h>
#include <BvnPlatform/Export.h>
#include <Windows/Results.h>

#include <cstdint>

class WFillHandle;
class WOutlineHandle;
struct PLM_FILL;
struct PLM_OUTLINE;

// Walks over the colours of a drawing's objects. Each kind of object has its traversal; they share their bases
// virtually, so that one walk that meets several kinds of object keeps one set of counts and one colour step.
//
// Results: S_OK when a colour was changed, S_FALSE when none was, a failure to stop.

class QMKHOST_API CTraverseColorBase
{
public:
    virtual ~CTraverseColorBase() = default;

    /// The first failure wins; otherwise a change anywhere is a change.
    static HRESULT CombineHRESULT(HRESULT first, HRESULT second);

    /// Whether the objects walked over keep the colours that the walk changes. Otherwise the walk only looks.
    bool KeepsChanges() const { return m_keepChanges != 0; }
    void SetKeepChanges(bool keep) { m_keepChanges = keep ? 1 : 0; }

    /// How many colours the walk has been shown, up to the largest count that it holds.
    uint16_t GetColorsMet() const { return m_colorsMet; }

protected:
    CTraverseColorBase() = default;
    CTraverseColorBase(const CTraverseColorBase&) = default;
    CTraverseColorBase& operator=(const CTraverseColorBase&) = default;

    void NoteColorMet();

private:
    uint16_t m_colorsMet = 0;
    uint8_t m_keepChanges = 0;
};

/// The step that every colour goes through. This one only counts it.
class QMKHOST_API CTraverseColorSpec : public virtual CTraverseColorBase
{
public:
    /// May change the colour. An invalid colour stands for no colour, and is shown too.
    virtual HRESULT ProcessColorSpec(CLR_COLORSPEC& color);
};

/// Graphics stored as metafiles, which the walk sees as temporary files.
class QMKHOST_API CTraverseGfxColors : public virtual CTraverseColorSpec
{
public:
    /// Shows the colours of the metafile in `file`. When it changes one, `replacement` names a new temporary file
    /// with the changed graphic, which becomes the caller's; else it is 0.
    virtual HRESULT ProcessMetafileFileColors(uint32_t file, uint32_t& replacement);

    uint16_t GetFilesMet() const { return m_filesMet; }
    /// Leaves graphics unopened, as if they had no colours.
    bool SkipsFiles() const { return m_skipFiles != 0; }
    void SetSkipFiles(bool skip) { m_skipFiles = skip ? 1 : 0; }

private:
    uint16_t m_filesMet = 0;
    uint8_t m_skipFiles = 0;
};

/// Fills and outlines, of every kind.
class QMKHOST_API CTraverseFillAndOutlineColors : public virtual CTraverseGfxColors
{
public:
    /// What the fills and outlines shown since the last reset gave, combined.
    HRESULT GetResult() const { return m_result; }
    void SetResult(HRESULT result) { m_result = result; }

    /// Every colour that the fill paints with.
    HRESULT ProcessFill(PLM_FILL& fill);
    HRESULT ProcessOutline(PLM_OUTLINE& outline);

    /// For an object that offers its fill and outline through a callback; `context` is the traversal. Either handle
    /// may be null. Where a colour changed and changes are kept, the new handle is made with `new` and becomes the
    /// caller's. The result goes into the traversal's; 0 asks the object to stop, when a colour could not be
    /// processed or there is no traversal.
    static int CB_ProcessFillAndOutline(const WFillHandle* fill, const WOutlineHandle* outline, WFillHandle** newFill,
                                        WOutlineHandle** newOutline, void* context);

private:
    HRESULT m_result = S_FALSE;
};
