#pragma once

#include <memory>
#include <vector>

#include <QmkTxt/LevelList.h>

class PARAGRAPH;
class TextImp;

namespace QmkTxt {

class LEVELLIST;
class LEVELLISTARRAY;

/// An entry and its list own each other until the entry is removed, at the latest when its paragraph is destroyed.
class LEVEL final : public ILevel
{
public:
    LEVEL() = default;
    LEVEL(PARAGRAPH& paragraph, std::shared_ptr<LEVELLIST> list) : m_paragraph(&paragraph), m_list(std::move(list)) {}

    LEVEL* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    std::shared_ptr<BvnUtl::IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    /// Copies the paragraph too, unless the context has a copy of it. Somebody must take that copy over.
    void CopyTo(BvnUtl::IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;

    const IParagraph* GetParagraph() const override;
    PARAGRAPH* _GetParagraph() const { return m_paragraph; }
    const ILevelList* GetLevelList() const override;
    LEVELLIST* _GetLevelList() const { return m_list.get(); }

    const BvnPlatform::BvnStringT& GetLevelString() const override { return m_string; }
    /// Shapes the bullet of a shaped paragraph again.
    void SetLevelString(BvnPlatform::BvnStringT text);

    /// A new entry beside this one, for the caller to give to the paragraph. Null when this one has left its list.
    std::shared_ptr<LEVEL> InsertAfter(PARAGRAPH& paragraph) const;
    std::shared_ptr<LEVEL> InsertBefore(PARAGRAPH& paragraph) const;

    /// Leaves the list without renumbering it, because the paragraph is going.
    void Abandon();

private:
    PARAGRAPH* m_paragraph = nullptr;
    std::shared_ptr<LEVELLIST> m_list;
    BvnPlatform::BvnStringT m_string;
};

/// Always held by a shared pointer. Every change renumbers the whole list: see DeferredRenumbering for many changes.
class LEVELLIST final : public ILevelList, public std::enable_shared_from_this<LEVELLIST>
{
public:
    LEVELLIST* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    std::shared_ptr<BvnUtl::IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    void CopyTo(BvnUtl::IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;

    int32_t GetCount() const override { return static_cast<int32_t>(m_entries.size()); }
    LEVEL& GetAt(int32_t index) const override { return *m_entries[index < 0 ? 0 : index]; }
    const IText* GetText() const override;

    /// Null once the list is in none.
    LEVELLISTARRAY* GetContainer() const { return m_container; }
    void SetContainer(LEVELLISTARRAY* container) { m_container = container; }
    /// -1 when the list is in none.
    int32_t IndexInContainer() const;

    /// Each answers the new entry, for the caller to give to the paragraph; null when `position` is not in the list.
    std::shared_ptr<LEVEL> InsertAfter(const LEVEL* position, PARAGRAPH& paragraph);
    std::shared_ptr<LEVEL> InsertBefore(const LEVEL* position, PARAGRAPH& paragraph);
    std::shared_ptr<LEVEL> Append(PARAGRAPH& paragraph);
    /// The list leaves its container with its last entry.
    void Remove(const LEVEL* entry);

    /// For when a depth or a list style has changed.
    void UpdateLevelStrings();

private:
    friend class LEVEL;
    friend class DeferredRenumbering;

    /// The entries that are handed their string, and so have their bullet shaped again. Later values cover more.
    enum class Refresh
    {
        None,
        Changed,
        All,
    };

    int32_t IndexOf(const LEVEL* entry) const;
    std::shared_ptr<LEVEL> InsertAt(int32_t index, PARAGRAPH& paragraph);
    void Unlink(const LEVEL* entry, Refresh refresh);
    void Renumber(Refresh refresh);

    LEVELLISTARRAY* m_container = nullptr;
    std::vector<std::shared_ptr<LEVEL>> m_entries;
    Refresh m_owed = Refresh::None;
};

class LEVELLISTARRAY final : public ILevelListContainer
{
public:
    explicit LEVELLISTARRAY(TextImp* text) : m_text(text) {}
    /// For the text that the context maps the source's to, if any.
    LEVELLISTARRAY(const LEVELLISTARRAY& source, BvnUtl::IDuplicationContext& context);
    LEVELLISTARRAY(const LEVELLISTARRAY&) = delete;
    LEVELLISTARRAY& operator=(const LEVELLISTARRAY&) = delete;
    ~LEVELLISTARRAY() override;

    LEVELLISTARRAY* Duplicate(BvnUtl::IDuplicationContext* context) const override;

    const IText* GetText() const override;
    TextImp* _GetText() const { return m_text; }
    void SetText(TextImp* text) { m_text = text; }

    int32_t GetCount() const override { return static_cast<int32_t>(m_lists.size()); }
    LEVELLIST& GetAt(int32_t index) const override { return *m_lists[index]; }

    std::shared_ptr<LEVELLIST> CreateList();
    void AddList(std::shared_ptr<LEVELLIST> list);
    /// Takes all lists of the other array, which may be null.
    void AdoptAll(std::unique_ptr<LEVELLISTARRAY> other);
    /// The lists change arrays, and with that texts.
    void SwapContents(LEVELLISTARRAY& other);
    void RemoveList(const LEVELLIST* list);
    void Clear();

private:
    friend class LEVELLIST;
    friend class DeferredRenumbering;

    /// A list lives on in its entries, and may have been added to another array since.
    void Disown(LEVELLIST& list) const;

    std::vector<std::shared_ptr<LEVELLIST>> m_lists;
    TextImp* m_text;
    int32_t m_deferrals = 0;
};

/// While one lives, the lists of the array keep their strings. Those that changed are renumbered once, at its end.
class DeferredRenumbering
{
public:
    explicit DeferredRenumbering(LEVELLISTARRAY& lists) : m_lists(lists) { ++m_lists.m_deferrals; }
    DeferredRenumbering(const DeferredRenumbering&) = delete;
    DeferredRenumbering& operator=(const DeferredRenumbering&) = delete;
    ~DeferredRenumbering();

private:
    LEVELLISTARRAY& m_lists;
};

} // namespace QmkTxt
