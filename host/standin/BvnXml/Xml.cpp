#include <BvnXml/Xml.h>

#include <BvnUtils/SystemIO.h>

#include <pugixml.hpp>

#include <sstream>

using BvnPlatform::BvnStringT;
using BvnPlatform::FromUtf8;
using BvnPlatform::ToUtf8;

namespace {

// Attribute values are kept exactly: no white space is changed on reading.
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_wconv_attribute;

pugi::xml_node NodeOf(void* element)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(element));
}

/// A document has exactly one root element.
bool HasOneRoot(const pugi::xml_document& document)
{
    size_t roots = 0;
    for (const pugi::xml_node child : document.children())
        roots += child.type() == pugi::node_element ? 1 : 0;
    return roots == 1;
}

constexpr std::u16string_view kTrue = u"true";
constexpr std::u16string_view kFalse = u"false";

} // namespace

struct WXmlDoc::Document
{
    pugi::xml_document xml;
};

BvnStringT WXmlNode::GetName() const
{
    return FromUtf8(NodeOf(m_element).name());
}

std::optional<BvnStringT> WXmlNode::GetAttribute(std::u16string_view name) const
{
    const pugi::xml_attribute attribute = NodeOf(m_element).attribute(ToUtf8(name).c_str());
    if (!attribute)
        return std::nullopt;
    return FromUtf8(attribute.value());
}

bool WXmlNode::GetBoolAttribute(std::u16string_view name, bool defaultValue) const
{
    const std::optional<BvnStringT> text = GetAttribute(name);
    return text == kTrue ? true : text == kFalse ? false : defaultValue;
}

bool WXmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) const
{
    pugi::xml_node node = NodeOf(m_element);
    if (!node)
        return false;
    const std::string key = ToUtf8(name);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    return attribute.set_value(ToUtf8(value).c_str());
}

bool WXmlNode::SetBoolAttribute(std::u16string_view name, bool value) const
{
    return SetAttribute(name, value ? kTrue : kFalse);
}

WXmlNode WXmlNode::GetChild(std::u16string_view name) const
{
    return WXmlNode(NodeOf(m_element).child(ToUtf8(name).c_str()).internal_object());
}

WXmlNode WXmlNode::FindChild(std::u16string_view name, std::u16string_view attribute, std::u16string_view value) const
{
    const std::string key = ToUtf8(attribute);
    const std::string wanted = ToUtf8(value);
    // The range keeps a pointer to the name, so the name must outlive the loop.
    const std::string element = ToUtf8(name);
    for (const pugi::xml_node child : NodeOf(m_element).children(element.c_str())) {
        const pugi::xml_attribute found = child.attribute(key.c_str());
        if (found && wanted == found.value())
            return WXmlNode(child.internal_object());
    }
    return {};
}

WXmlNodeList WXmlNode::GetChildren(std::u16string_view name) const
{
    WXmlNodeList list;
    const std::string element = ToUtf8(name);
    for (const pugi::xml_node child : NodeOf(m_element).children(element.c_str()))
        list.Add(WXmlNode(child.internal_object()));
    return list;
}

WXmlNode WXmlNode::AppendChild(std::u16string_view name) const
{
    pugi::xml_node node = NodeOf(m_element);
    if (!node)
        return {};
    return WXmlNode(node.append_child(ToUtf8(name).c_str()).internal_object());
}

bool WXmlNode::RemoveChild(const WXmlNode& child) const
{
    pugi::xml_node node = NodeOf(m_element);
    const pugi::xml_node target = NodeOf(child.m_element);
    return node && target && target.parent() == node && node.remove_child(target);
}

WXmlDoc::WXmlDoc() : m_document(std::make_unique<Document>()) {}

WXmlDoc::~WXmlDoc() = default;

bool WXmlDoc::Load(std::u16string_view path)
{
    const std::optional<std::string> bytes = SystemIO::File::ReadAllBytes(path);
    if (!bytes) {
        m_document->xml.reset();
        return false;
    }
    const pugi::xml_parse_result result =
        m_document->xml.load_buffer(bytes->data(), bytes->size(), kParseOptions, pugi::encoding_auto);
    if (!result || !HasOneRoot(m_document->xml)) {
        m_document->xml.reset();
        return false;
    }
    return true;
}

bool WXmlDoc::LoadXml(std::u16string_view text)
{
    const std::string bytes = ToUtf8(text);
    const pugi::xml_parse_result result =
        m_document->xml.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!result || !HasOneRoot(m_document->xml)) {
        m_document->xml.reset();
        return false;
    }
    return true;
}

bool WXmlDoc::Save(std::u16string_view path) const
{
    return SystemIO::File::WriteAllBytes(path, ToUtf8(GetXml()));
}

BvnStringT WXmlDoc::GetXml() const
{
    std::ostringstream text;
    m_document->xml.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return FromUtf8(text.str());
}

WXmlNode WXmlDoc::GetRoot() const
{
    return WXmlNode(m_document->xml.document_element().internal_object());
}
