/*
 * Numbers the entries of a text's lists and keeps entries, lists and their array linked. An array
 * holds lists, a list holds entries in order, and an entry points to one paragraph. A change to a
 * list's entries ends in Renumber, which works out the strings from the paragraphs' depths and
 * hands them to the entries, and these have the bullet shaped again. A list's pointer to its array
 * does not own it, so the array clears it on letting the list go. Copies go through a context that
 * maps originals to copies, which lets objects that refer to each other be copied.
 */
#include "core/LevelList.h"

#include <algorithm>
#include <utility>

#include <QmkTxt/LevelListStyle.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

namespace QmkTxt {

LEVEL* LEVEL::Duplicate(BvnUtl::IDuplicationContext*) const
{
    return new LEVEL;
}

std::shared_ptr<BvnUtl::IDuplicatable> LEVEL::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    return MapAndCopyTo(std::make_shared<LEVEL>(), context);
}

void LEVEL::CopyTo(BvnUtl::IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<LEVEL&>(target);
    copy.m_string = m_string;
    // The list's copy goes on to its entries and their paragraphs, so copying one entry can bring
    // the whole list along.
    copy.m_paragraph = context->FindOrDuplicateMappedInstance(m_paragraph);
    copy.m_list = context->FindOrDuplicateMappedPtrInstance(m_list);
}

const IParagraph* LEVEL::GetParagraph() const
{
    return m_paragraph;
}

const ILevelList* LEVEL::GetLevelList() const
{
    return m_list.get();
}

void LEVEL::SetLevelString(BvnPlatform::BvnStringT text)
{
    m_string = std::move(text);
    // Only index 0, where the bullet stands, is shaped. A paragraph that is not shaped yet, or
    // holds no entry yet, is left alone.
    if (m_paragraph && m_paragraph->IsShaped() && m_paragraph->Level())
        m_paragraph->ShapeRange(0, 0);
}

std::shared_ptr<LEVEL> LEVEL::InsertAfter(PARAGRAPH& paragraph) const
{
    return m_list ? m_list->InsertAfter(this, paragraph) : nullptr;
}

std::shared_ptr<LEVEL> LEVEL::InsertBefore(PARAGRAPH& paragraph) const
{
    return m_list ? m_list->InsertBefore(this, paragraph) : nullptr;
}

void LEVEL::Abandon()
{
    m_paragraph = nullptr;
    // Moving the list out of the member breaks the ownership cycle, and the local pointer keeps
    // the list alive until Unlink is done. The caller must hold this entry, since Unlink drops the
    // list's hold on it. A second call finds no list and does nothing.
    if (const std::shared_ptr<LEVELLIST> list = std::move(m_list))
        list->Unlink(this, LEVELLIST::Refresh::None);
}

LEVELLIST* LEVELLIST::Duplicate(BvnUtl::IDuplicationContext*) const
{
    return new LEVELLIST;
}

std::shared_ptr<BvnUtl::IDuplicatable> LEVELLIST::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    return MapAndCopyTo(std::make_shared<LEVELLIST>(), context);
}

namespace {

bool ListsJoinOnlyWhenReached(BvnUtl::IDuplicationContext& context)
{
    // A context of another kind answers false, and the array then copies its lists itself.
    const auto* textContext = dynamic_cast<const IDuplicationContext*>(&context);
    return textContext && textContext->GetOnlyDuplicateLevelListIndirectly();
}

/// The running numbers of a list, one for each depth down to the current one.
class LevelCounters
{
public:
    /// Those of the next entry.
    const std::vector<int>& Next(int32_t depth)
    {
        const size_t size = static_cast<size_t>(depth) + 1;
        // Compared before the resize, which cuts off deeper counters and starts new ones at 1.
        // Only a depth that was already there counts up: depths 0, 0, 1, 1, 0, 2 give 1, 2, 2.1,
        // 2.2, 3, 3.1.1.
        const bool continuesDepth = size <= m_counters.size();
        m_counters.resize(size, 1);
        if (continuesDepth)
            ++m_counters.back();
        return m_counters;
    }

private:
    std::vector<int> m_counters;
};

} // namespace

void LEVELLIST::CopyTo(BvnUtl::IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<LEVELLIST&>(target);
    copy.m_container = context->FindOrDuplicateMappedInstance(m_container);
    // Otherwise the array's copy constructor adds the list, and adding it here too would enter it
    // twice.
    if (copy.m_container && ListsJoinOnlyWhenReached(*context))
        copy.m_container->AddList(copy.shared_from_this());

    copy.m_entries.reserve(m_entries.size());
    for (const std::shared_ptr<LEVEL>& entry : m_entries)
        copy.m_entries.push_back(context->FindOrDuplicateMappedPtrInstance(entry));
}

const IText* LEVELLIST::GetText() const
{
    return m_container ? m_container->GetText() : nullptr;
}

int32_t LEVELLIST::IndexInContainer() const
{
    if (!m_container)
        return kNoIndex;
    const auto& lists = m_container->m_lists;
    const auto found = std::ranges::find(lists, this, &std::shared_ptr<LEVELLIST>::get);
    return found == lists.end() ? kNoIndex : static_cast<int32_t>(found - lists.begin());
}

int32_t LEVELLIST::IndexOf(const LEVEL* entry) const
{
    // Lists grow and are torn down at their end.
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (m_entries[i].get() == entry)
            return i;
    }
    return kNoIndex;
}

std::shared_ptr<LEVEL> LEVELLIST::InsertAt(int32_t index, PARAGRAPH& paragraph)
{
    auto entry = std::make_shared<LEVEL>(paragraph, shared_from_this());
    // The entry is in place before the numbering, so it is counted at once or when the deferral
    // ends. The index runs from 0 to the count, which appends.
    m_entries.insert(m_entries.begin() + index, entry);
    Renumber(Refresh::Changed);
    return entry;
}

std::shared_ptr<LEVEL> LEVELLIST::InsertAfter(const LEVEL* position, PARAGRAPH& paragraph)
{
    const int32_t index = IndexOf(position);
    return index == kNoIndex ? nullptr : InsertAt(index + 1, paragraph);
}

std::shared_ptr<LEVEL> LEVELLIST::InsertBefore(const LEVEL* position, PARAGRAPH& paragraph)
{
    const int32_t index = IndexOf(position);
    return index == kNoIndex ? nullptr : InsertAt(index, paragraph);
}

std::shared_ptr<LEVEL> LEVELLIST::Append(PARAGRAPH& paragraph)
{
    return InsertAt(GetCount(), paragraph);
}

void LEVELLIST::Remove(const LEVEL* entry)
{
    Unlink(entry, Refresh::Changed);
}

void LEVELLIST::Unlink(const LEVEL* entry, Refresh refresh)
{
    const int32_t index = IndexOf(entry);
    // An entry that is already gone is no error: after Remove it still points to its list, so a
    // later Abandon comes here again.
    if (index == kNoIndex)
        return;

    // The entry and the container may be this list's last owners.
    const std::shared_ptr<LEVELLIST> self = shared_from_this();
    m_entries.erase(m_entries.begin() + index);
    Renumber(refresh);
    if (m_entries.empty() && m_container)
        m_container->RemoveList(this);
}

void LEVELLIST::UpdateLevelStrings()
{
    // Strings that stay equal are handed out too, so that every bullet is shaped again.
    Renumber(Refresh::All);
}

void LEVELLIST::Renumber(Refresh refresh)
{
    if (refresh == Refresh::None)
        return;
    if (m_container && m_container->m_deferrals > 0) {
        // The broader demand wins: a Changed that follows an All leaves All owed. This relies on
        // the order of the enumerators.
        m_owed = std::max(m_owed, refresh);
        return;
    }

    LevelCounters counters;
    for (const std::shared_ptr<LEVEL>& entry : m_entries) {
        const PARAGRAPH* paragraph = entry->_GetParagraph();
        // An entry without a paragraph takes no number, so the count runs on as if it were not
        // there.
        if (!paragraph)
            continue;
        const int32_t depth = paragraph->GetLevelIndent();
        const TXT_Attributes& attributes = paragraph->GetAttributes();
        BvnPlatform::BvnStringT text =
            attributes.GetBulletLevelListStyle(depth)->GetLevelString(counters.Next(depth), attributes);
        // Skipping equal strings saves shaping bullets that keep their number, such as those above
        // an insertion.
        if (refresh == Refresh::All || text != entry->GetLevelString())
            entry->SetLevelString(std::move(text));
    }
}

LEVELLISTARRAY::LEVELLISTARRAY(const LEVELLISTARRAY& source, BvnUtl::IDuplicationContext& context)
    : m_text(context.FindMappedInstance(source.m_text))
{
    // Mapped before any list is copied, because a list looks up its container in the context and
    // must find this array there.
    context.MapInstance(&source, this);
    if (ListsJoinOnlyWhenReached(context))
        return;
    for (const std::shared_ptr<LEVELLIST>& list : source.m_lists)
        AddList(context.FindOrDuplicateMappedPtrInstance(list));
}

LEVELLISTARRAY::~LEVELLISTARRAY()
{
    Clear();
}

LEVELLISTARRAY* LEVELLISTARRAY::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new LEVELLISTARRAY(*this, *context);
}

const IText* LEVELLISTARRAY::GetText() const
{
    return m_text;
}

std::shared_ptr<LEVELLIST> LEVELLISTARRAY::CreateList()
{
    AddList(std::make_shared<LEVELLIST>());
    return m_lists.back();
}

void LEVELLISTARRAY::AddList(std::shared_ptr<LEVELLIST> list)
{
    list->SetContainer(this);
    m_lists.push_back(std::move(list));
}

void LEVELLISTARRAY::AdoptAll(std::unique_ptr<LEVELLISTARRAY> other)
{
    if (!other)
        return;
    // `other` still holds the lists when it is destroyed. By then they name this array as their
    // container, so its Clear leaves that pointer alone.
    for (const std::shared_ptr<LEVELLIST>& list : other->m_lists)
        AddList(list);
}

void LEVELLISTARRAY::SwapContents(LEVELLISTARRAY& other)
{
    m_lists.swap(other.m_lists);
    // The texts and deferral counts stay where they are, so each list must be pointed at the array
    // that holds it now.
    for (LEVELLISTARRAY* array : {this, &other}) {
        for (const std::shared_ptr<LEVELLIST>& list : array->m_lists)
            list->SetContainer(array);
    }
}

void LEVELLISTARRAY::RemoveList(const LEVELLIST* list)
{
    const auto found = std::ranges::find(m_lists, list, &std::shared_ptr<LEVELLIST>::get);
    if (found == m_lists.end())
        return;
    // Done before the erase, which may destroy the list.
    Disown(**found);
    m_lists.erase(found);
}

void LEVELLISTARRAY::Clear()
{
    // Without this, a list kept alive by its entries would point to a destroyed array.
    for (const std::shared_ptr<LEVELLIST>& list : m_lists)
        Disown(*list);
    m_lists.clear();
}

void LEVELLISTARRAY::Disown(LEVELLIST& list) const
{
    if (list.GetContainer() == this)
        list.SetContainer(nullptr);
}

DeferredRenumbering::~DeferredRenumbering()
{
    // Guards can nest: with two, the inner one takes the count from 2 to 1 and leaves the work to
    // the outer. The count must reach 0 before the loop, or Renumber would only note the debt
    // again.
    if (--m_lists.m_deferrals > 0)
        return;
    for (const std::shared_ptr<LEVELLIST>& list : m_lists.m_lists)
        list->Renumber(std::exchange(list->m_owed, LEVELLIST::Refresh::None));
}

} // namespace QmkTxt
