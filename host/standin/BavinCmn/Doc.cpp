/*
 * Keeps a registry, under one mutex, of the documents that exist and of the active one. Documents
 * enter it on construction and leave it on destruction, which lets an identity number be turned
 * back into a pointer only while a listed document has it.
 */
#include <BavinCmn/Doc.h>

#include <control/Document.h>

#include <algorithm>
#include <mutex>

namespace {

struct OpenDocuments
{
    std::mutex mutex;
    std::vector<const IBavinCmn_Doc*> live;
    const IBavinCmn_Doc* active = nullptr;
};

OpenDocuments& Documents()
{
    static OpenDocuments documents;
    return documents;
}

} // namespace

IBavinCmn_View::~IBavinCmn_View() = default;

IBavinCmn_Doc::IBavinCmn_Doc()
{
    OpenDocuments& documents = Documents();
    const std::lock_guard lock(documents.mutex);
    documents.live.push_back(this);
}

IBavinCmn_Doc::~IBavinCmn_Doc()
{
    OpenDocuments& documents = Documents();
    const std::lock_guard lock(documents.mutex);
    std::erase(documents.live, this);
    // Without this, GetActiveDocument would go on returning a destroyed document.
    if (documents.active == this)
        documents.active = nullptr;
}

uint64_t BavinCmn::GetDocumentIdentity(const IBavinCmn_Doc* document)
{
    return reinterpret_cast<uintptr_t>(document);
}

// The number is only compared with the listed addresses and never dereferenced, so passing the
// identity of a destroyed document is allowed.
const IBavinCmn_Doc* BavinCmn::FindLiveDocument(uint64_t identity)
{
    // Zero is what a null document yields as its identity.
    if (identity == 0)
        return nullptr;
    OpenDocuments& documents = Documents();
    const std::lock_guard lock(documents.mutex);
    const auto found = std::ranges::find(documents.live, identity, GetDocumentIdentity);
    return found == documents.live.end() ? nullptr : *found;
}

const IBavinCmn_Doc* BavinCmn::GetActiveDocument()
{
    OpenDocuments& documents = Documents();
    const std::lock_guard lock(documents.mutex);
    return documents.active;
}

void HostControl::Document::Activate() const
{
    OpenDocuments& documents = Documents();
    const std::lock_guard lock(documents.mutex);
    documents.active = this;
}
