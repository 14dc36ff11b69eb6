#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtl/Duplication.h>
#include <Styles/StyleSheetDuplicationContext.h>

#include <map>
#include <memory>

class WFillHandle;
class WOutlineHandle;
class WRefCountFill;
class WRefCountOutline;

namespace BvnFOM {

class FOMStyleSheet;

/// The side of a duplication context that carries fills and outlines from one style sheet to another.
/// Null gives null throughout.
class QMKHOST_API IDuplicationContext : public virtual BvnUtl::IDuplicationContext,
                                        public virtual Styles::IStyleSheetDuplicationContext
{
public:
    using FillPtr = std::shared_ptr<const WRefCountFill>;
    using OutlinePtr = std::shared_ptr<const WRefCountOutline>;

    virtual FOMStyleSheet* GetSourceStyleSheet() const = 0;
    virtual FOMStyleSheet* GetDestinationStyleSheet() const = 0;

    /// A new handle onto what DuplicateFill answers.
    virtual std::unique_ptr<WFillHandle> DuplicateFillHandle(const WFillHandle* handle) = 0;
    /// The fill that stands for `fill` at the destination: the mapped one, else an equal one.
    virtual FillPtr DuplicateFill(const FillPtr& fill) = 0;
    virtual void MapFills(const FillPtr& source, FillPtr copy) = 0;
    virtual FillPtr FindMappedFill(const FillPtr& source) const = 0;

    virtual std::unique_ptr<WOutlineHandle> DuplicateOutlineHandle(const WOutlineHandle* handle) = 0;
    virtual OutlinePtr DuplicateOutline(const OutlinePtr& outline) = 0;
    virtual void MapOutlines(const OutlinePtr& source, OutlinePtr copy) = 0;
    virtual OutlinePtr FindMappedOutline(const OutlinePtr& source) const = 0;

    /// Whether the copies go to another sheet, and so cannot share the source's handles.
    bool CrossesStyleSheets() const { return GetSourceStyleSheet() != GetDestinationStyleSheet(); }
};

/// The fill and outline maps, to be mixed into a context.
class QMKHOST_API DuplicationContextImpl : public virtual IDuplicationContext
{
public:
    std::unique_ptr<WFillHandle> DuplicateFillHandle(const WFillHandle* handle) override;
    FillPtr DuplicateFill(const FillPtr& fill) override;
    void MapFills(const FillPtr& source, FillPtr copy) override;
    FillPtr FindMappedFill(const FillPtr& source) const override;

    std::unique_ptr<WOutlineHandle> DuplicateOutlineHandle(const WOutlineHandle* handle) override;
    OutlinePtr DuplicateOutline(const OutlinePtr& outline) override;
    void MapOutlines(const OutlinePtr& source, OutlinePtr copy) override;
    OutlinePtr FindMappedOutline(const OutlinePtr& source) const override;

private:
    std::map<FillPtr, FillPtr> m_fills;
    std::map<OutlinePtr, OutlinePtr> m_outlines;
};

} // namespace BvnFOM
