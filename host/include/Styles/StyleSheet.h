#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <Styles/Style.h>

#include <map>
#include <memory>
#include <string_view>

namespace Styles {

/// The named styles of a document. Names are case-sensitive.
class QMKHOST_API StyleSheet
{
public:
    static constexpr int kCurrentVersion = 2200;

    explicit StyleSheet(int version = kCurrentVersion);
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;
    virtual ~StyleSheet();

    /// The document version for which styles are written, or from which they are read.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }

    /// Null when there is no style of that name.
    Style* GetStyle(std::u16string_view name) const;

    /// Empty when the style is not in the sheet.
    std::u16string_view GetStyleName(const Style& style) const;

    /// Returns the sheet's style, or null when the name is empty or taken. With `replace`, a style that has the name
    /// already is assigned the new one, and so keeps its address and its children.
    Style* AddStyle(std::u16string_view name, std::unique_ptr<Style> style, bool replace = false);

    /// Takes the style out, or answers null. The sheet's other styles keep the values they inherited from it; those
    /// elsewhere go on inheriting while it lives.
    std::unique_ptr<Style> RemoveStyle(std::u16string_view name);

private:
    std::map<BvnPlatform::BvnStringT, std::unique_ptr<Style>, std::less<>> m_styles;
    int m_version;
};

/// The name without control characters and without white space at its ends; empty when nothing is left. Names between
/// tildes belong to the default styles: `forUserStyle` takes the tildes away.
QMKHOST_API BvnPlatform::BvnStringT ConvertToValidStyleName(std::u16string_view name, bool forUserStyle);

} // namespace Styles
