#pragma once

#include <QmkTxt/Export.h>
#include <QmkTxt/IBase.h>
#include <QmkTxt/StyleDuplicationContext.h>

#include <memory>

struct SHAREDDATA;
struct TEXTINFO;

namespace QmkTxt {

/// What the copies of texts, frames, paragraphs and level lists ask of their context.
class QMKTXT_API IDuplicationContext : public virtual QmkSty::IDuplicationContext
{
public:
    /// The text side of the context that Duplicate or CopyTo was given. Throws std::bad_cast when it has none.
    static IDuplicationContext& From(BvnUtl::IDuplicationContext* context);

    virtual TEXTINFO* GetDestinationTextInfo() const = 0;
    virtual bool GetPreserveFittedTextInfo() const = 0;
    virtual bool GetPreserveSelectedText() const = 0;
    virtual bool GetNoCharsForBackupForNewParagraphs() const = 0;
    /// The record that copied paragraphs refer to; null leaves them with their source's.
    virtual SHAREDDATA* GetSharedDataForNewParagraphs() const = 0;
    virtual bool GetShouldDuplicateLevelForNewParagraphs() const = 0;
    virtual bool GetOnlyDuplicateLevelListIndirectly() const = 0;
};

/// Copies keep their places along a path.
enum class EPreserveFittedTextInfo
{
    No,
    Yes,
};

/// Copied paragraphs refer to a copy of the source's shared record, and so can outlive the source.
enum class ECopySharedDataContents
{
    No,
    Yes,
};

/// Copied paragraphs get no characters, as in a backup of the layout alone.
enum class ENoCharsForBackup
{
    No,
    Yes,
};

/// Copied paragraphs get a copy of their entry in a level list.
enum class EDuplicateParagraphLevel
{
    No,
    Yes,
};

/// A level list is copied only when one of its paragraphs is.
enum class EOnlyDuplicateLevelListIndirectly
{
    No,
    Yes,
};

/// Any value but Yes means no.
struct DuplicationOptions
{
    EPreserveFittedTextInfo preserveFittedTextInfo{};
    ECopySharedDataContents copySharedDataContents{};
    ENoCharsForBackup noCharsForBackup{};
    EDuplicateParagraphLevel duplicateParagraphLevel{};
    EOnlyDuplicateLevelListIndirectly onlyDuplicateLevelListIndirectly{};
};

/// Where a text lives, and so where its copies will.
struct TextHome
{
    TEXTINFO* textInfo = nullptr;
    WStyleList* styleList = nullptr;
    BvnFOM::FOMStyleSheet* styleSheet = nullptr;
};

/// A text, as far as a duplication context needs to know it.
class QMKTXT_API IDuplicationSource : public IBase
{
public:
    virtual TextHome GetHome() const = 0;
    /// A copy of the first paragraph's shared record that belongs to no text; null when there is no paragraph.
    virtual std::shared_ptr<SHAREDDATA> DuplicateSharedData(IDuplicationContext& context) const = 0;
};

/// The context for copying a text, or parts of one, within its document. It lives for one copy operation.
/// A copy of a context knows the same instances and refers to the same shared record.
class QMKTXT_API DuplicationContext final : public IDuplicationContext,
                                            public BvnUtl::DuplicationContextImpl,
                                            public QmkSty::DuplicationContextImpl,
                                            public BvnFOM::DuplicationContextImpl
{
public:
    /// With a destination, the copies of the source's parts belong to that text; it may be the source itself.
    DuplicationContext(const IDuplicationSource& source, IDuplicationSource* destination,
                       const DuplicationOptions& options = {});
    /// For objects outside any text. There is no shared record to copy.
    explicit DuplicationContext(const TextHome& home, const DuplicationOptions& options = {});

    bool IsDeepCopy() const override;
    TEXTINFO* GetDestinationTextInfo() const override;
    bool GetPreserveFittedTextInfo() const override;
    bool GetPreserveSelectedText() const override;
    bool GetNoCharsForBackupForNewParagraphs() const override;
    SHAREDDATA* GetSharedDataForNewParagraphs() const override;
    bool GetShouldDuplicateLevelForNewParagraphs() const override;
    bool GetOnlyDuplicateLevelListIndirectly() const override;

    void SetNoCharsForBackupForNewParagraphs(ENoCharsForBackup noChars);
    /// The record stays the caller's.
    void SetSharedDataForNewParagraphs(SHAREDDATA* sharedData);
    /// The record made for ECopySharedDataContents, or null. Whoever keeps the copied paragraphs must keep it too.
    const std::shared_ptr<SHAREDDATA>& GetCopiedSharedData() const { return m_copiedSharedData; }

private:
    TEXTINFO* m_textInfo;
    DuplicationOptions m_options;
    std::shared_ptr<SHAREDDATA> m_copiedSharedData;
    SHAREDDATA* m_sharedDataForNewParagraphs = nullptr;
};

} // namespace QmkTxt
