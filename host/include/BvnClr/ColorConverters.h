#pragma once

#include <BvnClr/ColorContext.h>
#include <BvnClr/ColorTraversal.h>

// Traversals that turn every colour that they meet into one colour model. A new converter changes nothing until it is
// told which model to convert to.

class QMKHOST_API CColorConverterBase
{
public:
    virtual ~CColorConverterBase() = default;

    BvnClr::ColorModel GetTargetModel() const { return m_target; }
    void SetTargetModel(BvnClr::ColorModel model) { m_target = model; }

    /// Under the profiles of the active document. S_FALSE for no colour, or one already in the target model; E_FAIL
    /// when the model cannot be converted to.
    HRESULT ConvertColorSpec(CLR_COLORSPEC& color) const;

protected:
    CColorConverterBase() = default;
    CColorConverterBase(const CColorConverterBase&) = default;
    CColorConverterBase& operator=(const CColorConverterBase&) = default;

private:
    BvnClr::ColorModel m_target = BvnClr::ColorModel::Invalid;
};

class QMKHOST_API CColorSpecConverter : public virtual CTraverseColorSpec, public virtual CColorConverterBase
{
public:
    HRESULT ProcessColorSpec(CLR_COLORSPEC& color) override;

    /// Converts from now on, and has the objects walked over keep what changes.
    void ConvertTo(BvnClr::ColorModel model);
};

class QMKHOST_API CFillAndOutlineColorsConverter : public virtual CTraverseFillAndOutlineColors,
                                                   public virtual CColorSpecConverter
{};

/// Converts the fills and outlines of a document whose profiles change. The stand-in computes every model under one
/// profile, so only a colour in another model than the target changes.
class QMKHOST_API CFillAndOutlineColorsProfileConverter : public virtual CFillAndOutlineColorsConverter
{};

class QMKHOST_API CGfxColorsConverter : public virtual CTraverseGfxColors, public virtual CColorSpecConverter
{};
