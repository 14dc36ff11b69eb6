/*
 * Carries what one copying run needs to know: the destination's style list, style sheet and text
 * info, the options, and the shared data that new paragraphs get. The duplicating code receives
 * the context and asks it through the getters, while the base class is built from the home's style
 * objects.
 */
#include <QmkTxt/DuplicationContext.h>

#include <typeinfo>

namespace QmkTxt {

IDuplicationContext& IDuplicationContext::From(BvnUtl::IDuplicationContext* context)
{
    // Dereferencing null would be undefined, so null fails with the same exception as a context of
    // another type.
    if (!context)
        throw std::bad_cast();
    return dynamic_cast<IDuplicationContext&>(*context);
}

DuplicationContext::DuplicationContext(const TextHome& home, const DuplicationOptions& options)
    : QmkSty::DuplicationContextImpl(home.styleList, home.styleSheet), m_textInfo(home.textInfo), m_options(options)
{}

DuplicationContext::DuplicationContext(const IDuplicationSource& source, IDuplicationSource* destination,
                                       const DuplicationOptions& options)
    : DuplicationContext(source.GetHome(), options)
{
    // Mapped before the shared data is copied, as that copying is handed this context and may look
    // the source up.
    if (destination)
        MapInstance(&source, destination);
    if (options.copySharedDataContents == ECopySharedDataContents::Yes) {
        m_copiedSharedData = source.DuplicateSharedData(*this);
        // Only a bare pointer is passed on; m_copiedSharedData has to keep the copy alive while
        // new paragraphs are made from it.
        SetSharedDataForNewParagraphs(m_copiedSharedData.get());
    }
}

bool DuplicationContext::IsDeepCopy() const
{
    return true;
}

TEXTINFO* DuplicationContext::GetDestinationTextInfo() const
{
    return m_textInfo;
}

bool DuplicationContext::GetPreserveFittedTextInfo() const
{
    return m_options.preserveFittedTextInfo == EPreserveFittedTextInfo::Yes;
}

bool DuplicationContext::GetPreserveSelectedText() const
{
    return false;
}

bool DuplicationContext::GetNoCharsForBackupForNewParagraphs() const
{
    return m_options.noCharsForBackup == ENoCharsForBackup::Yes;
}

SHAREDDATA* DuplicationContext::GetSharedDataForNewParagraphs() const
{
    return m_sharedDataForNewParagraphs;
}

bool DuplicationContext::GetShouldDuplicateLevelForNewParagraphs() const
{
    return m_options.duplicateParagraphLevel == EDuplicateParagraphLevel::Yes;
}

bool DuplicationContext::GetOnlyDuplicateLevelListIndirectly() const
{
    return m_options.onlyDuplicateLevelListIndirectly == EOnlyDuplicateLevelListIndirectly::Yes;
}

void DuplicationContext::SetNoCharsForBackupForNewParagraphs(ENoCharsForBackup noChars)
{
    m_options.noCharsForBackup = noChars;
}

void DuplicationContext::SetSharedDataForNewParagraphs(SHAREDDATA* sharedData)
{
    m_sharedDataForNewParagraphs = sharedData;
}

} // namespace QmkTxt
