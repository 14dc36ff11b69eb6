#pragma once

#include <BvnPlatform/Flags.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/PropertyKeys.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class WFillHandle;
class WOutlineHandle;
class WTXT_LevelListStyle;
struct WFNT_FontInfo;

namespace BvnFOM {
class FOMStyleSheet;
}
namespace QmkTxt {
class IDuplicationContext;
class ILevelListStyle;
} // namespace QmkTxt

/// The paragraph settings that an attribute record carries. The flags are the record's own state: no setter and no
/// change of the style touches them.
enum class ParagraphUse : uint32_t
{
    AppliedParagraphStyle = 1u << 0,
    LevelListStyle = 1u << 1,
    LevelOn = 1u << 2,
    LevelIndent = 1u << 3,
    LeftMargin = 1u << 4,
    RightMargin = 1u << 5,
    FirstLineIndent = 1u << 6,
    RestOfLinesIndent = 1u << 7,
    Justify = 1u << 8,
    InterCharSpacing = 1u << 9,
    InterLangSpacing = 1u << 10,
    InterWordSpacing = 1u << 11,
    InterLineSpacing = 1u << 12,
    BeforeParaSpacing = 1u << 13,
    AfterParaSpacing = 1u << 14,
    SpacingMethod = 1u << 15,
    MaxInterCharSpacing = 1u << 16,
    MinInterWordSpacing = 1u << 17,
    MaxInterWordSpacing = 1u << 18,
    Tabs = 1u << 19,
    Leaders = 1u << 20,
    Hyphenation = 1u << 21,
    DropCap = 1u << 22,
    DropCapOn = 1u << 23,
    Underlines = 1u << 24,
    Ellipsis = 1u << 25,
    Direction = 1u << 26,
    SelectedLevels = 1u << 27,
};
using ParagraphUseFlags = BvnPlatform::Flags<ParagraphUse>;

namespace QmkTxt {

/// The style to read a list level's keys from. Level 0 lives in the paragraph style itself and the others in
/// substyles, own or inherited; a level that has none is answered by an empty style, which gives the defaults.
QMKTXT_API const Styles::Style& ResolveLevelStyle(const Styles::Style& paragraphStyle, int level);

/// The style to write a list level's keys to, made when the paragraph style has none of its own.
QMKTXT_API Styles::Style& GetOrCreateLevelStyle(Styles::Style& paragraphStyle, int level);

} // namespace QmkTxt

/// Applies the getter to the style of a list level. Reading never makes a substyle.
template <typename Getter>
decltype(auto) GetLevelListStylePropertyFromStyle(const Styles::Style& paragraphStyle, int level, Getter&& getter)
{
    return getter(QmkTxt::ResolveLevelStyle(paragraphStyle, level));
}

// Store a value in any style, with the type that readers expect.
QMKTXT_API void SetLongStyleProperty(Styles::Style& style, const Styles::PropertyKey& key, int32_t value);
QMKTXT_API void SetTabsStyleProperty(Styles::Style& style, std::vector<TXT_Tab> tabs);
QMKTXT_API void SetLevelListTypeStyleProperty(Styles::Style& style, TXT_LevelListType type);

/// What the holder of a paragraph style supplies.
class QMKTXT_API IParagraphStyle
{
public:
    virtual ~IParagraphStyle() = default;

    /// Both give the same style. They are called for every single property and must be cheap.
    virtual Styles::Style& GetParagraphStyle() = 0;
    virtual const Styles::Style& GetParagraphStyle() const = 0;

    // The bullet of a level as it is drawn: a level may take the paragraph's font, which only the holder knows.
    virtual FONTSTYLE GetBulletTypeStyle(int level) const = 0;
    virtual CGlbChar GetBulletChar(int level) const = 0;
    virtual int GetBulletTypeNum(int level) const = 0;
    virtual int32_t GetBulletTypeSize(int level) const = 0;

    /// Stores those values as the level's own when it takes the paragraph's font.
    virtual void UpdateBulletInheritedProperties(int level) = 0;
};

/// Typed access to the paragraph properties of a style that a derived class holds.
///
/// A getter answers with the style's own value, else the inherited one, else the registered default, and throws
/// std::bad_cast when that is of another type. A reference or view holds until the style is changed. Lengths are in
/// 254000ths of an inch, and a level is 0 to 8. Constant operations fill caches, so an object serves one thread at a
/// time.
class QMKTXT_API ParagraphStyle : public IParagraphStyle
{
public:
    ParagraphStyle(const ParagraphStyle&) = delete;
    ParagraphStyle& operator=(const ParagraphStyle& other);
    ~ParagraphStyle() override;

    /// Empties the style, takes its parent away, and forgets the use flags and all that was built from the style.
    void Clear();
    void Swap(ParagraphStyle& other);

    // The style as a whole. The sheet, which may be null, builds the bullets' fills and outlines.

    /// The parent style, or null.
    Styles::Style* GetAppliedParagraphStyle() const { return GetParagraphStyle().GetParent(); }
    /// A new parent replaces the local values; the present one, or none, leaves them.
    void SetAppliedParagraphStyle(const Styles::Style* parent, BvnFOM::FOMStyleSheet* sheet, bool buildDefaults);
    /// Makes the style a copy of the given one.
    virtual void SetParagraphStyle(const Styles::Style& style, BvnFOM::FOMStyleSheet* sheet);
    /// Without `replace` the style has been read already, as a part of its owner, and only the rest is rebuilt.
    virtual void DeserializeParagraphStyle(bool replace, Styles::StyleSheet& sheet, const Json::Object& json);
    /// Removes the local values. False, with nothing changed, when there is no style to fall back on.
    bool RevertToParagraphParent();
    /// One path for each key that the use flags cover, in key order.
    QmkTxt::PropertyPaths GetUsedParagraphProperties() const;

    /// Brings the levels' handles and caches up to date after the style was changed directly. With `buildDefault` a
    /// bullet without a fill or outline gets the host's default one. Without a sheet the handles stay as they are.
    void BuildParagraphDependentMembersFromStyle(BvnFOM::FOMStyleSheet* sheet, bool buildDefault);
    /// Forgets the type numbers that were found for a level.
    void ClearCache(int level);

    // Use flags

    ParagraphUseFlags GetParagraphUseFlags() const { return m_use; }
    /// Sets or clears the given flags and leaves the others.
    void SetParagraphUseFlags(ParagraphUseFlags flags, bool use) { m_use.Set(flags, use); }

    bool UseAppliedParagraphStyle() const { return m_use.Has(ParagraphUse::AppliedParagraphStyle); }
    void SetUseAppliedParagraphStyle(bool use) { m_use.Set(ParagraphUse::AppliedParagraphStyle, use); }
    bool UseLevelListStyle() const { return m_use.Has(ParagraphUse::LevelListStyle); }
    void SetUseLevelListStyle(bool use) { m_use.Set(ParagraphUse::LevelListStyle, use); }
    bool UseLevelOn() const { return m_use.Has(ParagraphUse::LevelOn); }
    void SetUseLevelOn(bool use) { m_use.Set(ParagraphUse::LevelOn, use); }
    bool UseLevelIndent() const { return m_use.Has(ParagraphUse::LevelIndent); }
    void SetUseLevelIndent(bool use) { m_use.Set(ParagraphUse::LevelIndent, use); }
    bool UseLeftMargin() const { return m_use.Has(ParagraphUse::LeftMargin); }
    void SetUseLeftMargin(bool use) { m_use.Set(ParagraphUse::LeftMargin, use); }
    bool UseRightMargin() const { return m_use.Has(ParagraphUse::RightMargin); }
    void SetUseRightMargin(bool use) { m_use.Set(ParagraphUse::RightMargin, use); }
    bool UseFirstLineIndent() const { return m_use.Has(ParagraphUse::FirstLineIndent); }
    void SetUseFirstLineIndent(bool use) { m_use.Set(ParagraphUse::FirstLineIndent, use); }
    bool UseRestOfLinesIndent() const { return m_use.Has(ParagraphUse::RestOfLinesIndent); }
    void SetUseRestOfLinesIndent(bool use) { m_use.Set(ParagraphUse::RestOfLinesIndent, use); }
    bool UseJustify() const { return m_use.Has(ParagraphUse::Justify); }
    void SetUseJustify(bool use) { m_use.Set(ParagraphUse::Justify, use); }
    bool UseInterCharSpacing() const { return m_use.Has(ParagraphUse::InterCharSpacing); }
    void SetUseInterCharSpacing(bool use) { m_use.Set(ParagraphUse::InterCharSpacing, use); }
    bool UseInterLangSpacing() const { return m_use.Has(ParagraphUse::InterLangSpacing); }
    void SetUseInterLangSpacing(bool use) { m_use.Set(ParagraphUse::InterLangSpacing, use); }
    bool UseInterWordSpacing() const { return m_use.Has(ParagraphUse::InterWordSpacing); }
    void SetUseInterWordSpacing(bool use) { m_use.Set(ParagraphUse::InterWordSpacing, use); }
    bool UseInterLineSpacing() const { return m_use.Has(ParagraphUse::InterLineSpacing); }
    void SetUseInterLineSpacing(bool use) { m_use.Set(ParagraphUse::InterLineSpacing, use); }
    bool UseBeforeParaSpacing() const { return m_use.Has(ParagraphUse::BeforeParaSpacing); }
    void SetUseBeforeParaSpacing(bool use) { m_use.Set(ParagraphUse::BeforeParaSpacing, use); }
    bool UseAfterParaSpacing() const { return m_use.Has(ParagraphUse::AfterParaSpacing); }
    void SetUseAfterParaSpacing(bool use) { m_use.Set(ParagraphUse::AfterParaSpacing, use); }
    bool UseSpacingMethod() const { return m_use.Has(ParagraphUse::SpacingMethod); }
    void SetUseSpacingMethod(bool use) { m_use.Set(ParagraphUse::SpacingMethod, use); }
    bool UseMaxInterCharSpacing() const { return m_use.Has(ParagraphUse::MaxInterCharSpacing); }
    void SetUseMaxInterCharSpacing(bool use) { m_use.Set(ParagraphUse::MaxInterCharSpacing, use); }
    bool UseMinInterWordSpacing() const { return m_use.Has(ParagraphUse::MinInterWordSpacing); }
    void SetUseMinInterWordSpacing(bool use) { m_use.Set(ParagraphUse::MinInterWordSpacing, use); }
    bool UseMaxInterWordSpacing() const { return m_use.Has(ParagraphUse::MaxInterWordSpacing); }
    void SetUseMaxInterWordSpacing(bool use) { m_use.Set(ParagraphUse::MaxInterWordSpacing, use); }
    bool UseTabs() const { return m_use.Has(ParagraphUse::Tabs); }
    void SetUseTabs(bool use) { m_use.Set(ParagraphUse::Tabs, use); }
    bool UseLeaders() const { return m_use.Has(ParagraphUse::Leaders); }
    void SetUseLeaders(bool use) { m_use.Set(ParagraphUse::Leaders, use); }
    bool UseHyphenation() const { return m_use.Has(ParagraphUse::Hyphenation); }
    void SetUseHyphenation(bool use) { m_use.Set(ParagraphUse::Hyphenation, use); }
    bool UseDropCap() const { return m_use.Has(ParagraphUse::DropCap); }
    void SetUseDropCap(bool use) { m_use.Set(ParagraphUse::DropCap, use); }
    bool UseDropCapOn() const { return m_use.Has(ParagraphUse::DropCapOn); }
    void SetUseDropCapOn(bool use) { m_use.Set(ParagraphUse::DropCapOn, use); }
    bool UseUnderlines() const { return m_use.Has(ParagraphUse::Underlines); }
    void SetUseUnderlines(bool use) { m_use.Set(ParagraphUse::Underlines, use); }
    bool UseEllipsis() const { return m_use.Has(ParagraphUse::Ellipsis); }
    void SetUseEllipsis(bool use) { m_use.Set(ParagraphUse::Ellipsis, use); }
    bool UseDirection() const { return m_use.Has(ParagraphUse::Direction); }
    void SetUseDirection(bool use) { m_use.Set(ParagraphUse::Direction, use); }
    bool UseSelectedLevels() const { return m_use.Has(ParagraphUse::SelectedLevels); }
    void SetUseSelectedLevels(bool use) { m_use.Set(ParagraphUse::SelectedLevels, use); }

    // Margins and indents

    TXT_Indents GetIndents() const;
    void SetIndents(const TXT_Indents& indents);
    /// Zeroes the left margin, both indents and the angle of every level's bullet. The right margin stays.
    void SetIndentsToDefaults();
    void ClearIndents() { SetIndentsToDefaults(); }

    int32_t GetLeftMargin() const { return Get(Paragraph_LeftMargin); }
    void SetLeftMargin(int32_t value) { Set(Paragraph_LeftMargin, value); }
    int32_t GetRightMargin() const { return Get(Paragraph_RightMargin); }
    void SetRightMargin(int32_t value) { Set(Paragraph_RightMargin, value); }
    int32_t GetFirstLineIndent() const { return Get(Paragraph_FirstLineIndent); }
    void SetFirstLineIndent(int32_t value) { Set(Paragraph_FirstLineIndent, value); }
    int32_t GetRestOfLinesIndent() const { return Get(Paragraph_RestOfLinesIndent); }
    void SetRestOfLinesIndent(int32_t value) { Set(Paragraph_RestOfLinesIndent, value); }

    // Alignment, direction and overflow. Here the default is whatever the style inherits.

    TXT_Justify GetJustify() const { return Get(Paragraph_Justify); }
    void SetJustify(TXT_Justify value) { Set(Paragraph_Justify, value); }
    void SetJustifyToDefaults() { GetParagraphStyle().ClearProperty(Paragraph_Justify); }
    bool GetRTL() const { return Get(Paragraph_RTL); }
    void SetRTL(bool value) { Set(Paragraph_RTL, value); }
    void SetDirectionToDefaults() { GetParagraphStyle().ClearProperty(Paragraph_RTL); }
    bool GetEllipsis() const { return Get(Paragraph_UseEllipsis); }
    void SetEllipsis(bool value) { Set(Paragraph_UseEllipsis, value); }

    // Spacing, in the units of TXT_Spacing. Here and below, to clear is to store zeros.

    TXT_Spacing GetSpacing() const;
    void SetSpacing(const TXT_Spacing& spacing);
    void ClearSpacing() { SetSpacing({}); }
    /// The defaults depend on whether the host's window is East-Asian.
    void SetSpacingToDefaults();

    int32_t GetInterCharSpacing() const { return Get(Paragraph_InterCharSpacing); }
    void SetInterCharSpacing(int32_t value) { Set(Paragraph_InterCharSpacing, value); }
    int32_t GetInterLangSpacing() const { return Get(Paragraph_InterLangSpacing); }
    void SetInterLangSpacing(int32_t value) { Set(Paragraph_InterLangSpacing, value); }
    int32_t GetInterWordSpacing() const { return Get(Paragraph_InterWordSpacing); }
    void SetInterWordSpacing(int32_t value) { Set(Paragraph_InterWordSpacing, value); }
    int32_t GetInterLineSpacing() const { return Get(Paragraph_InterLineSpacing); }
    void SetInterLineSpacing(int32_t value) { Set(Paragraph_InterLineSpacing, value); }
    int32_t GetBeforeParaSpacing() const { return Get(Paragraph_BeforeParaSpacing); }
    void SetBeforeParaSpacing(int32_t value) { Set(Paragraph_BeforeParaSpacing, value); }
    int32_t GetAfterParaSpacing() const { return Get(Paragraph_AfterParaSpacing); }
    void SetAfterParaSpacing(int32_t value) { Set(Paragraph_AfterParaSpacing, value); }
    int32_t GetMaxInterCharSpacing() const { return Get(Paragraph_MaxInterCharSpacing); }
    void SetMaxInterCharSpacing(int32_t value) { Set(Paragraph_MaxInterCharSpacing, value); }
    int32_t GetMinInterWordSpacing() const { return Get(Paragraph_MinInterWordSpacing); }
    void SetMinInterWordSpacing(int32_t value) { Set(Paragraph_MinInterWordSpacing, value); }
    int32_t GetMaxInterWordSpacing() const { return Get(Paragraph_MaxInterWordSpacing); }
    void SetMaxInterWordSpacing(int32_t value) { Set(Paragraph_MaxInterWordSpacing, value); }
    TXT_SpacingMethod GetSpacingMethod() const { return Get(Paragraph_SpacingMethod); }
    void SetSpacingMethod(TXT_SpacingMethod value) { Set(Paragraph_SpacingMethod, value); }

    // Tabs

    /// The first 64 stops and the leader settings.
    TXT_Tabs GetTabs() const;
    void SetTabs(const TXT_Tabs& tabs);
    void ClearTabs() { SetTabs({}); }
    /// Twelve evenly spaced stops, whose distance and alignment follow the script of the host's window.
    void SetTabsToDefaults();
    /// Compares the stops, not the leader settings.
    bool IsTabsEqual(const ParagraphStyle& other) const { return Get(Paragraph_Tabs) == other.Get(Paragraph_Tabs); }

    /// All stops in the order in which they were given, without a copy.
    std::span<const TXT_Tab> GetTabStops() const { return Get(Paragraph_Tabs); }
    int GetNumberOfTabs() const { return static_cast<int>(GetTabStops().size()); }
    void SetNumberOfTabs(int count);

    /// A stop that does not exist reads as zeros; writing one fills the list up to it with such stops.
    TXT_Tab GetTab(int index) const;
    void SetTab(int index, const TXT_Tab& tab);
    int32_t GetTabPos(int index) const { return GetTab(index).position; }
    void SetTabPos(int index, int32_t position);
    bool GetTabLeader(int index) const { return GetTab(index).leader; }
    void SetTabLeader(int index, bool leader);
    TXT_TabAlign GetTabAlignment(int index) const { return GetTab(index).alignment; }
    void SetTabAlignment(int index, TXT_TabAlign alignment);

    int32_t GetTabsLeaderSpacing() const { return Get(Paragraph_Tabs_LeaderSpacing); }
    void SetTabsLeaderSpacing(int32_t value) { Set(Paragraph_Tabs_LeaderSpacing, value); }
    CGlbChar GetTabsLeaderChar() const { return Get(Paragraph_Tabs_LeaderChar); }
    void SetTabsLeaderChar(CGlbChar value) { Set(Paragraph_Tabs_LeaderChar, value); }

    // Hyphenation

    TXT_Hyphenate GetHyphenate() const;
    void SetHyphenate(const TXT_Hyphenate& hyphenate);
    void ClearHyphenate() { SetHyphenate({}); }
    void SetHyphenateToDefaults();

    bool GetAutoHyphenate() const { return Get(Paragraph_Hyphenate_AutoHyphenate); }
    void SetAutoHyphenate(bool value) { Set(Paragraph_Hyphenate_AutoHyphenate, value); }
    bool GetBreakCapitalizedWords() const { return Get(Paragraph_Hyphenate_BreakCapitalizedWords); }
    void SetBreakCapitalizedWords(bool value) { Set(Paragraph_Hyphenate_BreakCapitalizedWords, value); }
    bool GetBreakAllCapWords() const { return Get(Paragraph_Hyphenate_BreakAllCapWords); }
    void SetBreakAllCapWords(bool value) { Set(Paragraph_Hyphenate_BreakAllCapWords, value); }
    int32_t GetMinWordLength() const { return Get(Paragraph_Hyphenate_MinWordLength); }
    void SetMinWordLength(int32_t value) { Set(Paragraph_Hyphenate_MinWordLength, value); }
    int32_t GetMinCharsBefore() const { return Get(Paragraph_Hyphenate_MinCharsBefore); }
    void SetMinCharsBefore(int32_t value) { Set(Paragraph_Hyphenate_MinCharsBefore, value); }
    int32_t GetMinCharsAfter() const { return Get(Paragraph_Hyphenate_MinCharsAfter); }
    void SetMinCharsAfter(int32_t value) { Set(Paragraph_Hyphenate_MinCharsAfter, value); }
    int32_t GetHyphHotZone() const { return Get(Paragraph_Hyphenate_HyphHotZone); }
    void SetHyphHotZone(int32_t value) { Set(Paragraph_Hyphenate_HyphHotZone, value); }

    // Drop cap

    TXT_DropCap GetDropCap() const;
    void SetDropCap(const TXT_DropCap& dropCap);
    void ClearDropCap() { SetDropCap({}); }
    void SetDropCapToDefaults();

    bool GetDropCapOn() const { return Get(Paragraph_DropCap_DropCapOn); }
    void SetDropCapOn(bool value) { Set(Paragraph_DropCap_DropCapOn, value); }
    bool GetHangingIndent() const { return Get(Paragraph_DropCap_HangingIndent); }
    void SetHangingIndent(bool value) { Set(Paragraph_DropCap_HangingIndent, value); }
    int32_t GetLinesToDrop() const { return Get(Paragraph_DropCap_LinesToDrop); }
    void SetLinesToDrop(int32_t value) { Set(Paragraph_DropCap_LinesToDrop, value); }
    int32_t GetDropCapSpacingFromText() const { return Get(Paragraph_DropCap_SpacingFromText); }
    void SetDropCapSpacingFromText(int32_t value) { Set(Paragraph_DropCap_SpacingFromText, value); }

    // Underlines, overlines and strike-throughs, in the units of TXT_Underline

    TXT_Underlines GetUnderlines() const;
    void SetUnderlines(const TXT_Underlines& underlines);
    void ClearUnderlines() { SetUnderlines({}); }
    void SetUnderlinesToDefaults();
    bool IsUnderlinesEqual(const ParagraphStyle& other) const { return GetUnderlines() == other.GetUnderlines(); }

    TXT_Underline GetTextUnderline(TXT_UnderlineKind kind) const;
    void SetTextUnderline(TXT_UnderlineKind kind, const TXT_Underline& line);
    /// The kind is Paragraph_Underline_Thin or one of its siblings; any other name throws std::invalid_argument.
    TXT_Underline GetTextUnderline(const BvnPlatform::BvnStringT& kind) const;
    void SetTextUnderline(const BvnPlatform::BvnStringT& kind, const TXT_Underline& line);

    bool GetThinUnderlineAbsolute() const { return Get(Paragraph_Underline_Thin_Absolute); }
    void SetThinUnderlineAbsolute(bool value) { Set(Paragraph_Underline_Thin_Absolute, value); }
    int32_t GetThinUnderlineBaselineDistance() const { return Get(Paragraph_Underline_Thin_Distance); }
    void SetThinUnderlineBaselineDistance(int32_t value) { Set(Paragraph_Underline_Thin_Distance, value); }
    int32_t GetThinUnderlineStrokeThickness() const { return Get(Paragraph_Underline_Thin_Thickness); }
    void SetThinUnderlineStrokeThickness(int32_t value) { Set(Paragraph_Underline_Thin_Thickness, value); }

    bool GetThickUnderlineAbsolute() const { return Get(Paragraph_Underline_Thick_Absolute); }
    void SetThickUnderlineAbsolute(bool value) { Set(Paragraph_Underline_Thick_Absolute, value); }
    int32_t GetThickUnderlineBaselineDistance() const { return Get(Paragraph_Underline_Thick_Distance); }
    void SetThickUnderlineBaselineDistance(int32_t value) { Set(Paragraph_Underline_Thick_Distance, value); }
    int32_t GetThickUnderlineStrokeThickness() const { return Get(Paragraph_Underline_Thick_Thickness); }
    void SetThickUnderlineStrokeThickness(int32_t value) { Set(Paragraph_Underline_Thick_Thickness, value); }

    bool GetDblUnderline1Absolute() const { return Get(Paragraph_Underline_DblUnderline1_Absolute); }
    void SetDblUnderline1Absolute(bool value) { Set(Paragraph_Underline_DblUnderline1_Absolute, value); }
    int32_t GetDblUnderline1BaselineDistance() const { return Get(Paragraph_Underline_DblUnderline1_Distance); }
    void SetDblUnderline1BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblUnderline1_Distance, value); }
    int32_t GetDblUnderline1StrokeThickness() const { return Get(Paragraph_Underline_DblUnderline1_Thickness); }
    void SetDblUnderline1StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblUnderline1_Thickness, value); }

    bool GetDblUnderline2Absolute() const { return Get(Paragraph_Underline_DblUnderline2_Absolute); }
    void SetDblUnderline2Absolute(bool value) { Set(Paragraph_Underline_DblUnderline2_Absolute, value); }
    int32_t GetDblUnderline2BaselineDistance() const { return Get(Paragraph_Underline_DblUnderline2_Distance); }
    void SetDblUnderline2BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblUnderline2_Distance, value); }
    int32_t GetDblUnderline2StrokeThickness() const { return Get(Paragraph_Underline_DblUnderline2_Thickness); }
    void SetDblUnderline2StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblUnderline2_Thickness, value); }

    bool GetThinOverlineAbsolute() const { return Get(Paragraph_Underline_ThinOverline_Absolute); }
    void SetThinOverlineAbsolute(bool value) { Set(Paragraph_Underline_ThinOverline_Absolute, value); }
    int32_t GetThinOverlineBaselineDistance() const { return Get(Paragraph_Underline_ThinOverline_Distance); }
    void SetThinOverlineBaselineDistance(int32_t value) { Set(Paragraph_Underline_ThinOverline_Distance, value); }
    int32_t GetThinOverlineStrokeThickness() const { return Get(Paragraph_Underline_ThinOverline_Thickness); }
    void SetThinOverlineStrokeThickness(int32_t value) { Set(Paragraph_Underline_ThinOverline_Thickness, value); }

    bool GetThickOverlineAbsolute() const { return Get(Paragraph_Underline_ThickOverline_Absolute); }
    void SetThickOverlineAbsolute(bool value) { Set(Paragraph_Underline_ThickOverline_Absolute, value); }
    int32_t GetThickOverlineBaselineDistance() const { return Get(Paragraph_Underline_ThickOverline_Distance); }
    void SetThickOverlineBaselineDistance(int32_t value) { Set(Paragraph_Underline_ThickOverline_Distance, value); }
    int32_t GetThickOverlineStrokeThickness() const { return Get(Paragraph_Underline_ThickOverline_Thickness); }
    void SetThickOverlineStrokeThickness(int32_t value) { Set(Paragraph_Underline_ThickOverline_Thickness, value); }

    bool GetDblOverline1Absolute() const { return Get(Paragraph_Underline_DblOverline1_Absolute); }
    void SetDblOverline1Absolute(bool value) { Set(Paragraph_Underline_DblOverline1_Absolute, value); }
    int32_t GetDblOverline1BaselineDistance() const { return Get(Paragraph_Underline_DblOverline1_Distance); }
    void SetDblOverline1BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblOverline1_Distance, value); }
    int32_t GetDblOverline1StrokeThickness() const { return Get(Paragraph_Underline_DblOverline1_Thickness); }
    void SetDblOverline1StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblOverline1_Thickness, value); }

    bool GetDblOverline2Absolute() const { return Get(Paragraph_Underline_DblOverline2_Absolute); }
    void SetDblOverline2Absolute(bool value) { Set(Paragraph_Underline_DblOverline2_Absolute, value); }
    int32_t GetDblOverline2BaselineDistance() const { return Get(Paragraph_Underline_DblOverline2_Distance); }
    void SetDblOverline2BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblOverline2_Distance, value); }
    int32_t GetDblOverline2StrokeThickness() const { return Get(Paragraph_Underline_DblOverline2_Thickness); }
    void SetDblOverline2StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblOverline2_Thickness, value); }

    bool GetThinStrikeoutAbsolute() const { return Get(Paragraph_Underline_ThinStrikeout_Absolute); }
    void SetThinStrikeoutAbsolute(bool value) { Set(Paragraph_Underline_ThinStrikeout_Absolute, value); }
    int32_t GetThinStrikeoutBaselineDistance() const { return Get(Paragraph_Underline_ThinStrikeout_Distance); }
    void SetThinStrikeoutBaselineDistance(int32_t value) { Set(Paragraph_Underline_ThinStrikeout_Distance, value); }
    int32_t GetThinStrikeoutStrokeThickness() const { return Get(Paragraph_Underline_ThinStrikeout_Thickness); }
    void SetThinStrikeoutStrokeThickness(int32_t value) { Set(Paragraph_Underline_ThinStrikeout_Thickness, value); }

    bool GetThickStrikeoutAbsolute() const { return Get(Paragraph_Underline_ThickStrikeout_Absolute); }
    void SetThickStrikeoutAbsolute(bool value) { Set(Paragraph_Underline_ThickStrikeout_Absolute, value); }
    int32_t GetThickStrikeoutBaselineDistance() const { return Get(Paragraph_Underline_ThickStrikeout_Distance); }
    void SetThickStrikeoutBaselineDistance(int32_t value) { Set(Paragraph_Underline_ThickStrikeout_Distance, value); }
    int32_t GetThickStrikeoutStrokeThickness() const { return Get(Paragraph_Underline_ThickStrikeout_Thickness); }
    void SetThickStrikeoutStrokeThickness(int32_t value) { Set(Paragraph_Underline_ThickStrikeout_Thickness, value); }

    bool GetDblStrikeout1Absolute() const { return Get(Paragraph_Underline_DblStrikeout1_Absolute); }
    void SetDblStrikeout1Absolute(bool value) { Set(Paragraph_Underline_DblStrikeout1_Absolute, value); }
    int32_t GetDblStrikeout1BaselineDistance() const { return Get(Paragraph_Underline_DblStrikeout1_Distance); }
    void SetDblStrikeout1BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblStrikeout1_Distance, value); }
    int32_t GetDblStrikeout1StrokeThickness() const { return Get(Paragraph_Underline_DblStrikeout1_Thickness); }
    void SetDblStrikeout1StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblStrikeout1_Thickness, value); }

    bool GetDblStrikeout2Absolute() const { return Get(Paragraph_Underline_DblStrikeout2_Absolute); }
    void SetDblStrikeout2Absolute(bool value) { Set(Paragraph_Underline_DblStrikeout2_Absolute, value); }
    int32_t GetDblStrikeout2BaselineDistance() const { return Get(Paragraph_Underline_DblStrikeout2_Distance); }
    void SetDblStrikeout2BaselineDistance(int32_t value) { Set(Paragraph_Underline_DblStrikeout2_Distance, value); }
    int32_t GetDblStrikeout2StrokeThickness() const { return Get(Paragraph_Underline_DblStrikeout2_Thickness); }
    void SetDblStrikeout2StrokeThickness(int32_t value) { Set(Paragraph_Underline_DblStrikeout2_Thickness, value); }

    // Lists

    bool GetLevelOn() const { return Get(Paragraph_LevelOn); }
    void SetLevelOn(bool value) { Set(Paragraph_LevelOn, value); }
    /// The paragraph's own level: 0 to 8, whatever is given or stored.
    int GetLevelIndent() const { return LimitLevel(Get(Paragraph_LevelIndent)); }
    void SetLevelIndent(int level) { Set(Paragraph_LevelIndent, LimitLevel(level)); }

    /// The record borrows the levels' fills and outlines. It does not carry the multi-colour setting either way.
    WTXT_LevelListStyle GetLevelListStyle() const;
    void SetLevelListStyle(const WTXT_LevelListStyle& record);
    void ClearLevelListStyle();
    void SetLevelListStyleToDefaults();
    /// Takes the list switch and the settings of all levels, but not the paragraph's own level.
    void CopyLevelListStyleFrom(const ParagraphStyle& other);
    /// Compares the settings of all levels: fills by their contents, outlines by identity.
    bool IsLevelListStyleEqual(const ParagraphStyle& other) const;
    /// The style itself holds the key for that level.
    bool DoesOverrideLevelListStyleProperty(int level, const Styles::PropertyKey& key) const;
    /// The style itself holds every setting of every level, multi-colour apart.
    bool DoesOverrideLevelListStyle() const;

    // The bullet or number of one level. A getter named ...Prop gives the stored value rather than the drawn one.

    int32_t GetBulletAngle(int level) const { return GetLevelValue(level, Paragraph_BulletAngle); }
    void SetBulletAngle(int level, int32_t value) { SetLevelValue(level, Paragraph_BulletAngle, value); }
    int32_t GetBulletHShift(int level) const { return GetLevelValue(level, Paragraph_BulletHShift); }
    void SetBulletHShift(int level, int32_t value) { SetLevelValue(level, Paragraph_BulletHShift, value); }
    int32_t GetBulletVShift(int level) const { return GetLevelValue(level, Paragraph_BulletVShift); }
    void SetBulletVShift(int level, int32_t value) { SetLevelValue(level, Paragraph_BulletVShift, value); }
    bool GetBulletMultiColor(int level) const { return GetLevelValue(level, Paragraph_BulletMultiColor); }
    void SetBulletMultiColor(int level, bool value) { SetLevelValue(level, Paragraph_BulletMultiColor, value); }
    bool GetBulletHanging(int level) const { return GetLevelValue(level, Paragraph_BulletHanging); }
    void SetBulletHanging(int level, bool value) { SetLevelValue(level, Paragraph_BulletHanging, value); }

    CGlbChar GetBulletCharProp(int level) const { return GetLevelValue(level, Paragraph_BulletChar); }
    void SetBulletChar(int level, CGlbChar value) { SetLevelValue(level, Paragraph_BulletChar, value); }
    /// The text of a numbered entry; each U+2022 in it stands for the number.
    const BvnPlatform::BvnStringT& GetBulletFormat(int level) const;
    void SetBulletFormat(int level, const BvnPlatform::BvnStringT& format);

    int32_t GetBulletFirstCharIndent(int level) const { return GetLevelValue(level, Paragraph_BulletFirstCharIndent); }
    void SetBulletFirstCharIndent(int level, int32_t indent);
    bool GetBulletFirstCharIndentIncludesBullet(int level) const;
    void SetBulletFirstCharIndentIncludesBullet(int level, bool includes);
    /// The sum of the first-character indents of the levels above this one.
    int32_t GetBulletFirstCharIndentCummulative(int level) const;

    bool GetBulletInheritFont(int level) const { return GetLevelValue(level, Paragraph_BulletInheritFont); }
    virtual void SetBulletInheritFont(int level, bool inherit);
    bool GetNumberInheritFont(int level) const { return GetLevelValue(level, Paragraph_NumberInheritFont); }
    virtual void SetNumberInheritFont(int level, bool inherit);

    /// Never null. The object is the style's, and lasts until the level's numbering is set or the level is rebuilt.
    QmkTxt::ILevelListStyle* GetBulletLevelListStyle(int level) const;
    /// Takes only the object's type; null goes back to the inherited one.
    void SetBulletLevelListStyle(int level, const QmkTxt::ILevelListStyle* listStyle);
    void SetBulletLevelListStyle(int level, TXT_LevelListType type);

    // The handles that were set or last built from the style; null for none. They stay the style's.

    bool UseBulletFill(int level) const { return GetBulletFill(level) != nullptr; }
    WFillHandle* GetBulletFill(int level) const { return StateOf(level).fill.get(); }
    void SetBulletFill(int level, std::shared_ptr<WFillHandle> fill);
    void CopyBulletFill(int level, const ParagraphStyle& other);
    bool UseBulletOutline(int level) const { return GetBulletOutline(level) != nullptr; }
    WOutlineHandle* GetBulletOutline(int level) const { return StateOf(level).outline.get(); }
    void SetBulletOutline(int level, std::shared_ptr<WOutlineHandle> outline);
    void CopyBulletOutline(int level, const ParagraphStyle& other);

    // The font of one level

    const BvnPlatform::BvnStringT& GetBulletFont(int level) const { return GetBulletFontValue(level, Font_TypeName); }
    FONTTECH GetBulletFontTechnology(int level) const { return GetBulletFontValue(level, Font_Technology); }
    const BvnPlatform::BvnStringT& GetBulletFontVersion(int level) const;
    /// The font manager's number for the stored name, style, technology and version; 0 when no face fits.
    int GetBulletTypeNumProp(int level) const;
    /// Stores the name and character set of that face. An unknown number leaves them as they are.
    void SetBulletTypeNum(int level, int typeNum);
    /// Stores the technology and version of the font that the level now names.
    void UpdateBulletTypeNumAndStyleDependents(int level);

    int32_t GetBulletTypeSizeProp(int level) const { return GetBulletFontValue(level, Font_TypeSize); }
    /// The three above in one, as they answer one by one.
    WFNT_FontInfo GetBulletFontInfoProp(int level) const;
    void SetBulletTypeSize(int level, int32_t value) { SetBulletFontValue(level, Font_TypeSize, value); }
    FONTSTYLE GetBulletTypeStyleProp(int level) const;
    void SetBulletTypeStyle(int level, FONTSTYLE style);
    uint32_t GetBulletWeight(int level) const { return GetBulletFontValue(level, Font_Weight); }
    void SetBulletWeight(int level, uint32_t weight);
    UNDERLINE GetBulletUnderline(int level) const { return GetBulletFontValue(level, Font_Underline); }
    void SetBulletUnderline(int level, UNDERLINE value) { SetBulletFontValue(level, Font_Underline, value); }
    OVERLINE GetBulletOverline(int level) const { return GetBulletFontValue(level, Font_Overline); }
    void SetBulletOverline(int level, OVERLINE value) { SetBulletFontValue(level, Font_Overline, value); }
    STRIKEOUT GetBulletStrikeOut(int level) const { return GetBulletFontValue(level, Font_StrikeOut); }
    void SetBulletStrikeOut(int level, STRIKEOUT value) { SetBulletFontValue(level, Font_StrikeOut, value); }
    SCRIPT GetBulletScript(int level) const { return GetBulletFontValue(level, Font_Script); }
    void SetBulletScript(int level, SCRIPT value) { SetBulletFontValue(level, Font_Script, value); }
    EFFECT GetBulletEffect(int level) const { return GetBulletFontValue(level, Font_Effect); }
    void SetBulletEffect(int level, EFFECT value) { SetBulletFontValue(level, Font_Effect, value); }

    // Any property of a level or of its font. Writing this way clears no cache.

    template <typename T>
    const T& GetLevelValue(int level, const QmkTxt::TypedKey<T>& key) const
    {
        return QmkTxt::GetValue(QmkTxt::ResolveLevelStyle(GetParagraphStyle(), level), key);
    }

    template <typename T>
    void SetLevelValue(int level, const QmkTxt::TypedKey<T>& key, std::type_identity_t<T> value)
    {
        QmkTxt::SetValue(QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level), key, std::move(value));
    }

    template <typename T>
    const T& GetBulletFontValue(int level, const QmkTxt::TypedKey<T>& key) const
    {
        return GetBulletFontProperty(level, key).template Get<T>();
    }

    template <typename T>
    void SetBulletFontValue(int level, const QmkTxt::TypedKey<T>& key, std::type_identity_t<T> value)
    {
        SetBulletFontProperty(level, key, BvnUtils::Any(std::move(value)));
    }

    template <typename Getter>
    decltype(auto) GetLevelListStyleProperty(int level, Getter&& getter) const
    {
        return GetLevelListStylePropertyFromStyle(GetParagraphStyle(), level, getter);
    }

    template <typename Setter>
    void SetLevelListStyleProperty(int level, Setter&& setter)
    {
        setter(QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level));
    }

    /// The level's own font values, or a style that holds none.
    const Styles::Style& GetBulletFontStyle(int level) const;
    const BvnUtils::Any& GetBulletFontProperty(int level, const Styles::PropertyKey& key) const;
    void SetBulletFontProperty(int level, const Styles::PropertyKey& key, BvnUtils::Any value);

protected:
    /// The style cannot be reached yet: the derived class calls Clear or CopyFrom once it has one.
    ParagraphStyle();

    /// Fills and outlines are shared with the other, unless the context copies between two style sheets. With `remap`
    /// the context also redirects the style's parents.
    void CopyFrom(const ParagraphStyle& other, QmkTxt::IDuplicationContext* context, bool remap);

    void BuildParagraphDependentMembersFromStyleLevel(BvnFOM::FOMStyleSheet* sheet, int level, bool buildDefault);

    /// ClearCache, and the level's list style object goes too.
    void DropLevelCaches(int level);

    /// Where the derived class keeps its answer to GetBulletTypeNum; emptied with the level's other caches.
    std::optional<int>& CachedBulletTypeNum(int level) const { return StateOf(level).drawnTypeNum; }

private:
    /// What is built from the style of one level.
    struct LevelState
    {
        std::shared_ptr<WFillHandle> fill;
        std::shared_ptr<WOutlineHandle> outline;
        std::unique_ptr<QmkTxt::ILevelListStyle> listStyle;
        std::optional<int> drawnTypeNum;
        std::optional<int> storedTypeNum;
    };

    template <typename T>
    const T& Get(const QmkTxt::TypedKey<T>& key) const
    {
        return QmkTxt::GetValue(GetParagraphStyle(), key);
    }

    template <typename T>
    void Set(const QmkTxt::TypedKey<T>& key, std::type_identity_t<T> value)
    {
        QmkTxt::SetValue(GetParagraphStyle(), key, std::move(value));
    }

    static int LimitLevel(int level) { return std::clamp(level, 0, QmkTxt::kListLevelCount - 1); }
    LevelState& StateOf(int level) const { return m_levels[static_cast<size_t>(level)]; }

    ParagraphUseFlags m_use;
    mutable std::array<LevelState, QmkTxt::kListLevelCount> m_levels;
};
