#pragma once

#include <BvnMath/Matrix.h>
#include <BvnPlatform/Export.h>
#include <BvnUtils/Archive.h>
#include <QmkGfx/Paint.h>

#include <memory>

/// A fill that handles share. It never changes.
class QMKHOST_API WRefCountFill
{
public:
    explicit WRefCountFill(const PLM_FILL& fill) : m_fill(fill) {}

    const PLM_FILL& GetPLMFill() const { return m_fill; }
    /// Whether the two paint alike: what their kind of fill does not use is not compared.
    bool IsEquivalentTo(const WRefCountFill& other) const;

private:
    PLM_FILL m_fill;
};

/// One object's use of a fill. Copies are cheap, and changing one leaves the others as they were.
class QMKHOST_API WFillHandle : public ArchiveObject
{
public:
    /// Paints nothing.
    WFillHandle();
    explicit WFillHandle(const PLM_FILL& fill);
    explicit WFillHandle(std::shared_ptr<const WRefCountFill> fill, const MATRIX& transform = {});
    WFillHandle(const WFillHandle&) = default;
    WFillHandle& operator=(const WFillHandle&) = default;

    /// Never null; valid until this handle changes.
    const PLM_FILL* GetPLMFill() const { return &m_fill->GetPLMFill(); }
    PlmFillType GetPLMType() const { return GetPLMFill()->type; }
    const std::shared_ptr<const WRefCountFill>& GetFill() const { return m_fill; }
    /// Places a fill of several colours on its object.
    const MATRIX& GetTransform() const { return m_transform; }

    /// Whether the fills are equivalent and placed alike.
    bool SameContentsAs(const WFillHandle& other) const;
    bool IsEquivalentTo(const WFillHandle& other) const { return m_fill->IsEquivalentTo(*other.m_fill); }

    /// Makes the fill a uniform one of this colour.
    void SetUniformColorspec(const CLR_COLORSPEC& color);
    void SetOverprintFlag(bool overprint);

    // The archive form: the fill's values and its placement, field by field. Reading keeps the handle as it was when
    // the record is cut or is not that of a fill.
    std::u16string_view getClassName() const override { return u"WFillHandle"; }
    void WriteTo(AbstractFileStream& stream) const override;
    void ReadFrom(AbstractFileStream& stream) override;

private:
    std::shared_ptr<const WRefCountFill> m_fill;
    MATRIX m_transform;
};
