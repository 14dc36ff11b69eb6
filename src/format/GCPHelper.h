#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include <QmkFnt/Placement.h>

#include "format/Formatter.h"

class _IOpenTypeSuggestions;
struct OpenTypeCatalogue;
struct OpenTypeCatalogueRecord;
struct SuggestionQuery;

/// A form that a font has for a feature without reaching it through the feature itself: the glyphs of the characters
/// that take it, one unit each, and the one glyph that they become.
struct SuggestionCatalogueRecord
{
    OPENTYPE_TAG feature = 0;
    int32_t value = 0;
    std::u16string sourceGlyphs;
    std::u16string targetGlyph;
};
using SuggestionCatalogueVisitor = std::function<void(const SuggestionCatalogueRecord&)>;

/// The directions in which a range of characters is placed.
struct PlacementFlow
{
    bool rightToLeft = false;
    bool vertical = false;
};

/// Turns characters of one paragraph into glyphs through the host's font engine, mends what the host cannot place, and
/// holds the results until the next placement. One thread uses it, for one shaping call.
///
/// Results count from the first character placed.
class GCPHelper
{
public:
    using CharSpan = QmkTxt::CharSpan;

    virtual ~GCPHelper() = default;

    // ---- Placing. Each answers whether there are results.

    /// A range that is not within the characters is placed as spaces.
    virtual bool PlaceRange(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow, CGlbLang language,
                            FontHandle font);
    /// One glyph for each character, so that `lpOrder` is its visual position.
    bool PlaceRangeForReorder(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow);
    /// The same in the font of the first character, and always from a left-to-right base.
    bool PlaceRangeInCharacterFont(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow);
    bool PlaceSingleChar(FontHandle font, CGlbChar ch, CGlbLang language, bool vertical);
    bool PlaceAsSpaceBoxes(FontHandle font, int32_t count);

    // ---- Results

    const GCP_RESULTSW& GetResults() const { return m_results; }
    std::span<const GOFFSET> GetGlyphOffsets() const { return m_results.glyphOffsets; }
    std::span<const SCRIPT_GLYPHPROP_EX> GetGlyphProperties() const { return m_results.glyphProperties; }
    std::span<const SCRIPT_LOGATTR> GetLogicalAttributes() const { return m_results.logicalAttributes; }

    uint32_t GetClusterStart(uint32_t glyph) const;
    /// These answer false, and leave `glyph` alone, at the cluster's end.
    bool NextGlyphInCluster(uint32_t& glyph) const;
    bool PreviousGlyphInCluster(uint32_t& glyph) const;

    // ---- Questions

    /// Adds the features of `range`. A range of features also opens where `boundary` starts and after its end.
    void BuildFeatureRanges(const CHARACTERARRAY& chars, CharSpan range, CharSpan boundary,
                            GAPITextRangeProperties& ranges) const;
    virtual bool IsFeatureSupported(const OPENTYPE_FEATURE_RECORD_EX& feature) const;
    /// IsOpenTypeFeatureAvailableInFont, as far as this version applies features at all.
    virtual bool CanApplyFeature(FontHandle font, CGlbLang language, OPENTYPE_TAG feature) const;

    static bool IsOpenTypeFeatureAvailableInFont(FontHandle font, CGlbLang language, OPENTYPE_TAG feature);
    static bool IsOpenTypeShapingEngineForFontAvailable(FontHandle font, GlbStringView text);
    static bool CanCharBeConnectedToNextChar(FontHandle font, GlbStringView text);

    // ---- language/: glyphs that a font has but does not offer through its features

    void BuildOpenTypeSuggestionCatalogue(FontHandle font, CGlbLang language, bool vertical);
    void FindOpenTypeSuggestions(GlbStringView text, const GAPITextRangeProperties& ranges);
    /// Whether `selection`, placed within `context`, has another form than its present one. `out` may be null.
    virtual bool BuildOpenTypeSuggestions(const CHARACTERARRAY& chars, CharSpan context, CharSpan selection,
                                          const SuggestionQuery& query, _IOpenTypeSuggestions* out);
    /// A value of the "rand" feature that the font has a form for; 1 without any, and -1 when placing fails.
    virtual int32_t BuildRandomSuggestion(CGlbChar ch, const SuggestionQuery& query);
    /// Shows `visit` each record of the font's catalogue, which is built first when need be.
    virtual void EnumerateSuggestionCatalogue(FontHandle font, CGlbLang language, bool vertical,
                                              const SuggestionCatalogueVisitor& visit);

protected:
    friend class OpenTypeSuggestionSearch;

    struct DirectionsSeen
    {
        bool leftToRight = false;
        bool rightToLeft = false;
    };

    /// The characters of a placement, and how they are to be shown.
    struct Request
    {
        const CHARACTERARRAY& chars;
        CharSpan range;
        PlacementFlow flow;
        CGlbLang language;
        FontHandle font;

        /// The text to place is then the bullet's.
        bool IsBullet() const;
    };

    /// Few fonts have a non-breaking hyphen of their own.
    static constexpr CGlbChar WithPlainHyphen(CGlbChar ch) { return ch == GLBCHAR_NONBREAKHYPHEN ? GLBCHAR_NORM_DASH : ch; }

    /// Fills `ranges`, and answers the text to hand to the host.
    GlbString PrepareRange(const Request& request, CharSpan boundary, GAPITextRangeProperties& ranges);
    void FixUpPlacement(const Request& request, GlbString& text, const GAPITextRangeProperties& ranges);

    virtual bool GetCharacterPlacement(FontHandle font, GlbStringView text, CGlbLang language,
                                       const GAPITextRangeProperties& ranges, bool vertical, PlacementMode mode);
    /// Whether runs of capitals are spaced although their style does not ask for it.
    virtual bool AppliesCapitalSpacing() const { return false; }
    virtual void AppendCharForShaping(CGlbChar ch, GlbString& text);
    virtual GCPCLASS GetCharClass(bool rightToLeft, const CHARACTER& character, DirectionsSeen& seen) const;
    virtual GCPCLASS GetLanguageClass(bool rightToLeft, const CHARACTER& character) const;
    /// What the bullet that starts the characters shows.
    virtual GlbString GetRangeText(const CHARACTERARRAY& chars) const;

    /// Forgets the last placement, and makes room for the classes of `count` characters.
    void AllocateResults(size_t count);

    GCP_RESULTSW m_results;

private:
    struct Glyph
    {
        uint16_t index = 0;
        int32_t advance = 0;
    };

    GlbString BuildRangeText(const CHARACTERARRAY& chars, CharSpan range, bool rightToLeft, DirectionsSeen& seen);
    /// The longest source of the catalogue that starts at `position`, before `end`, whose feature is in effect there
    /// and which the font left as plain glyphs.
    /// `features` holds the features in effect at each character of the text.
    bool LookupOpenTypeSuggestion(GlbStringView text, uint32_t position, uint32_t end,
                                  std::span<const GAPITextRangeProperties::Features> features, uint32_t* length,
                                  const OpenTypeCatalogueRecord** found) const;
    /// Whether the glyph of the character stands for it alone.
    bool HasOwnGlyph(uint32_t position, uint32_t count) const;
    void EmptyCluster(uint32_t firstGlyph);
    /// Whether the glyph belongs with the one before it.
    bool ContinuesCluster(uint32_t glyph) const;
    void MergeIntoBulletCluster(CharSpan range);
    void SetGlyphOf(uint32_t position, Glyph glyph);
    void PlaceMissingSpace(const Request& request, uint32_t position);
    void ApplyPairSpacing(const Request& request);

    /// The characters of the range with their case effects applied.
    GlbString m_displayed;
    /// Positions, ascending.
    std::vector<uint32_t> m_carriageReturns;
    std::vector<uint32_t> m_specialSpaces;
    std::vector<GlyphIndexChar> m_glyphIndexChars;
    Glyph m_carriageReturn;
    /// The catalogue of the font placed last, and that font's size, to which the catalogue's glyphs are scaled.
    const OpenTypeCatalogue* m_catalogue = nullptr;
    int32_t m_catalogueFontSize = 0;
};

// Asked for every glyph that shaping places, so defined where the compiler can fold them into the caller.

inline bool GCPHelper::ContinuesCluster(uint32_t glyph) const
{
    const std::vector<SCRIPT_GLYPHPROP_EX>& properties = m_results.glyphProperties;
    return glyph > 0 && glyph < properties.size() && !properties[glyph].clusterStart &&
           properties[glyph].rightToLeft == properties[glyph - 1].rightToLeft;
}

inline bool GCPHelper::NextGlyphInCluster(uint32_t& glyph) const
{
    if (!ContinuesCluster(glyph + 1))
        return false;
    ++glyph;
    return true;
}

inline bool GCPHelper::PreviousGlyphInCluster(uint32_t& glyph) const
{
    if (!ContinuesCluster(glyph))
        return false;
    --glyph;
    return true;
}

inline uint32_t GCPHelper::GetClusterStart(uint32_t glyph) const
{
    while (PreviousGlyphInCluster(glyph)) {
    }
    return glyph;
}

/// A bullet is one character of a symbol font.
class GCPHelper17 : public GCPHelper
{
protected:
    GlbString GetRangeText(const CHARACTERARRAY& chars) const override;
};

/// Fewer features, spaced capitals, and no characters by glyph index.
class GCPHelper16 : public GCPHelper17
{
public:
    bool IsFeatureSupported(const OPENTYPE_FEATURE_RECORD_EX& feature) const override;

protected:
    bool AppliesCapitalSpacing() const override { return true; }
    void AppendCharForShaping(CGlbChar ch, GlbString& text) override;
};

/// No features, and no shaping at all of left-to-right text.
class GCPHelper15 final : public GCPHelper16
{
public:
    bool PlaceRange(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow, CGlbLang language,
                    FontHandle font) override;
    bool IsFeatureSupported(const OPENTYPE_FEATURE_RECORD_EX&) const override { return false; }
    bool CanApplyFeature(FontHandle, CGlbLang, OPENTYPE_TAG) const override { return false; }

    // This layout offers no other forms.
    bool BuildOpenTypeSuggestions(const CHARACTERARRAY&, CharSpan, CharSpan, const SuggestionQuery&,
                                  _IOpenTypeSuggestions*) override
    {
        return false;
    }
    int32_t BuildRandomSuggestion(CGlbChar, const SuggestionQuery&) override { return kNoSuggestion; }
    void EnumerateSuggestionCatalogue(FontHandle, CGlbLang, bool, const SuggestionCatalogueVisitor&) override {}

protected:
    bool GetCharacterPlacement(FontHandle font, GlbStringView text, CGlbLang language,
                               const GAPITextRangeProperties& ranges, bool vertical, PlacementMode mode) override;
    GCPCLASS GetCharClass(bool rightToLeft, const CHARACTER& character, DirectionsSeen& seen) const override;
    GCPCLASS GetLanguageClass(bool rightToLeft, const CHARACTER& character) const override;

private:
    static constexpr int32_t kNoSuggestion = 0;

    bool PlaceUnshaped(const CHARACTERARRAY& chars, CharSpan range, FontHandle font);
};

/// The newest helper, unless the font, which may be null, is a vertical one that only the oldest can place.
std::unique_ptr<GCPHelper> MakeGCPHelperForFont(FontHandle font);
