#pragma once

#include <BvnClr/ColorConverters.h>
#include <QmkTxt/Export.h>

#include <cstdint>

namespace QmkTxt {
class Text;
}

/// Walks the colours of a text object: every fill and outline of its characters, and its inline graphics, each through
/// the traversal's own steps. The text comes back with the selection and edit state it had, and nothing is recorded
/// for its undo.
class QMKTXT_API CTraverseTextColors : public virtual CTraverseFillAndOutlineColors
{
public:
    CTraverseTextColors() = default;
    CTraverseTextColors(const CTraverseTextColors&) = default;
    CTraverseTextColors& operator=(const CTraverseTextColors&) = default;
    ~CTraverseTextColors() override = default;

    /// S_OK when a colour changed, S_FALSE when none did, a failure when the text could not be walked or a graphic
    /// failed. Changes are kept when the traversal keeps changes.
    virtual HRESULT ProcessTextStreamFillAndOutline(QmkTxt::Text* text);

    /// The text's callbacks; `context` is the traversal.
    static int CB_ProcessFillAndOutline(const WFillHandle* fill, const WOutlineHandle* outline, WFillHandle** newFill,
                                        WOutlineHandle** newOutline, void* context);
    /// Shows an inline metafile graphic. Its failure is kept in the graphics result and stops nothing but this graphic.
    static int CB_ProcessMetafileFile(uint32_t file, uint32_t& replacement, void* context);

    /// What the inline graphics of the latest walk gave, combined.
    HRESULT GetGraphicsResult() const { return m_graphicsResult; }

    /// With it set, the walk leaves the edit state and the selection alone, and so covers only the selection of an
    /// edited text.
    bool KeepsSelection() const { return m_keepSelection; }
    void SetKeepSelection(bool keep) { m_keepSelection = keep; }

private:
    HRESULT m_graphicsResult = S_FALSE;
    bool m_keepSelection = false;
};

/// The traversal that converts every colour of a text object, with all that the host's converters do.
class QMKTXT_API CTextColorsConverter : public CTraverseTextColors,
                                        public virtual CFillAndOutlineColorsConverter,
                                        public virtual CColorConverterBase,
                                        public virtual CColorSpecConverter,
                                        public virtual CFillAndOutlineColorsProfileConverter,
                                        public virtual CGfxColorsConverter
{
public:
    CTextColorsConverter() = default;
    CTextColorsConverter(const CTextColorsConverter&) = default;
    CTextColorsConverter(CTextColorsConverter&&) = default;
    CTextColorsConverter& operator=(const CTextColorsConverter&) = default;
    CTextColorsConverter& operator=(CTextColorsConverter&&) = default;
    ~CTextColorsConverter() override = default;
};
