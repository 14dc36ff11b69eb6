#pragma once

#include <cstdint>
#include <memory>

class WGlyphCluster;

/// The clusters of a line, in the order in which they are shown.
class WGlyphClusterList
{
public:
    int32_t GetCount() const;
    /// Null past the end, and for a cluster that is gone.
    std::shared_ptr<WGlyphCluster> GetAt(int32_t index) const;
    int32_t IndexOf(const WGlyphCluster* cluster) const;
    bool IsExcluded(const WGlyphCluster* cluster) const;
    int32_t GetFirstCharIndex() const;
    void Clear(bool rebreak);
};
