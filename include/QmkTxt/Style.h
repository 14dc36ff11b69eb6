#pragma once

#include <BvnPlatform/String.h>
#include <BvnUtils/Archive.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/StyleKinds.h>

#include <memory>
#include <string_view>
#include <vector>

class TXT_Attributes;
class WFillHandle;
class WInnerStyle;
class WOutlineHandle;
class WStyleList;

/// A handle to a style of a style list. The data is in the inner style, which belongs to the list and which several
/// handles may share.
///
/// A handle owns nothing and counts nothing: whoever keeps one takes a use with WStyleList::Add and gives it back with
/// WStyleList::Delete. A handle without an inner style does nothing and answers with false, null or the empty name.
class QMKTXT_API WStyle : public ArchiveObject
{
public:
    WStyle() = default;
    /// A copy points at the same inner style. One that the original read from an archive stays the original's.
    WStyle(const WStyle& other) : ArchiveObject(other), m_inner(other.m_inner), m_type(other.m_type) {}
    WStyle& operator=(const WStyle& other);
    ~WStyle() override = default;

    std::u16string_view getClassName() const override { return u"WStyle"; }
    StyleType GetType() const { return m_type; }
    bool IsType(StyleType type) const { return m_type == type; }

    WInnerStyle* GetInnerStyle() const { return m_inner; }
    void SetInnerStyle(WInnerStyle* inner) { m_inner = inner; }
    WInnerStyle* GetParentInnerStyle() const;
    /// Appends the parent and all that is above it, nearest first.
    void GetParentInnerStylesArray(std::vector<const WInnerStyle*>& styles) const;
    /// Only for a style that holds no property of another list.
    void SetStyleList(WStyleList* list);

    // Values

    /// Writes the style's own and inherited values into the record. Of the inherited ones only fill, outline and
    /// direction are put in use.
    bool GetProperties(TXT_Attributes& attributes) const;
    /// The own or inherited handles, which stay the list's. An argument is left alone when there is none.
    bool GetProperties(const WFillHandle*& fill, const WOutlineHandle*& outline) const;
    bool GetProperties(const WFillHandle*& fill) const;
    bool GetProperties(const WOutlineHandle*& outline) const;
    bool GetPropertyCopy(std::unique_ptr<WFillHandle>& fill) const;
    bool GetPropertyCopy(std::unique_ptr<WOutlineHandle>& outline) const;

    /// The record of a text style, from the list's cache: it holds until another style is asked for its own, or the
    /// list changes. Null for other styles.
    const TXT_Attributes* GetTextAttributes() const;
    const TXT_Attributes* GetTextAttributesForSet() const { return GetTextAttributes(); }

    /// Takes the groups of values that the record uses. GetTextAttributes may go on showing the old ones until
    /// WStyleList::CleanCache is called.
    void ModifyProperties(const TXT_Attributes& attributes);
    /// Takes copies; null leaves what the style has.
    void ModifyProperties(const WFillHandle* fill, const WOutlineHandle* outline);
    void ModifyProperties(const WOutlineHandle* outline) { ModifyProperties(nullptr, outline); }
    /// Makes the style inherit everything. A default style stays as it is.
    void DeleteProperties();

    /// The kinds that the style holds itself.
    PropertyKinds GetAvailableProperties() const;
    bool DoesSupportProperty(PropertyKind kind) const;

    /// Compares name, flags and own values; of the parents only that both have one or neither.
    bool IsEqualTo(const WStyle* other) const;
    /// The other inherits from this style, directly or not.
    bool IsParentOf(const WStyle* other) const;

    // Name and flags. These change the style alone: the list's tables are kept through the list.

    /// The style's own name, or else that of the nearest ancestor with one.
    const BvnPlatform::BvnStringT& GetName() const;
    /// Any name but the empty one makes the style user-defined.
    void SetName(std::u16string_view name);
    bool HasAName() const;

    bool IsUserDefined() const;
    void SetUserDefined(bool userDefined);
    bool IsDefault() const;
    void SetDefault(bool isDefault);
    /// Selected styles, with their properties, are the ones that get written.
    bool IsSelected() const;
    void SetSelected(bool selected);

    // Loading

    /// One of the style's fonts had to be replaced when it was loaded.
    bool HasNonTrivialFontMapping() const;
    /// Counts the properties of a style that was read from an archive as part of its list's running load.
    void AddPropertiesToLoadedList();

    // The archive form: the inner style as an object, then the type. Failures are marked on the stream.

    void WriteTo(AbstractFileStream& stream) const override;
    /// An object that is not an inner style counts as none. No use is taken.
    void ReadFrom(AbstractFileStream& stream) override;
    /// The inner style when this handle read it, for as long as no list has it.
    std::unique_ptr<WInnerStyle> TakeArchivedInnerStyle();

protected:
    explicit WStyle(StyleType type) : m_type(type) {}

    // The ways in which the constructors of the three types come by their inner style.
    void InitializeNew(WStyleList& list);
    void InitializeNamed(const WStyle& base, std::u16string_view name);
    void Initialize(const WStyle& base, const TXT_Attributes* attributes);
    void Initialize(const WStyle& base, const WFillHandle* fill, const WOutlineHandle* outline);
    void InitializeMerged(const WStyle& a, const WStyle& b, bool merge);
    void InitializeDifference(const WStyle& a, const WStyle& b);

private:
    bool CreateInnerStyle(const WStyle& base);
    void KeepOnlyWhatDiffersFromParent(const WStyle& base);

    struct DeleteInnerStyle
    {
        void operator()(WInnerStyle* style) const;
    };

    WInnerStyle* m_inner = nullptr;
    StyleType m_type = StyleType::Plain;
    std::unique_ptr<WInnerStyle, DeleteInnerStyle> m_archivedInner;
};

/// A fill and an outline. A null one is inherited.
class QMKTXT_API WGraphicStyle final : public WStyle
{
public:
    WGraphicStyle() : WStyle(StyleType::Graphic) {}
    /// A new style below the list's default one.
    WGraphicStyle(WStyleList* list, const WFillHandle* fill, const WOutlineHandle* outline);
    WGraphicStyle(WStyleList* list, const WOutlineHandle* outline) : WGraphicStyle(list, nullptr, outline) {}
    /// A new named style that looks like the base.
    WGraphicStyle(const WStyle& base, std::u16string_view name);
    /// The base with these changes. When that is no different from a named style, it is that style.
    WGraphicStyle(const WStyle& base, const WFillHandle* fill, const WOutlineHandle* outline);
    WGraphicStyle(const WStyle& base, const WOutlineHandle* outline) : WGraphicStyle(base, nullptr, outline) {}

    static constexpr std::u16string_view kClassName = u"WGraphicStyle";
    std::u16string_view getClassName() const override { return kClassName; }
};

/// The constructors of the two text styles.
template <StyleType kType>
class QMKTXT_API WTextStyle : public WStyle
{
public:
    WTextStyle() : WStyle(kType) {}

    /// A new style below the list's default one, with what the record, which may be null, uses.
    WTextStyle(WStyleList* list, const TXT_Attributes* attributes) : WTextStyle()
    {
        InitializeNew(*list);
        if (attributes)
            ModifyProperties(*attributes);
    }

    /// A new named style that looks like the base.
    WTextStyle(const WStyle& base, std::u16string_view name) : WTextStyle() { InitializeNamed(base, name); }

    /// The base with what the record uses, or the base itself for null. When that is no different from a named style,
    /// it is that style.
    WTextStyle(const WStyle& base, const TXT_Attributes* attributes) : WTextStyle() { Initialize(base, attributes); }

    /// `b` overridden by the own values of `a`; without `merge`, `b` itself.
    WTextStyle(const WStyle& a, const WStyle& b, bool merge) : WTextStyle() { InitializeMerged(a, b, merge); }

    /// `b` with those own values of `a` that it has none for; `b` itself when there are none or `a` is a default style.
    WTextStyle(const WStyle& a, const WStyle& b) : WTextStyle() { InitializeDifference(a, b); }
};

/// Adds font, justification, spacing, line metrics and direction.
class QMKTXT_API WArtisticTextStyle final : public WTextStyle<StyleType::ArtisticText>
{
public:
    using WTextStyle::WTextStyle;

    static constexpr std::u16string_view kClassName = u"WArtisticTextStyle";
    std::u16string_view getClassName() const override { return kClassName; }
};

/// Adds tabs, bullets, indents, hyphenation and drop cap to those.
class QMKTXT_API WParagraphTextStyle final : public WTextStyle<StyleType::ParagraphText>
{
public:
    using WTextStyle::WTextStyle;

    static constexpr std::u16string_view kClassName = u"WParagraphTextStyle";
    std::u16string_view getClassName() const override { return kClassName; }
};

// All are false for null.
QMKTXT_API bool STY2IsGraphicStyle(const WStyle* style);
QMKTXT_API bool STY2IsArtisticTextStyle(const WStyle* style);
QMKTXT_API bool STY2IsParagraphTextStyle(const WStyle* style);
QMKTXT_API bool STY2IsTextStyle(const WStyle* style);
