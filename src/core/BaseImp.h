#pragma once

class TextImp;
struct SHAREDDATA;
struct STREAMINFO;
struct TEXTINFO;

/// The base of a text's facets: the way to the text and to its records, which may be exchanged at any time.
class BaseImp
{
public:
    BaseImp(const BaseImp&) = delete;
    BaseImp& operator=(const BaseImp&) = delete;

protected:
    explicit BaseImp(TextImp& text) : m_text(text) {}
    ~BaseImp() = default;

    TEXTINFO& Info() const;
    STREAMINFO& Stream() const;
    SHAREDDATA& Shared() const;

    TextImp& m_text;
};
