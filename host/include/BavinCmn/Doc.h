#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ColorSystem {
struct ColorContext;
}

namespace Transient {
class IObjectMgr;
}

/// A window onto a document.
class QMKHOST_API IBavinCmn_View
{
public:
    virtual ~IBavinCmn_View();

    /// Holds what is shown over the drawing for a while, such as carets and markers. May be null.
    virtual std::shared_ptr<Transient::IObjectMgr> GetTransientObjectMgr() const = 0;
    /// The inside of the view's window in pixels, or nothing while it has no window.
    virtual std::optional<RECT> GetClientRect() const = 0;
};

/// A drawing that the application has open. It counts as live from its construction to its destruction.
class QMKHOST_API IBavinCmn_Doc
{
public:
    IBavinCmn_Doc(const IBavinCmn_Doc&) = delete;
    IBavinCmn_Doc& operator=(const IBavinCmn_Doc&) = delete;
    virtual ~IBavinCmn_Doc();

    /// The formatting rules that new texts follow: 1500, 1600, 1700 or 1800.
    virtual int32_t GetTextFormatterID() const = 0;
    virtual const ColorSystem::ColorContext& GetColorContext() const = 0;
    /// May be null.
    virtual IBavinCmn_View* GetActiveView() const = 0;
    /// Entries may be null.
    virtual std::vector<IBavinCmn_View*> GetViews() const = 0;

protected:
    IBavinCmn_Doc();
};

namespace BavinCmn {

/// A number that stands for the document while the process runs; 0 for null. The pointer is not followed.
QMKHOST_API uint64_t GetDocumentIdentity(const IBavinCmn_Doc* document);
/// The live document with this identity, or null. Any number is safe to ask for.
QMKHOST_API const IBavinCmn_Doc* FindLiveDocument(uint64_t identity);

/// The document if it is still live, else null. The pointer is not followed.
inline const IBavinCmn_Doc* LiveDocumentOrNull(const IBavinCmn_Doc* document)
{
    return FindLiveDocument(GetDocumentIdentity(document));
}

/// The document that the user is working in, or null.
QMKHOST_API const IBavinCmn_Doc* GetActiveDocument();

} // namespace BavinCmn
