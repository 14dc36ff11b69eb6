#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QmkTxt/Ranges.h>

#include "core/SlotPtr.h"

/// A sequence of owned elements that is cheap to edit where it was last edited. The elements before the gap lie in
/// one vector, and those behind it in another in reverse order, so both grow and shrink at the gap.
///
/// Elements never move in memory; only the slots that own them do. Indexes are the caller's to keep in range.
template <typename T, typename Slot = std::unique_ptr<T>>
class WGapArray
{
public:
    /// How an element is handed in and out: owned, and given back in the slot's own way.
    using Owned = std::unique_ptr<T, typename Slot::deleter_type>;

    class Iterator
    {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const WGapArray& array, int32_t index) : m_array(&array), m_index(index) {}

        T& operator*() const { return *m_array->GetAt(m_index); }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) { return {*m_array, m_index++}; }
        bool operator==(const Iterator&) const = default;

    private:
        const WGapArray* m_array = nullptr;
        int32_t m_index = 0;
    };

    WGapArray() = default;
    WGapArray(WGapArray&&) noexcept = default;
    WGapArray& operator=(WGapArray&&) noexcept = default;

    /// Copies the elements by value, and leaves the gap where the source has it.
    WGapArray(const WGapArray& source) { *this = source; }
    WGapArray& operator=(const WGapArray& source)
    {
        AssignCopies(source, [](const T& element) { return std::make_unique<T>(element); });
        return *this;
    }

    int32_t Size() const { return static_cast<int32_t>(m_front.size() + m_back.size()); }
    bool IsEmpty() const { return m_front.empty() && m_back.empty(); }
    int32_t GapPosition() const { return static_cast<int32_t>(m_front.size()); }

    T* GetAt(int32_t index) const
    {
        assert(0 <= index && index < Size());
        return index < GapPosition() ? m_front[index].get() : m_back[Size() - 1 - index].get();
    }

    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, Size()}; }

    void MoveGap(int32_t index)
    {
        assert(0 <= index && index <= Size());
        if (index == GapPosition())
            return;
        if (index < GapPosition())
            MoveTail(m_front, m_back, GapPosition() - index);
        else
            MoveTail(m_back, m_front, index - GapPosition());
    }

    T* InsertAt(int32_t index, Owned element)
    {
        MoveGap(index);
        return m_front.emplace_back(std::move(element)).get();
    }

    /// Room for that many elements in all, for a caller that is about to insert them at the gap.
    void Reserve(int32_t count)
    {
        if (count > Size())
            m_front.reserve(m_front.size() + static_cast<size_t>(count - Size()));
    }

    /// Takes an element out and hands it over.
    Owned TakeAt(int32_t index)
    {
        // Backspacing removes the element just before the gap, which needs no move.
        const bool beforeGap = index == GapPosition() - 1;
        if (!beforeGap)
            MoveGap(index);
        std::vector<Slot>& side = beforeGap ? m_front : m_back;
        Owned element(side.back().release());
        side.pop_back();
        return element;
    }

    void EraseAt(int32_t index) { TakeAt(index); }

    /// Gives back the room that growing left unused.
    void ReleaseSpareRoom()
    {
        m_front.shrink_to_fit();
        m_back.shrink_to_fit();
    }

    /// Destroys the elements and gives the storage back. The array is already empty when their destructors run.
    void DeleteAll()
    {
        const std::vector<Slot> back = std::exchange(m_back, {});
        const std::vector<Slot> front = std::exchange(m_front, {});
    }

    /// The index of the element that a slot of this array holds; -1 for any other address.
    int32_t IndexOfSlot(const Slot* slot) const
    {
        if (Holds(m_front, slot))
            return static_cast<int32_t>(slot - m_front.data());
        if (Holds(m_back, slot))
            return Size() - 1 - static_cast<int32_t>(slot - m_back.data());
        return QmkTxt::kNoIndex;
    }

    /// Replaces the elements by what `copy` makes of the source's, and leaves the gap where the source has it.
    template <typename Copy>
    void AssignCopies(const WGapArray& source, Copy copy)
    {
        if (&source == this)
            return;
        DeleteAll();
        m_front.reserve(source.m_front.size());
        m_back.reserve(source.m_back.size());
        for (const Slot& slot : source.m_front)
            m_front.emplace_back(copy(*slot.get()));
        for (const Slot& slot : source.m_back)
            m_back.emplace_back(copy(*slot.get()));
    }

private:
    static bool Holds(const std::vector<Slot>& side, const Slot* slot)
    {
        return std::less_equal<>()(side.data(), slot) && std::less<>()(slot, side.data() + side.size());
    }

    /// Only the growth can fail, and it comes before anything moves.
    static void MoveTail(std::vector<Slot>& from, std::vector<Slot>& to, int32_t count)
    {
        if (const size_t needed = to.size() + count; needed > to.capacity())
            to.reserve(std::max(needed, 2 * to.capacity()));
        for (; count > 0; --count) {
            to.push_back(std::move(from.back()));
            from.pop_back();
        }
    }

    std::vector<Slot> m_front;
    std::vector<Slot> m_back;
};

/// Owns an element and keeps it told where this slot is, so that the element can ask for its index without a search.
template <typename T, typename Deleter>
class WSlotPtr
{
public:
    using deleter_type = Deleter;

    explicit WSlotPtr(std::unique_ptr<T, Deleter> element) noexcept : m_element(std::move(element)) { Tell(this); }
    WSlotPtr(WSlotPtr&& other) noexcept : WSlotPtr(std::move(other.m_element)) {}

    T* get() const { return m_element.get(); }
    T* release()
    {
        Tell(nullptr);
        return m_element.release();
    }

private:
    void Tell(const WSlotPtr* slot)
    {
        if (m_element)
            m_element->SetSlot(slot);
    }

    std::unique_ptr<T, Deleter> m_element;
};

/// The gap array of elements that know their slot (SetSlot) and their container (SetContainer).
template <typename T, typename Deleter = std::default_delete<T>>
class WSlotGapArray : public WGapArray<T, WSlotPtr<T, Deleter>>
{
public:
    using Base = WGapArray<T, WSlotPtr<T, Deleter>>;

    template <typename Container>
    T* InsertAt(int32_t index, Container* owner, typename Base::Owned element)
    {
        T* inserted = Base::InsertAt(index, std::move(element));
        inserted->SetContainer(owner);
        return inserted;
    }

    /// Replaces the elements by duplicates of the source's, and leaves the gap where the source has it.
    template <typename Context>
    void AssignDuplicates(const WSlotGapArray& source, Context& context)
    {
        this->AssignCopies(source, [&](const T& element) { return typename Base::Owned(element.Duplicate(context)); });
    }
};
