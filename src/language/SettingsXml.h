#pragma once

#include <string_view>

#include <BvnXml/Xml.h>

/// The first child of that name whose attribute has the value, made when missing; `*appended` then tells so.
inline WXmlNode FindOrAppendChild(const WXmlNode& parent, std::u16string_view name, std::u16string_view attribute,
                                  std::u16string_view value, bool* appended = nullptr)
{
    if (const WXmlNode found = parent.FindChild(name, attribute, value))
        return found;
    const WXmlNode added = parent.AppendChild(name);
    added.SetAttribute(attribute, value);
    if (appended)
        *appended = true;
    return added;
}
