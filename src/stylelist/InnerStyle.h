#pragma once

#include <BvnPlatform/String.h>
#include <BvnUtils/Archive.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/StyleKinds.h>

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

class ConvertedProps;
class PList;
class StyleStreamReader;
class StyleStreamWriter;
class TXT_Attributes;
class WFillHandle;
class WOutlineHandle;
class WPROPERTY;
class WPropertyBag;
class WStyle;
class WStyleList;
struct QUILLSTYLEINFO;

namespace V6 {
struct Objects;
}

namespace QmkSty {
class IDuplicationContext;
}

/// The kinds that a type of style holds, in the order in which they are applied and stored.
std::span<const PropertyKind> KindsOf(StyleType type);

/// A handle of the class that goes with the type, without an inner style. Null for a plain or unknown type.
std::unique_ptr<WStyle> MakeStyleHandle(StyleType type);

/// The data behind a style handle: a place in the tree of styles, a name, and a slot for each kind of property that its
/// type supports. A filled slot holds one use of a property in the list's bag; an empty one inherits.
///
/// Properties are shared, so none is ever changed in place: the slot takes a changed copy instead.
class WInnerStyle final : public ArchiveObject
{
public:
    /// Empty, and below the list's default style of that type when there is one.
    WInnerStyle(StyleType type, WStyleList* owner);
    WInnerStyle(const WInnerStyle&) = delete;
    WInnerStyle& operator=(const WInnerStyle&) = delete;
    /// Styles that are still below this one move up to its parent.
    ~WInnerStyle();

    StyleType GetStyleType() const { return m_type; }
    bool IsTextStyle() const { return m_type >= StyleType::ArtisticText; }
    std::u16string_view getClassName() const override;
    static std::u16string_view ClassNameOf(StyleType type);
    WStyleList* GetOwner() const { return m_owner; }
    void SetOwner(WStyleList* owner);

    // The tree

    WInnerStyle* GetParent() const { return m_parent; }
    /// Moves no uses. The caller sees to it that there is no cycle.
    void SetParent(WInnerStyle* parent);
    bool IsParentOf(const WInnerStyle* other) const;
    /// Appends this style and then its ancestors.
    void GetParentInnerStylesArray(std::vector<const WInnerStyle*>& styles) const;

    /// The uses of this style and of all below it.
    int GetUseCount() const { return m_useCount; }
    void IncrementUseCount();
    void DecrementUseCount();

    // Name and flags

    /// The own name, or else that of the nearest ancestor with one.
    const BvnPlatform::BvnStringT& GetName() const;
    bool HasAName() const { return !m_name.empty(); }
    /// The style counts as named unless the name is empty.
    void SetName(std::u16string_view name);
    bool IsNamed() const { return m_named; }
    void SetNamed(bool named) { m_named = named; }
    bool IsDefault() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool IsSelected() const { return m_selected; }
    /// Selects or deselects the properties too.
    void SetSelected(bool selected);

    // Slots

    PropertyKinds GetAvailableProperties() const;
    bool DoesSupportProperty(PropertyKind kind) const;
    WPROPERTY* GetOwnProperty(PropertyKind kind) const { return m_slots[IndexOf(kind)]; }
    /// That of the nearest ancestor that holds one.
    WPROPERTY* GetInheritedProperty(PropertyKind kind) const;
    WPROPERTY* GetOwnOrInheritedProperty(PropertyKind kind) const;
    /// The slot takes over a use that the caller holds, and releases what it held.
    void SetProperty(PropertyKind kind, WPROPERTY* property);

    void SharePropertiesOf(const WInnerStyle& other);
    /// Empties the slots that hold the very object that the parent's hold. The direction always stays.
    void DropPropertiesSharedWithParent();
    void DeleteProperties();

    // Values

    bool GetProperties(TXT_Attributes& attributes) const;
    void GetProperties(const WFillHandle*& fill, const WOutlineHandle*& outline) const;
    /// From the list's cache; null unless this is a text style.
    const TXT_Attributes* GetTextAttributes() const;
    /// Leaves the cache to the caller.
    void ModifyProperties(const TXT_Attributes& attributes);
    void ModifyProperties(const WFillHandle* fill, const WOutlineHandle* outline);

    // Copying and comparing

    bool IsEqualTo(const WInnerStyle* other) const;
    /// Takes the other's name, flags, parent and owner, and its properties of the kinds that `part` holds.
    void Assign(const WInnerStyle& other, StyleType part);
    /// The source may belong to another list: its ancestors and properties are brought into this one.
    void DuplicateFrom(const WInnerStyle& source, QmkSty::IDuplicationContext& context);

    // Joining loaded styles to the list

    bool HasNonTrivialFontMapping() const;
    /// Takes a use of each property on behalf of the list's running load.
    void AddPropertiesToLoadedList();
    /// Exchanges each loaded property for the pooled one that equals it.
    void ReshareProperties();
    /// Takes from the other, which may be null, the properties and the single values that this style lacks.
    void FillMissingProperties(const WInnerStyle* other);
    /// Takes over what unnamed ancestors supply, while the properties are still those of a load.
    void TakePropertiesUpToNamedAncestor();
    /// The same among pooled properties.
    void TakePropertiesOfUnnamedAncestors();
    /// Moves below the nearest named ancestor, or to the top, taking along what the others supplied.
    void ConnectToNamedParent();
    /// The id under which a loaded style names its parent, until its list binds the parent.
    uint32_t GetStoredParentId() const { return m_storedParentId; }
    void SetStoredParentId(uint32_t id) { m_storedParentId = id; }

    // The form of the oldest text streams, in which a style keeps its own properties

    /// One record: its fields, a list of the own properties, and the handles that the list announces. 0 when the
    /// host refused a block.
    int WriteV6_32(void* context, STYLEIO_Writer writer, int* total);
    /// Fills the slots from the list's entries and from the handles that came after it. 0 at an entry that is not
    /// whole, with the slots before it filled.
    int ReadV6Properties(const PList* list, V6::Objects& objects);
    /// Takes the values of the host's record of a style; the parent is left to be bound by its id.
    int SetFromQuill6StyleInfo(const QUILLSTYLEINFO& info);

    // The archive form. A style read from an archive has no list: it owns the parent and the properties that it
    // read until a list adopts them.

    void WriteTo(AbstractFileStream& stream) const override;
    /// Objects of another class than the one expected count as none. The style is left selected.
    void ReadFrom(AbstractFileStream& stream) override;
    /// Makes the style, and the properties that it read, the list's. The list must own the style already.
    void JoinList(WStyleList& list);
    /// The parent when this style read it, for as long as no list has it.
    std::unique_ptr<WInnerStyle> TakeArchivedParent() { return std::move(m_archivedParent); }
    // The style list's binary form

    /// The record that follows the type and the style's own id, at the format level. 0 when the host refused a block.
    int Write32(void* context, STYLEIO_Writer writer, int* total, int level, unsigned codePage) const;
    /// Leaves the parent unbound under its stored id, and takes the properties from those that the bag has loaded.
    int Read32(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    bool WriteRecord(StyleStreamWriter& out, int level, uint32_t codePage) const;
    bool ReadRecord(StyleStreamReader& in, int level, uint32_t codePage);
    /// Sets the selected flag of the properties alone.
    void SelectProperties(bool selected);

    // Below format level 7 the indents of a bulleted paragraph are stored in a model of their own.

    void AdjustDependentStylesBeforeWriting(int formatLevel, ConvertedProps& converted);
    void RestoreDependentStylesAfterWriting(ConvertedProps& converted);
    void AdjustDependentStylesAfterReading(int formatLevel, ConvertedProps& converted);

private:
    /// Where the properties that a style takes from its ancestors live.
    enum class Source
    {
        Load,
        Pool,
    };

    enum class Transfer
    {
        Writing,
        Reading,
    };

    WPropertyBag& Bag() const;
    void CopyNameAndFlags(const WInnerStyle& other);
    void ShareProperty(PropertyKind kind, WPROPERTY* property);
    void ModifyProperty(std::unique_ptr<WPROPERTY> property);

    void TakePropertiesOfAncestors(Source source);
    void TakeProperty(WPROPERTY& property, Source source);
    void TakeChangedCopy(std::unique_ptr<WPROPERTY> copy, WPROPERTY* parent, Source source);
    void TakeMissingValues(WPROPERTY& other, Source source);
    void LeanOnDefault(WPROPERTY& defaultProperty, Source source);

    void AdjustDependentStyles(int formatLevel, Transfer transfer, ConvertedProps& converted);
    /// Gives the bullet and indent slots properties made from the converted record.
    void TakeConvertedProperties(const TXT_Attributes& record, Transfer transfer, const WPROPERTY& bullet,
                                 const WPROPERTY& indents);

    /// The slots, as the archive form holds them after the name.
    void ReadArchivedProperties(AbstractFileStream& stream, ArchiveCreator& archive);

    bool WriteNameWide(StyleStreamWriter& out) const;
    bool WriteNameNarrow(StyleStreamWriter& out, uint32_t codePage) const;
    bool ReadNameWide(StyleStreamReader& in);
    bool ReadNameNarrow(StyleStreamReader& in, uint32_t codePage);

    StyleType m_type;
    int m_useCount = 0;
    bool m_named = false;
    bool m_default = false;
    bool m_selected = false;
    BvnPlatform::BvnStringT m_name;
    WStyleList* m_owner;
    WInnerStyle* m_parent = nullptr;
    uint32_t m_storedParentId = 0;
    std::unordered_set<WInnerStyle*> m_children;
    std::array<WPROPERTY*, kPropertyKindCount> m_slots{};
    std::unique_ptr<WInnerStyle> m_archivedParent;
    std::array<std::unique_ptr<WPROPERTY>, kPropertyKindCount> m_archivedProperties;
};

/// The values that a text style's record is made from, settled as making the record settles them, and copied: a style
/// whose values match them makes the same record, whatever has become of the style that they were copied from.
class WSettledValues
{
public:
    explicit WSettledValues(const WInnerStyle& style);
    WSettledValues(WSettledValues&&) noexcept;
    WSettledValues& operator=(WSettledValues&&) noexcept;
    ~WSettledValues();

    /// Whether GetProperties writes the same record for the style: the same type and list, and for each kind a value
    /// that is its own or inherited alike and that applies alike. Settles the style's values first.
    bool Match(const WInnerStyle& style) const;

private:
    /// The value of one kind that GetProperties applies, if any.
    struct Applied
    {
        PropertyKind kind;
        bool own = false;
        std::unique_ptr<WPROPERTY> value;
    };

    StyleType m_type;
    const WStyleList* m_owner;
    std::vector<Applied> m_applied;
};

/// Copies as much of the source as both types hold. False, with nothing copied, when the destination is a plain style,
/// or a text style while the source is plain.
bool CopyInnerStyleByType(WInnerStyle& destination, const WInnerStyle& source);
