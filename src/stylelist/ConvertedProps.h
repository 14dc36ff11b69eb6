#pragma once

#include <map>

class WInnerStyle;
class WPROPERTY;
class WPropertyBag;

/// What a paragraph style held before its indents were converted. Null stands for an empty slot.
struct ConvertedProp
{
    WPROPERTY* bullet = nullptr;
    WPROPERTY* indents = nullptr;
};

/// The earlier properties of all styles of one conversion. It holds their uses until they are put back or it ends.
class ConvertedProps
{
public:
    explicit ConvertedProps(WPropertyBag& bag) : m_bag(bag) {}
    ConvertedProps(const ConvertedProps&) = delete;
    ConvertedProps& operator=(const ConvertedProps&) = delete;
    ~ConvertedProps();

private:
    friend WInnerStyle;

    ConvertedProp Unconverted(const WInnerStyle* style) const;

    WPropertyBag& m_bag;
    std::map<const WInnerStyle*, ConvertedProp> m_earlier;
};
