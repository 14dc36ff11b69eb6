#pragma once

#include <QmkTxt/Export.h>

#include <BvnFOM/DuplicationContext.h>

class WInnerStyle;
class WPROPERTY;
class WStyle;
class WStyleList;

namespace QmkSty {

/// The side of a duplication context that concerns the style list.
class QMKTXT_API IDuplicationContext : public virtual BvnFOM::IDuplicationContext
{
public:
    virtual WStyleList* GetSourceStyleList() const = 0;
    virtual WStyleList* GetDestinationStyleList() const = 0;

    /// A new handle for a copy to use, which the caller owns. Null for null and for a handle of unknown type.
    virtual WStyle* DuplicateStyleHandle(const WStyle* style) = 0;

    virtual void MapStyles(const WInnerStyle* source, WInnerStyle* copy) = 0;
    /// What stands for the source at the destination, or null when it has yet to be copied.
    virtual WInnerStyle* FindMappedStyle(const WInnerStyle* source) const = 0;
    virtual void MapStyleProperties(const WPROPERTY* source, WPROPERTY* copy) = 0;
    virtual WPROPERTY* FindMappedStyleProperty(const WPROPERTY* source) const = 0;
};

/// Copying within one style list and one style sheet, where every style stands for itself.
class QMKTXT_API DuplicationContextImpl : public virtual IDuplicationContext
{
public:
    DuplicationContextImpl(WStyleList* styleList, BvnFOM::FOMStyleSheet* styleSheet)
        : m_styleList(styleList), m_styleSheet(styleSheet)
    {}

    WStyleList* GetSourceStyleList() const override { return m_styleList; }
    WStyleList* GetDestinationStyleList() const override { return m_styleList; }
    BvnFOM::FOMStyleSheet* GetSourceStyleSheet() const override { return m_styleSheet; }
    BvnFOM::FOMStyleSheet* GetDestinationStyleSheet() const override { return m_styleSheet; }

    WStyle* DuplicateStyleHandle(const WStyle* style) override;

    void MapStyles(const WInnerStyle*, WInnerStyle*) override {}
    WInnerStyle* FindMappedStyle(const WInnerStyle* source) const override { return const_cast<WInnerStyle*>(source); }
    void MapStyleProperties(const WPROPERTY*, WPROPERTY*) override {}
    WPROPERTY* FindMappedStyleProperty(const WPROPERTY* source) const override
    {
        return const_cast<WPROPERTY*>(source);
    }
    void RemapStyleDependencies(Styles::Style*, bool) const override {}

private:
    WStyleList* m_styleList;
    BvnFOM::FOMStyleSheet* m_styleSheet;
};

} // namespace QmkSty
