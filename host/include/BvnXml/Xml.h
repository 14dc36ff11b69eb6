#pragma once

#include <BvnPlatform/String.h>

#include <memory>
#include <optional>
#include <vector>

// XML documents. Elements and attributes are found by comparing names and values, never by a query text, so a value
// may hold any character. Values are kept exactly, white space included.

class WXmlNodeList;

/// An element of a `WXmlDoc`, or none. It is good while its document lives and the element is not removed.
class QMKHOST_API WXmlNode
{
public:
    WXmlNode() = default;

    bool IsNull() const { return m_element == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    BvnPlatform::BvnStringT GetName() const;

    std::optional<BvnPlatform::BvnStringT> GetAttribute(std::u16string_view name) const;
    /// "true" and "false"; any other text, and none, give the default.
    bool GetBoolAttribute(std::u16string_view name, bool defaultValue) const;
    /// False on a null node.
    bool SetAttribute(std::u16string_view name, std::u16string_view value) const;
    bool SetBoolAttribute(std::u16string_view name, bool value) const;

    /// The first child element of that name.
    WXmlNode GetChild(std::u16string_view name) const;
    /// The first child element of that name whose attribute has exactly that value.
    WXmlNode FindChild(std::u16string_view name, std::u16string_view attribute, std::u16string_view value) const;
    /// Every child element of that name, in order.
    WXmlNodeList GetChildren(std::u16string_view name) const;
    /// A new last child element; null on a null node.
    WXmlNode AppendChild(std::u16string_view name) const;
    /// False when the node is not a child of this one.
    bool RemoveChild(const WXmlNode& child) const;

    friend bool operator==(const WXmlNode&, const WXmlNode&) = default;

private:
    friend class WXmlDoc;
    explicit WXmlNode(void* element) : m_element(element) {}

    void* m_element = nullptr;
};

class QMKHOST_API WXmlNodeList
{
public:
    size_t GetCount() const { return m_nodes.size(); }
    bool IsEmpty() const { return m_nodes.empty(); }
    /// Null beyond the end.
    WXmlNode GetItem(size_t index) const { return index < m_nodes.size() ? m_nodes[index] : WXmlNode(); }
    void Add(const WXmlNode& node) { m_nodes.push_back(node); }
    void Clear() { m_nodes.clear(); }

    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    std::vector<WXmlNode> m_nodes;
};

class QMKHOST_API WXmlDoc
{
public:
    WXmlDoc();
    WXmlDoc(const WXmlDoc&) = delete;
    WXmlDoc& operator=(const WXmlDoc&) = delete;
    ~WXmlDoc();

    /// False when the file is missing or is not well-formed XML with one root element; the document is then empty.
    bool Load(std::u16string_view path);
    bool LoadXml(std::u16string_view text);
    /// Replaces the file in one step, so a failure leaves the old one as it was.
    bool Save(std::u16string_view path) const;
    BvnPlatform::BvnStringT GetXml() const;

    /// The root element; null for an empty document.
    WXmlNode GetRoot() const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};
