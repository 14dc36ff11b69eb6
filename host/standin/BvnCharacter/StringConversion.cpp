/*
 * Converts UTF-16 text to Glb text with a terminating null that View leaves out; a null pointer
 * gives an empty view.
 */
#include <BvnCharacter/StringConversion.h>

CGLB_X2Y_STR::CGLB_X2Y_STR(const char16_t* text)
{
    if (text)
        *this = CGLB_X2Y_STR(std::u16string_view(text));
}

CGLB_X2Y_STR::CGLB_X2Y_STR(std::u16string_view text) : m_text(CGlbChar::WStrToGlbStr(text))
{
    m_text->push_back(GLBCHAR_NULL);
}

GlbStringView CGLB_X2Y_STR::View() const
{
    return m_text ? GlbStringView(*m_text).first(m_text->size() - 1) : GlbStringView();
}
