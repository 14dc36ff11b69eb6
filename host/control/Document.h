#pragma once

#include <BavinCmn/Doc.h>
#include <BvnClr/ColorContext.h>
#include <BvnPlatform/Export.h>

namespace HostControl {

/// A view that answers with its fields.
struct QMKHOST_API View : IBavinCmn_View
{
    std::shared_ptr<Transient::IObjectMgr> transientObjects;
    std::optional<RECT> clientRect;

    std::shared_ptr<Transient::IObjectMgr> GetTransientObjectMgr() const override { return transientObjects; }
    std::optional<RECT> GetClientRect() const override { return clientRect; }
};

/// A document that answers with its fields.
struct QMKHOST_API Document : IBavinCmn_Doc
{
    int32_t formatterId = 1800;
    ColorSystem::ColorContext colorContext = ColorSystem::ColorContext::GetApplicationDefaultColorContext();
    /// Not owned. The first is the active one.
    std::vector<IBavinCmn_View*> views;

    /// Makes this the document that the user works in, until another is activated or this one is destroyed.
    void Activate() const;

    int32_t GetTextFormatterID() const override { return formatterId; }
    const ColorSystem::ColorContext& GetColorContext() const override { return colorContext; }
    IBavinCmn_View* GetActiveView() const override { return views.empty() ? nullptr : views.front(); }
    std::vector<IBavinCmn_View*> GetViews() const override { return views; }
};

} // namespace HostControl
