#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Archive.h>
#include <QmkGfx/Paint.h>

#include <memory>

/// An outline that handles share. It never changes.
class QMKHOST_API WRefCountOutline
{
public:
    explicit WRefCountOutline(const PLM_OUTLINE& outline) : m_outline(outline) {}

    const PLM_OUTLINE& GetPLMOutline() const { return m_outline; }
    /// Whether the two draw alike: any two that draw nothing do.
    bool IsEquivalentTo(const WRefCountOutline& other) const;

private:
    PLM_OUTLINE m_outline;
};

/// One object's use of an outline. Copies are cheap and wrap the same outline until one of them is changed.
class QMKHOST_API WOutlineHandle : public ArchiveObject
{
public:
    /// Draws nothing.
    WOutlineHandle();
    /// Handles made from equal records wrap one outline.
    explicit WOutlineHandle(const PLM_OUTLINE& outline);
    /// Wraps this very outline, whatever equal ones there are.
    explicit WOutlineHandle(std::shared_ptr<const WRefCountOutline> outline);
    WOutlineHandle(const WOutlineHandle&) = default;
    WOutlineHandle& operator=(const WOutlineHandle&) = default;

    /// Never null; valid until this handle changes.
    const PLM_OUTLINE* GetPLMOutline() const { return &m_outline->GetPLMOutline(); }
    PlmOutlineType GetPLMType() const { return GetPLMOutline()->type; }
    const std::shared_ptr<const WRefCountOutline>& GetOutline() const { return m_outline; }

    /// Whether both wrap the same outline object.
    bool SharesOutlineWith(const WOutlineHandle& other) const { return m_outline == other.m_outline; }
    /// Whether every value is the same.
    bool SameContentsAs(const WOutlineHandle& other) const;
    bool IsEquivalentTo(const WOutlineHandle& other) const { return m_outline->IsEquivalentTo(*other.m_outline); }

    void SetToNoOutline();
    void SetOverprintFlag(bool overprint);

    // The archive form, as for fills.
    std::u16string_view getClassName() const override { return u"WOutlineHandle"; }
    void WriteTo(AbstractFileStream& stream) const override;
    void ReadFrom(AbstractFileStream& stream) override;

private:
    std::shared_ptr<const WRefCountOutline> m_outline;
};
