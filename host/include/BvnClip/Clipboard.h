#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/GlobalMemory.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// The clipboard of the process and the data of drag and drop. Data are global memory blocks, one per format. What
// the clipboard or a drag holds is rendered on demand: a reader asks for one format, and the holder's function makes
// the block then.

namespace BvnClip {

/// A clipboard format. A format is known by its object: compare the pointers.
struct format
{
    std::u16string_view name;
    /// The number the platform registered the name under, once someone has registered it.
    mutable UINT registered = 0;
};

namespace formats {
/// A drawing in the 64-bit block form.
QMKHOST_API extern const format BUDI64;
/// The same in the 32-bit block form.
QMKHOST_API extern const format BUDI32;
/// A drawing item of the host, in the 64-bit block form.
QMKHOST_API extern const format TessaryItem;
/// One glyph of a font, with its substitution and axis settings.
QMKHOST_API extern const format BavinGlyph;
/// Rich text, its bytes without a terminator.
QMKHOST_API extern const format RTF;
/// UTF-16 text ending in a zero unit, lines ending in CR LF.
QMKHOST_API extern const format UnicodeText;
/// Text of the ANSI code page ending in a zero byte, lines ending in CR LF.
QMKHOST_API extern const format Text;
/// A packed device-independent bitmap: the header, the colour table and the pixels in one block.
QMKHOST_API extern const format DIB;
} // namespace formats

/// A block that a holder renders, and whether the reader of the clipboard or drag is to free it. A block that is not
/// owned stays the holder's, and lives as long as the holder.
struct HGlobalWithOwnership
{
    HGLOBAL handle = nullptr;
    bool owned = false;
};

/// Renders one format when a reader asks for it; a null handle when it cannot.
using RenderFunction = std::function<HGlobalWithOwnership(const format*)>;

/// Data offered in several formats: what the clipboard holds, or what a drag carries.
class QMKHOST_API DataObject
{
public:
    DataObject() = default;
    DataObject(const DataObject&) = delete;
    DataObject& operator=(const DataObject&) = delete;
    /// Frees the blocks that it rendered as owned and the data it was given.
    virtual ~DataObject();

    virtual std::vector<const format*> GetFormats() const = 0;
    /// The block of the format, which stays the object's: the reader must not free it. Null when the format is not
    /// offered or cannot be rendered.
    virtual HGLOBAL GetData(const format* wanted) = 0;
};

/// A view of a drop's data that answers by format.
class QMKHOST_API MimeDataView
{
public:
    explicit MimeDataView(std::shared_ptr<DataObject> data);

    /// The first of the list that the data offers; null for none.
    const format* GetFirstFormatSupported(std::span<const format* const> list) const;
    /// The data's own block, which the reader must not free; null when it cannot be had.
    HGLOBAL GetHGlobalForFormat(const format* wanted) const;

private:
    std::shared_ptr<DataObject> m_data;
};

/// The data of a drop; without any, readers use the clipboard. The view is made on first use and shared by copies.
class QMKHOST_API DataPtr
{
public:
    DataPtr() = default;
    explicit DataPtr(std::shared_ptr<DataObject> data);

    DataObject* GetDataObject() const { return m_data.get(); }
    const MimeDataView& GetView();

private:
    std::shared_ptr<DataObject> m_data;
    std::shared_ptr<MimeDataView> m_view;
};

/// Whether the clipboard offers the format.
QMKHOST_API bool IsClipboardFormatAvailable(const format* wanted);
/// The first format of the list that the clipboard offers and can render, with its block, which stays the
/// clipboard's; a null pair when there is none.
QMKHOST_API std::pair<const format*, HGLOBAL> GetClipboardContent(std::span<const format* const> list);

} // namespace BvnClip
