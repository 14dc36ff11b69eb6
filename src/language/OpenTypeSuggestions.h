#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <BvnPlatform/String.h>
#include <BvnPref/Preferences.h>
#include <Framework/Features.h>
#include <Windows/Types.h>

class GCPHelper;
struct MATRIX;

/// One other form of selected characters that the font offers, placed as it would be drawn.
class _IOpenTypeSuggestion
{
public:
    enum ESuggestionType : uint32_t
    {
        /// The characters as they are placed now.
        Current = 0,
        /// One value of a feature group.
        GroupValue = 1,
        /// A feature group as a whole; also the base form of the random alternates.
        Group = 2,
        /// The characters with all their features off.
        NoFeatures = 3,
    };
    using Features = std::vector<std::pair<BvnPlatform::BvnStringT, int32_t>>;

    virtual ~_IOpenTypeSuggestion() = default;
    virtual uint32_t GetSuggestionStart() const = 0;
    virtual uint32_t GetSuggestionCount() const = 0;
    virtual ESuggestionType GetSuggestionType() const = 0;
    virtual const Features& GetSuggestionFeatures() const = 0;
    /// Glyph-index characters.
    virtual const std::vector<CGlbChar>& GetSuggestionGlyphIndexes() const = 0;
    virtual const std::vector<POINT>& GetSuggestionGlyphOrigins() const = 0;
    virtual void ScaleData(const MATRIX& transform) = 0;
};

class COpenTypeSuggestion final : public _IOpenTypeSuggestion
{
public:
    /// From the placement that `placement` made last, whose characters start at `placedStart` of the paragraph.
    COpenTypeSuggestion(ESuggestionType type, uint32_t placedStart, uint32_t start, uint32_t count, Features features,
                        const GCPHelper& placement);

    /// 0 when the two count as the same form, 1 otherwise. `byGlyphs` compares glyphs, not features.
    uint32_t CompareTo(const COpenTypeSuggestion& other, bool byGlyphs) const;

    uint32_t GetSuggestionStart() const override { return m_start; }
    uint32_t GetSuggestionCount() const override { return m_count; }
    ESuggestionType GetSuggestionType() const override { return m_type; }
    const Features& GetSuggestionFeatures() const override { return m_features; }
    const std::vector<CGlbChar>& GetSuggestionGlyphIndexes() const override { return m_glyphIndexes; }
    const std::vector<POINT>& GetSuggestionGlyphOrigins() const override { return m_glyphOrigins; }
    /// Transforms the glyph origins.
    void ScaleData(const MATRIX& transform) override;

private:
    ESuggestionType m_type = Current;
    uint32_t m_start = 0;
    uint32_t m_count = 0;
    Features m_features;
    /// Of each character, the index of its glyph.
    std::vector<uint16_t> m_clusterMap;
    std::vector<uint32_t> m_advances;
    std::vector<std::pair<int32_t, int32_t>> m_glyphOffsets;
    std::vector<CGlbChar> m_glyphIndexes;
    std::vector<POINT> m_glyphOrigins;
};

class _IOpenTypeSuggestions
{
public:
    virtual ~_IOpenTypeSuggestions() = default;
    virtual void AddSuggestion(std::shared_ptr<_IOpenTypeSuggestion> suggestion) = 0;
    virtual void ClearSuggestions() = 0;
    virtual uint32_t GetSuggestionsCount() const = 0;
    /// `index` is below the count.
    virtual std::shared_ptr<_IOpenTypeSuggestion> GetSuggestion(uint32_t index) const = 0;
};

/// Copies share the suggestions.
class COpenTypeSuggestions final : public _IOpenTypeSuggestions
{
public:
    void AddSuggestion(std::shared_ptr<_IOpenTypeSuggestion> suggestion) override
    {
        m_suggestions.push_back(std::move(suggestion));
    }
    void ClearSuggestions() override { m_suggestions.clear(); }
    uint32_t GetSuggestionsCount() const override { return static_cast<uint32_t>(m_suggestions.size()); }
    std::shared_ptr<_IOpenTypeSuggestion> GetSuggestion(uint32_t index) const override
    {
        return m_suggestions.at(index);
    }

private:
    std::vector<std::shared_ptr<_IOpenTypeSuggestion>> m_suggestions;
};

/// Whether a prompt may show at the caret: a hidden preference and the host's prototypes switch.
bool IsOpenTypePromptEnabled();
/// The host's answer for the feature.
bool IsFeatureEnabled(const FeatureManagement::WFeature& feature);
/// Whether the drop-down of suggestions shows at a selection; on by default.
CAppPrefObject<bool>& prefShowOpenTypeFeaturePopup();
