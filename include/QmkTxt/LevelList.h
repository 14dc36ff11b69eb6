#pragma once

#include <cstdint>

#include <BvnPlatform/String.h>
#include <QmkTxt/IBase.h>

namespace QmkTxt {

class ILevelList;
class IParagraph;
class IText;

/// One paragraph's place in a numbered or bulleted list.
class QMKTXT_API ILevel : public IBase
{
public:
    virtual const IParagraph* GetParagraph() const = 0;
    virtual const ILevelList* GetLevelList() const = 0;
    /// The number or bullet text that the paragraph shows, such as "1.2".
    virtual const BvnPlatform::BvnStringT& GetLevelString() const = 0;
};

/// Paragraphs that are numbered together, whatever lies between them.
class QMKTXT_API ILevelList : public IBase
{
public:
    virtual int32_t GetCount() const = 0;
    /// The first entry for a negative index. The index must be below the count.
    virtual const ILevel& GetAt(int32_t index) const = 0;
    /// Null once the list belongs to no text.
    virtual const IText* GetText() const = 0;
};

/// The lists of a text.
class QMKTXT_API ILevelListContainer : public IBase
{
public:
    virtual int32_t GetCount() const = 0;
    /// The index is not checked.
    virtual const ILevelList& GetAt(int32_t index) const = 0;
    virtual const IText* GetText() const = 0;
};

} // namespace QmkTxt
