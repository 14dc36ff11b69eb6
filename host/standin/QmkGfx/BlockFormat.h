#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <QmkFnt/FontStyle.h>
#include <QmkGfx/Port.h>

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class IBavinCmn_Doc;

// How a block is laid out. It starts with a header: the tag "QBUD", the form (2 for 64 bits, 1 for 32 bits) and three
// zero bytes. Then come the calls, each as its kind (uint16), the length of its fields and its fields, and last an end
// call that holds the box of all that was drawn. Numbers are little-endian; counts and lengths are 64-bit in the
// 64-bit form and 32-bit in the other. A pointer is a presence byte followed by what it points to; a font number is
// followed by the face's name and character set, by which it is found again.
//
// A record is read and written by one function, Fields(io, record), so that the two cannot drift apart.

namespace StandIn::Block {

inline constexpr std::array<uint8_t, 4> kTag{'Q', 'B', 'U', 'D'};
inline constexpr size_t kHeaderSize = 8;
inline constexpr uint8_t kForm64 = 2;
inline constexpr uint8_t kForm32 = 1;

/// The kinds of call a block holds. Their numbers are stored: never reuse one.
enum class Call : uint16_t
{
    End = 0,
    AddClippingRegion = 1,
    RemoveClippingRegion = 2,
    AddGlobalTransfo = 3,
    RemoveGlobalTransfo = 4,
    PushMappingMode = 5,
    PopMappingMode = 6,
    BeginTextObject = 7,
    EndTextObject = 8,
    BeginTextGroup = 9,
    EndTextGroup = 10,
    TextFrame = 11,
    FontStyle = 12,
    DrawChars = 13,
    SimpleGlyphs = 14,
    PolyCurve = 15,
    DrawImageFromUDIIMG = 16,
    DrawImage = 17,
    BeginTextStream = 18,
    EndTextStream = 19,
    BeginParagraph = 20,
    CharInfo = 21,
    Characters = 22,
    EndParagraph = 23,
    SimpleText = 24,
};

/// Calls that carry text, as a clipboard reader tells text from pictures.
constexpr bool IsTextStreamCall(Call call)
{
    return call == Call::BeginTextStream || call == Call::EndTextStream || call == Call::BeginParagraph ||
           call == Call::CharInfo || call == Call::Characters || call == Call::EndParagraph ||
           call == Call::TextFrame || call == Call::SimpleText;
}

template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

/// A font number, which travels with the name of its face.
template <class N>
struct FontNumber
{
    N& number;
};
template <class N>
FontNumber(N&) -> FontNumber<N>;

template <class T>
inline constexpr bool kIsFontNumber = false;
template <class N>
inline constexpr bool kIsFontNumber<FontNumber<N>> = true;

/// The unsigned type that a number is stored as.
template <class T>
struct RawOf
{
    using type = std::make_unsigned_t<T>;
};
template <>
struct RawOf<bool>
{
    using type = uint8_t;
};
template <class T>
requires std::is_enum_v<T>
struct RawOf<T>
{
    using type = std::make_unsigned_t<std::underlying_type_t<T>>;
};

/// How font numbers are found again as a block is read.
struct FontLookup
{
    bool byDocument = false;
    const IBavinCmn_Doc* document = nullptr;
};

class Writer
{
public:
    Writer(std::vector<uint8_t>& bytes, bool wide) : m_bytes(bytes), m_wide(wide) {}

    template <class... T>
    void operator()(const T&... fields)
    {
        (Put(fields), ...);
    }

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    void Put(T value)
    {
        const auto raw = static_cast<typename RawOf<T>::type>(value);
        for (size_t i = 0; i < sizeof(raw); ++i)
            m_bytes.push_back(static_cast<uint8_t>(raw >> (8 * i)));
    }
    void Put(double value) { Put(std::bit_cast<uint64_t>(value)); }
    void Put(float value) { Put(std::bit_cast<uint32_t>(value)); }
    void Put(FONTSTYLE style) { Put(style.ToWord()); }
    void Put(CGlbChar ch) { Put(ch.ToRaw()); }
    void Put(CGlbLang language) { Put(language.GetLangName()); }
    void Put(const std::u16string& text)
    {
        PutCount(text.size());
        for (char16_t unit : text)
            Put(unit);
    }
    void Put(const char16_t* text)
    {
        Put(text != nullptr);
        if (text)
            Put(std::u16string(text));
    }
    template <class T>
    void Put(const std::vector<T>& items)
    {
        PutCount(items.size());
        for (const T& item : items)
            Put(item);
    }
    template <class T, size_t N>
    void Put(const std::array<T, N>& items)
    {
        for (const T& item : items)
            Put(item);
    }
    template <class T>
    requires(!std::is_same_v<T, char16_t>) void Put(const T* pointer)
    {
        Put(pointer != nullptr);
        if (pointer)
            Put(*pointer);
    }
    template <class N>
    void Put(FontNumber<N> font);
    template <class T>
    requires(std::is_class_v<T> && !kIsFontNumber<T>) void Put(const T& record) { Fields(*this, record); }

    void PutCount(uint64_t count)
    {
        if (m_wide) {
            Put(count);
            return;
        }
        m_allFit = m_allFit && count <= UINT32_MAX;
        Put(static_cast<uint32_t>(count));
    }
    /// Whether every count so far fitted the form.
    bool AllFit() const { return m_allFit; }

private:
    std::vector<uint8_t>& m_bytes;
    bool m_wide;
    bool m_allFit = true;
};

/// Reads fields from bytes that came from outside. Once a field is short or out of range the reader fails for good,
/// and every later field reads as zero. It never allocates more than the bytes left can fill.
class Reader
{
public:
    Reader(std::span<const uint8_t> bytes, bool wide, FontLookup fonts = {})
        : m_rest(bytes), m_wide(wide), m_fonts(fonts)
    {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_rest.empty(); }
    void Fail() { m_ok = false; }
    std::span<const uint8_t> Rest() const { return m_rest; }

    template <class... T>
    void operator()(T&&... fields)
    {
        (Get(fields), ...);
    }

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    void Get(T& value)
    {
        using Raw = typename RawOf<T>::type;
        Raw raw = 0;
        if (!Take(sizeof(Raw)))
            return;
        for (size_t i = 0; i < sizeof(Raw); ++i)
            raw = static_cast<Raw>(raw | Raw{m_taken[i]} << (8 * i));
        if constexpr (std::is_same_v<T, bool>) {
            if (raw > 1)
                Fail();
            value = raw == 1;
        } else {
            value = static_cast<T>(raw);
        }
    }
    void Get(double& value) { value = std::bit_cast<double>(Number<uint64_t>()); }
    void Get(float& value) { value = std::bit_cast<float>(Number<uint32_t>()); }
    void Get(FONTSTYLE& style) { style = FONTSTYLE::FromWord(Number<uint32_t>()); }
    void Get(CGlbChar& ch) { ch = CGlbChar::FromRaw(Number<uint32_t>()); }
    void Get(CGlbLang& language) { language = CGlbLang(Number<BvnCharacter::LangName>()); }
    void Get(std::u16string& text)
    {
        const uint64_t count = Count(sizeof(char16_t));
        text.resize(count);
        for (char16_t& unit : text)
            Get(unit);
    }
    /// The text is kept with the other things that this reader made.
    void Get(const char16_t*& text)
    {
        text = nullptr;
        if (!Number<bool>())
            return;
        auto kept = Keep<std::u16string>();
        Get(*kept);
        text = kept->c_str();
    }
    template <class T>
    void Get(std::vector<T>& items)
    {
        items.clear();
        const uint64_t count = Count(1);
        for (uint64_t i = 0; i < count && m_ok; ++i)
            Get(items.emplace_back());
    }
    template <class T, size_t N>
    void Get(std::array<T, N>& items)
    {
        for (T& item : items)
            Get(item);
    }
    template <class T>
    requires(!std::is_same_v<T, char16_t>) void Get(const T*& pointer)
    {
        pointer = nullptr;
        if (!Number<bool>())
            return;
        auto kept = Keep<T>();
        Get(*kept);
        pointer = kept.get();
    }
    template <class N>
    void Get(FontNumber<N> font);
    template <class T>
    requires(std::is_class_v<T> && !kIsFontNumber<T>) void Get(T& record) { Fields(*this, record); }

    /// A count of items that each take at least `itemSize` bytes; more than the bytes left can hold fails.
    uint64_t Count(size_t itemSize)
    {
        const uint64_t count = m_wide ? Number<uint64_t>() : Number<uint32_t>();
        if (count > m_rest.size() / itemSize) {
            Fail();
            return 0;
        }
        return count;
    }

    template <class T>
    T Number()
    {
        T value{};
        Get(value);
        return value;
    }

    /// Bytes that stay valid as long as the reader's keepings.
    std::span<const uint8_t> Bytes(uint64_t count)
    {
        if (!Take(count))
            return {};
        return m_taken;
    }

    /// Something made while reading, which lives as long as this reader's keepings.
    template <class T>
    std::shared_ptr<T> Keep()
    {
        auto kept = std::make_shared<T>();
        m_kept.push_back(kept);
        return kept;
    }
    std::vector<std::shared_ptr<void>>& Kept() { return m_kept; }

private:
    bool Take(uint64_t count)
    {
        if (!m_ok || count > m_rest.size()) {
            m_ok = false;
            m_taken = {};
            return false;
        }
        m_taken = m_rest.first(count);
        m_rest = m_rest.subspan(count);
        return true;
    }

    std::span<const uint8_t> m_rest;
    std::span<const uint8_t> m_taken;
    bool m_wide;
    FontLookup m_fonts;
    bool m_ok = true;
    std::vector<std::shared_ptr<void>> m_kept;
};

/// The face name and character set of a font number, for the writer.
struct FaceName
{
    std::u16string name;
    uint8_t charSet = 0;
};
FaceName FaceOf(int32_t typeNum);
/// The number of the font of that name here; the stored number when the name is empty.
int32_t NumberOf(int32_t stored, const FaceName& face, const FontLookup& lookup);

template <class N>
void Writer::Put(FontNumber<N> font)
{
    const FaceName face = FaceOf(static_cast<int32_t>(font.number));
    Put(static_cast<int32_t>(font.number));
    Put(face.name);
    Put(face.charSet);
}

template <class N>
void Reader::Get(FontNumber<N> font)
{
    const auto stored = Number<int32_t>();
    FaceName face;
    Get(face.name);
    Get(face.charSet);
    font.number = static_cast<N>(m_ok ? NumberOf(stored, face, m_fonts) : 0);
}

} // namespace StandIn::Block
