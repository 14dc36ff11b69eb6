#pragma once

#include <BvnUtl/Duplication.h>

#include <cstdint>
#include <memory>

class CHARACTER;
class WGlyphClusterFontInfo;
class WGlyphClusterList;

class IBvnGlyphCluster : public BvnUtl::Duplicatable
{};

/// The glyphs that show one or more characters.
class WGlyphCluster final : public IBvnGlyphCluster
{
public:
    int32_t GetCharacterCount() const;
    CHARACTER* GetCharacter(int32_t index) const;
    /// Null without characters.
    CHARACTER* GetFirstCharacter() const;
    int32_t GetFirstCharIndex() const;
    int32_t GetLastCharIndex() const;
    void AddCharacter(CHARACTER* character);
    void RemoveCharacter(const CHARACTER* character);

    const std::shared_ptr<WGlyphClusterFontInfo>& GetFontInfo() const;
    void GetAscentDescent(int32_t& ascent, int32_t& descent) const;
    int32_t GetGlyphsAdvance() const;
    std::shared_ptr<WGlyphClusterList> GetList() const;
};
