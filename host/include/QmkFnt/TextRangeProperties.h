#pragma once

#include <QmkFnt/OpenType.h>

#include <cstdint>
#include <span>
#include <vector>

/// How a text is to be shaped: its direction, and the features of consecutive ranges of its characters. A feature that
/// a range does not list is off there, and so is every feature beyond the last range.
class QMKHOST_API GAPITextRangeProperties
{
public:
    using Features = std::span<const opentype_feature_record>;

    bool rightToLeft = false;
    bool vertical = false;
    /// The font has rotated forms of its own ("vrt2") for vertical text.
    bool verticalAlternates = false;

    /// Opens a range of one character, and answers its character count, which holds until the next range is added.
    int32_t& AddNewRange(Features features);

    size_t NumRanges() const { return m_ranges.size(); }
    int32_t NumCharsPerRange(size_t range) const { return m_ranges[range].numChars; }
    int32_t& NumCharsPerRange(size_t range) { return m_ranges[range].numChars; }
    Features RangeProperties(size_t range) const { return m_ranges[range].features; }

    /// Whether a feature is on that may look beyond the spaces around a word.
    bool NeedFullRangeShaping() const;

private:
    struct Range
    {
        int32_t numChars = 1;
        std::vector<opentype_feature_record> features;
    };

    std::vector<Range> m_ranges;
};
