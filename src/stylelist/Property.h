#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>

#include <BvnUtils/Archive.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/StyleCallbacks.h>
#include <QmkTxt/StyleKinds.h>

class StyleStreamReader;
class StyleStreamWriter;
class TXT_Attributes;
class WPropertyPool;
struct WPropertyPoolEntry;

namespace BvnFOM {
class IDuplicationContext;
}

/// One kind of value of a style. Styles with equal values share a property through their list's WPropertyBag.
///
/// Fonts, spacing and indents may leave fields undefined. Those come from the parent, a property of the same kind, and
/// in the end from the default artistic style. Every `other` below is of the same kind too.
class WPROPERTY : public ArchiveObject
{
public:
    /// The part of the record that the kind stands for, whether it is in use or not.
    static std::unique_ptr<WPROPERTY> From(PropertyKind kind, const TXT_Attributes& attributes);
    /// Whether the record uses anything that the kind stands for.
    static bool IsUsedIn(PropertyKind kind, const TXT_Attributes& attributes);
    /// A property of the kind with nothing defined and every value zero, for a reader to fill.
    static std::unique_ptr<WPROPERTY> MakeEmpty(PropertyKind kind);

    WPROPERTY& operator=(const WPROPERTY&) = delete;
    virtual ~WPROPERTY();

    /// The values and which of them are defined, without parent or uses. A context supplies the fills and outlines.
    virtual std::unique_ptr<WPROPERTY> Clone(BvnFOM::IDuplicationContext* context = nullptr) const = 0;

    PropertyKind GetKind() const { return m_kind; }
    std::u16string_view getClassName() const override;

    WPROPERTY* GetParent() const { return m_parent; }
    /// Moves no uses.
    void SetParent(WPROPERTY* parent);
    const std::unordered_set<WPROPERTY*>& GetChildren() const { return m_children; }

    /// The slots that hold this property or one below it. Reaching 0 deletes nothing: that is up to the pool.
    int GetUseCount() const { return m_useCount; }
    void IncrementUseCount();
    void DecrementUseCount();

    /// Selected properties are the ones that get written.
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

    /// Whether one may stand in for the other. Some properties do not even equal themselves.
    virtual bool SameContentsAs(const WPROPERTY& other) const = 0;
    /// Whether applying either writes the very same values into a record, once both are settled. Stricter than
    /// SameContentsAs, which may overlook what does not matter for sharing.
    virtual bool AppliesAlike(const WPROPERTY& other) const { return SameContentsAs(other); }
    /// Does to the property what applying it does first, and nothing more.
    virtual void Settle() {}
    /// The same for equal properties, and unchanged by completing one.
    virtual size_t Hash() const = 0;

    virtual bool IsComplete() const { return true; }
    /// Whether it leaves a field that matters to its parent.
    virtual bool NeedsParent() const { return !IsComplete(); }
    /// Defines the fields that only the other defines.
    virtual void FillMissingFrom(const WPROPERTY& /*other*/) {}
    /// Gives the undefined fields their values, unless that has been done. They stay undefined.
    void Resolve();

    /// Writes the values into the record, and puts those that are defined in use.
    virtual void ApplyToAttributes(TXT_Attributes& attributes) = 0;
    /// Writes them for a style that only inherits the property.
    virtual void ApplyInherited(TXT_Attributes& attributes) = 0;

    // After a load. Callbacks may be null.

    /// False when a callback refuses.
    virtual bool RemapFillAndOutline(void* context, HandleRemapCallback remapFill, HandleRemapCallback remapOutline);
    virtual void RemapFonts(void* context, FontRemapCallback remap);
    virtual void EnumerateFonts(void* context, StyleFontCallback report);

    /// What the host said of the remapping: 0 when every font was found as it is.
    uint32_t GetRemapResult() const { return m_remapResult; }
    void SetRemapResult(uint32_t result) { m_remapResult = result; }

    // The style list's binary form

    /// One record at the format level, parent included. 0 when the host refused a block.
    int Write32(void* context, STYLEIO_Writer writer, int* total, int level);
    /// Old font records are taken to be in the Western code page.
    int Read32(void* context, STYLEIO_Reader reader, int* total, int level);
    bool WriteRecord(StyleStreamWriter& out, int level) const;
    /// The code page is the one that old font records are read in.
    bool ReadRecord(StyleStreamReader& in, int level, uint32_t codePage);
    /// The id under which the record named its parent, until a reader links the parent: 0 for none.
    int64_t GetStoredParentId() const { return m_storedParentId; }

    // The archive form: the parent as an object, then the kind's fields in the form of the stream's document version.
    // Failures are marked on the stream.

    void WriteTo(AbstractFileStream& stream) const override;
    /// A parent that is not of the same kind counts as none.
    void ReadFrom(AbstractFileStream& stream) override;
    /// The parent when this property read it, for as long as no pool has it.
    std::unique_ptr<WPROPERTY> TakeArchivedParent() { return std::move(m_archivedParent); }
    /// A copy that owns copies of all its ancestors.
    std::unique_ptr<WPROPERTY> CloneWithAncestors() const;

protected:
    explicit WPROPERTY(PropertyKind kind) : m_kind(kind) {}
    WPROPERTY(const WPROPERTY& other) : ArchiveObject(), m_kind(other.m_kind) {}

    /// Supplies what a property without a parent leaves undefined.
    static TXT_Attributes LastResort();
    virtual void ResolveMissingFromParent() {}
    void SetResolved(bool resolved) { m_resolved = resolved; }

    /// What the kind's record holds after the parent.
    virtual bool WriteFields(StyleStreamWriter& out, int level) const = 0;
    virtual bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) = 0;
    /// What the kind's archive form holds after the parent, at the format level.
    virtual void WriteArchiveFields(AbstractFileStream& stream, int level) const = 0;
    virtual void ReadArchiveFields(AbstractFileStream& stream, int level) = 0;

private:
    PropertyKind m_kind;
    int m_useCount = 0;
    bool m_resolved = false;
    bool m_selected = false;
    uint32_t m_remapResult = 0;
    int64_t m_storedParentId = 0;
    WPROPERTY* m_parent = nullptr;
    std::unordered_set<WPROPERTY*> m_children;
    std::unique_ptr<WPROPERTY> m_archivedParent;
    /// What the pool that owns the property knows of it; null while none does. A copy is owned by none.
    friend class WPropertyPool;
    WPropertyPoolEntry* m_poolEntry = nullptr;
};
