#pragma once

#include <BvnPlatform/Export.h>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace BvnUtils {

/// One immutable value of any type that has == and <, or nothing.
///
/// The type is kept exactly: an int32_t is not a uint32_t, a bool or an enum, and a T* is not a const T*.
/// Numbers, enums and pointers lie in the holder itself. Larger values are shared between copies, so copying a holder
/// never allocates, and holders that share a value may be used on different threads.
class QMKHOST_API Any
{
public:
    Any() = default;

    template <typename T>
    requires(!std::same_as<T, Any>) Any(T value) : m_type(&kTypeOf<T>)
    {
        static_assert(!std::same_as<T, const char16_t*> && !std::same_as<T, const char*>, "hold a string instead");
        if constexpr (kIsInline<T>)
            ::new (m_storage.bytes) T(value);
        else
            m_storage.box = new Box<T>(std::move(value));
    }

    Any(const Any& other) noexcept : m_type(other.m_type), m_storage(other.m_storage)
    {
        if (IsBoxed())
            m_storage.box->holders.fetch_add(1, std::memory_order_relaxed);
    }

    Any(Any&& other) noexcept : m_type(std::exchange(other.m_type, nullptr)), m_storage(other.m_storage) {}

    Any& operator=(Any other) noexcept
    {
        std::swap(m_type, other.m_type);
        std::swap(m_storage, other.m_storage);
        return *this;
    }

    ~Any()
    {
        if (IsBoxed())
            ReleaseBox();
    }

    bool IsEmpty() const { return m_type == nullptr; }

    template <typename T>
    bool Is() const
    {
        // Each library has its own copy of a type's record.
        return m_type == &kTypeOf<T> || (m_type && m_type->info == typeid(T));
    }

    /// Null when the holder is empty or holds another type.
    template <typename T>
    const T* TryGet() const
    {
        return Is<T>() ? &ValueIn<T>(m_storage) : nullptr;
    }

    /// Throws std::bad_cast when the holder is empty or holds another type.
    template <typename T>
    const T& Get() const
    {
        if (!Is<T>())
            ThrowBadCast();
        return ValueIn<T>(m_storage);
    }

    bool HasSameTypeAs(const Any& other) const;

    /// Equal when both are empty, or hold equal values of one type.
    bool operator==(const Any& other) const;

    /// Empty first, then by type, then by value.
    bool operator<(const Any& other) const;

    /// Equal holders have equal hashes. Only integers, enums, pointers and strings are told apart.
    size_t Hash() const { return m_type ? m_type->hash(m_storage) : 0; }

private:
    struct BoxBase
    {
        std::atomic<uint32_t> holders{1};
    };

    template <typename T>
    struct Box : BoxBase
    {
        explicit Box(T&& initial) : value(std::move(initial)) {}
        const T value;
    };

    union Storage
    {
        BoxBase* box = nullptr;
        unsigned char bytes[sizeof(void*)];
    };

    struct Type
    {
        const std::type_info& info;
        bool (*equal)(const Storage&, const Storage&);
        bool (*less)(const Storage&, const Storage&);
        size_t (*hash)(const Storage&);
        void (*deleteBox)(BoxBase*); // null for a type that is held inline
    };

    template <typename T>
    static constexpr bool kIsInline = sizeof(T) <= sizeof(Storage) && std::is_trivially_copyable_v<T>;

    template <typename T>
    static const T& ValueIn(const Storage& storage)
    {
        if constexpr (kIsInline<T>)
            return *std::launder(reinterpret_cast<const T*>(storage.bytes));
        else
            return static_cast<const Box<T>*>(storage.box)->value;
    }

    template <typename T>
    static bool Equal(const Storage& a, const Storage& b)
    {
        return ValueIn<T>(a) == ValueIn<T>(b);
    }

    template <typename T>
    static bool Less(const Storage& a, const Storage& b)
    {
        return ValueIn<T>(a) < ValueIn<T>(b);
    }

    template <typename T>
    static size_t HashOf([[maybe_unused]] const Storage& storage)
    {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                      std::same_as<T, std::u16string>)
            return std::hash<T>()(ValueIn<T>(storage));
        else
            return 0;
    }

    template <typename T>
    static void DeleteBox(BoxBase* box)
    {
        delete static_cast<Box<T>*>(box);
    }

    template <typename T>
    static constexpr Type kTypeOf{typeid(T), &Equal<T>, &Less<T>, &HashOf<T>, kIsInline<T> ? nullptr : &DeleteBox<T>};

    [[noreturn]] static void ThrowBadCast();

    bool IsBoxed() const { return m_type && m_type->deleteBox; }
    void ReleaseBox() noexcept;

    const Type* m_type = nullptr;
    Storage m_storage;
};

} // namespace BvnUtils
