#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnPlatform/Export.h>

#include <optional>
#include <string_view>

/// A wide string converted into host characters, kept with a terminator.
class QMKHOST_API CGLB_X2Y_STR
{
public:
    /// Holds no text for a null pointer.
    explicit CGLB_X2Y_STR(const char16_t* text);
    explicit CGLB_X2Y_STR(std::u16string_view text);

    bool HasText() const { return m_text.has_value(); }
    /// Ends in a null character; null when there is no text.
    const CGlbChar* Get() const { return m_text ? m_text->data() : nullptr; }
    GlbStringView View() const;

private:
    std::optional<GlbString> m_text;
};
