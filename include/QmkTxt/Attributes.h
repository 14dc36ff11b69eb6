#pragma once

#include <BvnPlatform/Flags.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/CharacterProperties.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FormatterID.h>
#include <QmkTxt/FrameStyle.h>
#include <QmkTxt/ParagraphStyle.h>
#include <Styles/Style.h>
#include <Windows/Types.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class TXT_FarEastRules;

/// The host's own word for how far a change is to reach. The engine only carries it.
enum class APPLYTO : int32_t
{};

/// A request to read the characters of a range anew, as the bytes of another code page.
struct RENCODETXT
{
    static constexpr uint32_t kReEncode = 0x1;

    uint32_t flags = 0;
    uint32_t codePage = 0;

    bool IsRequested() const { return (flags & kReEncode) != 0; }

    friend bool operator==(const RENCODETXT&, const RENCODETXT&) = default;
};

/// The record in which text attributes travel between the host, the editor, the characters and the styles.
///
/// A value counts only while its use flag is set: a record without flags changes nothing when it is applied, and one
/// that was read from a range has the flags of the values that are the same throughout. Setters leave the flags alone.
///
/// The character, paragraph and frame values live in three substyles of the record's styleset, whose parent is the
/// applied styleset. That makes four styles for each record: reuse one rather than make it anew in a loop.
///
/// Lengths are in 254000ths of an inch, a list level is 0 to 8, and a style sheet, which builds fills and outlines, may
/// be null throughout. Reading fills caches, so a record serves one thread at a time.
class QMKTXT_API TXT_Attributes : public CharacterProperties, public ParagraphStyle, public FrameStyle
{
public:
    /// The limits of a type size that is changed by an increment. The upper one is 3000 points.
    static constexpr int32_t kMinTypeSize = 4;
    static constexpr int32_t kMaxTypeSize = 10583333;

    /// Holds and uses nothing.
    TXT_Attributes();
    TXT_Attributes(const TXT_Attributes& other);
    TXT_Attributes& operator=(const TXT_Attributes& other);
    ~TXT_Attributes() override;

    /// The copy has the same applied styles and East-Asian rules, unless the context, which may be null, maps them.
    void CopyFrom(const TXT_Attributes& other, QmkTxt::IDuplicationContext* context);
    /// Leaves only the revert paths, which go out of use, and the deleted named styles.
    void Clear();

    // The styleset

    Styles::Style& GetCharacterStyle() override { return *m_characterStyle; }
    const Styles::Style& GetCharacterStyle() const override { return *m_characterStyle; }
    Styles::Style& GetParagraphStyle() override { return *m_paragraphStyle; }
    const Styles::Style& GetParagraphStyle() const override { return *m_paragraphStyle; }
    Styles::Style& GetFrameStyle() override { return *m_frameStyle; }
    const Styles::Style& GetFrameStyle() const override { return *m_frameStyle; }

    const Styles::Style& GetStyleset() const { return m_styleset; }
    /// Whoever removes or replaces one of the three substyles must call UpdateSubstyleCache before any other use.
    Styles::Style& MutableStyleset() { return m_styleset; }
    /// A substyle that has gone is made anew, empty.
    void UpdateSubstyleCache() override;

    /// Takes the styleset's parent and a copy of each substyle that it has.
    void SetStyleset(const Styles::Style& styleset, BvnFOM::FOMStyleSheet* sheet);
    /// Clear, then SetStyleset unless the styleset is null.
    void SetFromStyleset(const Styles::Style* styleset, BvnFOM::FOMStyleSheet* sheet);
    /// Replaces the styleset by what the object holds.
    void DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json);
    /// The same for many records of one look: `known` is what the styleset became from an equal object in the same
    /// sheet, and is taken over as it stands; when it is empty, it learns what this one becomes.
    void DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json, std::optional<Styles::Style>& known);

    Styles::Style* GetAppliedStyleset() const { return m_styleset.GetParent(); }
    /// Removes all own values and applied styles, so that the record shows this styleset, or none, and nothing else.
    void SetAppliedStyleset(const Styles::Style* applied, BvnFOM::FOMStyleSheet* sheet);

    /// Removes the own values of each part that has a style to fall back on. True when one had.
    bool RevertToParent(BvnFOM::FOMStyleSheet* sheet);
    /// Removes the own values at the paths, which start at the styleset. True when there was one.
    bool RevertToStyleProperties(const QmkTxt::PropertyPaths& paths, BvnFOM::FOMStyleSheet* sheet);

    /// Restates the first bullet for a stream before version 14, whose indent starts after the bullet and whose
    /// bullets cannot inherit a font.
    void DependentPropertiesAdjustments(int streamVersion, EAdjustmentsType kind);

    // Whole groups of use flags

    /// Fonts, rotation, shifts, kerning, language and attachments; not fills, outlines or applied styles.
    void EnableAllCharAttrs(bool enable);
    /// The paragraph values that artistic text has too.
    void EnableAllArtisticParaAttrs(bool enable);
    /// The East-Asian rules are enabled only where an East-Asian keyboard is installed. Direction is never skipped.
    void EnableAllParaAttrs(bool enable, bool skipArtistic);
    /// Margin, columns and vertical justification.
    void EnableAllFrameAttrs(bool enable);
    /// What holds for a text as a whole.
    void EnableAllStreamAttrs(bool enable);
    /// The character, paragraph and frame groups, without language and attachments.
    void EnableAllStyleAttrs(bool enable);
    void EnableAllAttrs(bool enable);

    bool AnyCharAttrsEnabled() const;
    bool AnyFontInfoAttrsEnabled() const;
    bool AnyOpenTypeAttrsEnabled() const;
    bool AnySpacingAttrsEnabled() const;
    /// The left margin is skipped with the levels.
    bool AnyParaAttrsEnabled(bool skipLevels, bool skipDropCap) const;
    /// The column count alone is not enough.
    bool AnyFrameAttrsEnabled() const;
    bool AnyStreamAttrsEnabled() const;
    bool AnyAttrsEnabled() const;
    /// Anything that a style of the style list can hold.
    bool UsesAnyProperties() const;

    // Merging. The source is another record.

    /// Takes every value that the source uses, with its flag, but for anchor, hot link, graphic and field. A paragraph
    /// value that already reads the same is not stored again, so it stays inherited if it was.
    void Merge(const TXT_Attributes& source, BvnFOM::FOMStyleSheet* sheet);
    /// Takes those four as well. `dropFillsFirst` forgets the character's and the frame's fills and outlines.
    void MergeSet(const TXT_Attributes& source, BvnFOM::FOMStyleSheet* sheet, bool dropFillsFirst);
    /// Gives the East-Asian and right-to-left categories the Latin font and its flags. Their face is in use when the
    /// family has one for that script.
    void ProjectLatinAccrossLangCats();

    // Values that differ over a range

    /// Folds one more record of the range into this one: what it does not use, or has another value for, goes out of
    /// use. Fills and outlines are compared by handle, and direction only in a right-to-left window.
    void MergeTXTAttribsForAmbiguousState(const TXT_Attributes& other);
    /// Adds the paths at or below `path` that are mixed in `other`, or where the own values of the two differ.
    void ExpandAmbiguity(const TXT_Attributes& other, QmkTxt::PropertyPath path);
    /// The empty key stands for the whole styleset.
    void ExpandAmbiguity(const TXT_Attributes& other, Styles::PropertyKey key);

    /// The paths, from the styleset on, of the properties that are mixed.
    const std::set<QmkTxt::PropertyPath>& GetForceAmbiguous() const { return m_forceAmbiguous; }
    void SetForceAmbiguous(QmkTxt::PropertyPath path);
    void ClearForceAmbiguous() { m_forceAmbiguous.clear(); }

    // Fonts and defaults

    /// Inheriting bullets follow the new face.
    void SetTypeNum(CGlbLang lang, int typeNum) override;

    /// The result's valid flag is 0.
    TXT_FontInfo GetFontInfo() const;
    void SetFontInfo(const TXT_FontInfo& info);
    void ClearFontInfo() { SetFontInfo({}); }
    /// The default fonts, at 24 points for artistic text and else at 12, and no variable axes.
    void SetFontInfoToDefaults(bool artistic);

    /// Resets the groups that are in use. Artistic text keeps its tabs, list levels, indents and hyphenation. In a
    /// Japanese locale paragraph text gets that country's justification and spacing, whether in use or not.
    void SetToDefaults(bool artistic);
    void SetKernInfoToDefaults();
    /// Gives the fills and outlines that the record holds itself their first colours, in RGB or else in CMYK.
    void InitDefaultColors(bool rgb);

    // Bullets as they are drawn. A level that inherits the font takes that of the record's own language, and falls
    // back on the level's default font and character when that font cannot show the bullet.

    /// The level's own switch for its kind of list, bullets or numbers.
    bool GetInheritFont(int level) const;
    void SetBulletInheritFont(int level, bool inherit) override;
    void SetNumberInheritFont(int level, bool inherit) override;
    /// The level has bullets, not numbers.
    bool IsBulletLevelListEnabled(int level) const;
    /// The level inherits the font and did not have to fall back.
    bool IsBulletInheritParagraphStyle(int level) const;

    int GetBulletTypeNum(int level) const override;
    /// The same as if the bullet were this character, unless the level's answer is cached already.
    int GetBulletTypeNumForChar(int level, CGlbChar bullet) const { return GetBulletTypeNumImpl(level, bullet); }
    int32_t GetBulletTypeSize(int level) const override;
    FONTSTYLE GetBulletTypeStyle(int level) const override;
    CGlbChar GetBulletChar(int level) const override;
    /// 0 when no font can be made and, unless that is to be ignored, when the level's indent includes the bullet.
    int32_t GetBulletCharWidth(int level, bool ignoreIncludesBullet) const;
    void UpdateBulletInheritedProperties(int level) override;

    // Changes relative to what the text has

    /// Added to the type size of each category that is in use.
    double GetIncrementFontSize() const { return m_options.incrementFontSize; }
    void SetIncrementFontSize(double value) { m_options.incrementFontSize = value; }
    bool GetUseIncrementFontSize() const { return m_options.flags.Has(Option::IncrementFontSize); }
    void SetUseIncrementFontSize(bool on) { m_options.flags.Set(Option::IncrementFontSize, on); }
    /// The size after the increment, whose fraction is dropped, within kMinTypeSize and kMaxTypeSize.
    int32_t IncrementedTypeSize(int32_t size) const;

    int32_t GetIncrementLevelIndent() const { return m_options.incrementLevelIndent; }
    void SetIncrementLevelIndent(int32_t value) { m_options.incrementLevelIndent = value; }
    bool GetUseIncrementLevelIndent() const { return m_options.flags.Has(Option::IncrementLevelIndent); }
    void SetUseIncrementLevelIndent(bool on) { m_options.flags.Set(Option::IncrementLevelIndent, on); }

    /// Angle and shifts are added to those of the characters instead of replacing them.
    bool GetAddKern() const { return m_options.flags.Has(Option::AddKern); }
    void SetAddKern(bool on) { m_options.flags.Set(Option::AddKern, on); }
    /// The shifts are lengths, not percentages of the type size.
    bool GetKernIsAbsolute() const { return m_options.flags.Has(Option::KernIsAbsolute); }
    void SetKernIsAbsolute(bool on) { m_options.flags.Set(Option::KernIsAbsolute, on); }

    // Characters

    /// In percent.
    int32_t GetRangeKern() const { return m_options.rangeKern; }
    void SetRangeKern(int32_t value) { m_options.rangeKern = value; }
    bool UseRangeKern() const { return m_options.flags.Has(Option::RangeKern); }
    void SetUseRangeKern(bool on) { m_options.flags.Set(Option::RangeKern, on); }

    bool GetForceCharSet() const { return m_options.flags.Has(Option::ForceCharSet); }
    void SetForceCharSet(bool on) { m_options.flags.Set(Option::ForceCharSet, on); }
    bool GetUseFontCombination() const { return m_options.flags.Has(Option::FontCombination); }
    void SetUseFontCombination(bool on) { m_options.flags.Set(Option::FontCombination, on); }
    bool GetSymbolsSelected() const { return m_options.symbolsSelected; }
    void SetSymbolsSelected(bool value) { m_options.symbolsSelected = value; }
    RENCODETXT GetReEncodeTxt() const { return m_options.reEncode; }
    void SetReEncodeTxt(RENCODETXT value) { m_options.reEncode = value; }

    // The frame

    /// The width that was set or, while that is 0, the total of the stored columns, which then read as they are.
    int32_t GetFrameWidth() const override;
    void SetFrameWidth(int32_t width) { m_options.frameWidth = width; }

    // The text as a whole

    QmkTxt::EFormatterID GetFormatterID() const { return m_options.formatterID; }
    void SetFormatterID(QmkTxt::EFormatterID value) { m_options.formatterID = value; }
    bool UseFormatter() const { return m_options.flags.Has(Option::Formatter); }
    void SetUseFormatter(bool on) { m_options.flags.Set(Option::Formatter, on); }

    NVK_RasterOverRide GetRasterOvrRdStreamAntiAlias() const { return m_options.rasterOverride; }
    void SetRasterOvrRdStreamAntiAlias(NVK_RasterOverRide value) { m_options.rasterOverride = value; }
    SIZE GetRasterOvrRdDPI() const { return m_options.rasterResolution; }
    void SetRasterOvrRdDPI(SIZE value) { m_options.rasterResolution = value; }
    bool UseRasterOverRide() const { return m_options.flags.Has(Option::RasterOverRide); }
    void SetUseRasterOverRide(bool on) { m_options.flags.Set(Option::RasterOverRide, on); }

    bool GetRenderNonPrintingChars() const { return m_options.renderNonPrintingChars; }
    void SetRenderNonPrintingChars(bool value) { m_options.renderNonPrintingChars = value; }
    bool UseRenderNonPrintingChars() const { return m_options.flags.Has(Option::RenderNonPrintingChars); }
    void SetUseRenderNonPrintingChars(bool on) { m_options.flags.Set(Option::RenderNonPrintingChars, on); }

    /// The rules, or null. They are not the record's: copying and merging pass the pointer on.
    TXT_FarEastRules* GetFEProhibitedRules() const { return m_pinnedRules.value_or(m_options.farEastRules); }
    void SetFEProhibitedRules(TXT_FarEastRules* rules) { m_options.farEastRules = rules; }
    /// Empties the rules that the record refers to and makes them horizontal.
    void SetFEProhibitedRulesToDefaults();
    /// For a record that outlives the ones it is filled from, as those inside a text do: from now on it refers to
    /// these rules, or to none, whatever is set, merged or copied into it. A copy of the record is not pinned.
    void PinFEProhibitedRules(TXT_FarEastRules* rules) { m_pinnedRules = rules; }

    // How the record is to be applied

    APPLYTO GetApplyTo() const { return m_options.applyTo; }
    void SetApplyTo(APPLYTO value) { m_options.applyTo = value; }
    bool UseStyleset() const { return m_options.flags.Has(Option::Styleset); }
    void SetUseStyleset(bool on) { m_options.flags.Set(Option::Styleset, on); }
    bool ApplyOnlyToParagraphStyleNotToCharacters() const { return m_options.flags.Has(Option::OnlyToParagraph); }
    void SetApplyOnlyToParagraphStyleNotToCharacters(bool on) { m_options.flags.Set(Option::OnlyToParagraph, on); }
    bool ApplyOnlyToCharacterStyleNotToParagraph() const { return m_options.flags.Has(Option::OnlyToCharacters); }
    void SetApplyOnlyToCharacterStyleNotToParagraph(bool on) { m_options.flags.Set(Option::OnlyToCharacters, on); }
    /// The frame style is applied even when it is the one that the frame has.
    bool ForceFrameStyleApplication() const { return m_options.flags.Has(Option::ForceFrameStyle); }
    void SetForceFrameStyleApplication(bool on) { m_options.flags.Set(Option::ForceFrameStyle, on); }

    /// The text keeps its look and stops depending on its styles: all of them, or those of one kind.
    bool UseUnlinkStyles() const { return m_options.flags.Has(Option::UnlinkStyles); }
    void SetUseUnlinkStyles(bool on) { m_options.flags.Set(Option::UnlinkStyles, on); }
    bool UseUnlinkCharacterStyles() const { return m_options.flags.Has(Option::UnlinkCharacterStyles); }
    void SetUseUnlinkCharacterStyles(bool on) { m_options.flags.Set(Option::UnlinkCharacterStyles, on); }
    bool UseUnlinkParagraphStyles() const { return m_options.flags.Has(Option::UnlinkParagraphStyles); }
    void SetUseUnlinkParagraphStyles(bool on) { m_options.flags.Set(Option::UnlinkParagraphStyles, on); }
    bool UseUnlinkFrameStyles() const { return m_options.flags.Has(Option::UnlinkFrameStyles); }
    void SetUseUnlinkFrameStyles(bool on) { m_options.flags.Set(Option::UnlinkFrameStyles, on); }
    /// The styles that are about to leave the document. They are not the record's.
    const std::vector<Styles::Style*>& GetDeletedNamedStyles() const { return m_deletedNamedStyles; }
    void SetDeletedNamedStyles(std::vector<Styles::Style*> styles) { m_deletedNamedStyles = std::move(styles); }

    /// The text gives up all its own values in favour of its styles'.
    bool RevertToStyle() const { return m_options.flags.Has(Option::RevertToStyle); }
    void SetRevertToStyle(bool on) { m_options.flags.Set(Option::RevertToStyle, on); }
    /// It gives up those at these paths. Setting them puts them in use, unless there are none.
    const QmkTxt::PropertyPaths& GetRevertToStyleProperties() const { return m_revertPaths; }
    void SetRevertToStyleProperties(const QmkTxt::PropertyPaths& paths);
    bool UseRevertToStyleProperties() const { return m_options.flags.Has(Option::RevertToStyleProperties); }

protected:
    /// Rebuilds all that is derived from the styleset. The character's fills and outline are then in use.
    void UpdateCache(BvnFOM::FOMStyleSheet* sheet);

    int GetBulletTypeNumImpl(int level, CGlbChar bullet) const;
    bool DoesParagraphFontSupportBullet(int level) const;
    bool DoesParagraphFontSupportSpecificBullet(CGlbChar bullet) const;

private:
    enum class Option : uint32_t
    {
        Styleset = 1 << 0,
        Formatter = 1 << 1,
        RangeKern = 1 << 2,
        RasterOverRide = 1 << 3,
        RenderNonPrintingChars = 1 << 4,
        AddKern = 1 << 5,
        KernIsAbsolute = 1 << 6,
        ForceCharSet = 1 << 7,
        IncrementFontSize = 1 << 8,
        IncrementLevelIndent = 1 << 9,
        FontCombination = 1 << 10,
        UnlinkStyles = 1 << 11,
        RevertToStyle = 1 << 12,
        RevertToStyleProperties = 1 << 13,
        UnlinkCharacterStyles = 1 << 14,
        UnlinkParagraphStyles = 1 << 15,
        UnlinkFrameStyles = 1 << 16,
        OnlyToParagraph = 1 << 17,
        OnlyToCharacters = 1 << 18,
        ForceFrameStyle = 1 << 19,
    };

    /// The plain values that are no style properties.
    struct Options
    {
        BvnPlatform::Flags<Option> flags;
        int32_t incrementLevelIndent = 0;
        double incrementFontSize = 0;
        int32_t rangeKern = 0;
        int32_t frameWidth = 0;
        APPLYTO applyTo{};
        NVK_RasterOverRide rasterOverride{};
        SIZE rasterResolution;
        QmkTxt::EFormatterID formatterID{};
        bool renderNonPrintingChars = false;
        bool symbolsSelected = false;
        RENCODETXT reEncode;
        TXT_FarEastRules* farEastRules = nullptr;
    };

    Styles::Style m_styleset{nullptr, Styles::StyleCategoryName};
    Styles::Style* m_characterStyle = nullptr;
    Styles::Style* m_paragraphStyle = nullptr;
    Styles::Style* m_frameStyle = nullptr;
    Options m_options;
    std::optional<TXT_FarEastRules*> m_pinnedRules;
    std::set<QmkTxt::PropertyPath> m_forceAmbiguous;
    QmkTxt::PropertyPaths m_revertPaths;
    std::vector<Styles::Style*> m_deletedNamedStyles;
};

/// The merge of the style list's styles. It knows only the groups that those hold, stores every value that the source
/// uses, and neither limits an incremented size nor leaves it out of use. Neither record may be null.
extern "C" QMKTXT_API void QMKSTY_MergeTextAttributes(TXT_Attributes* destination, const TXT_Attributes* source);

/// Takes out of use, among the same groups, all that `other` uses too. The values stay.
void QMKSTY_ClearCommonCharacterUses(TXT_Attributes* destination, const TXT_Attributes* other);
