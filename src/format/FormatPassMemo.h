#pragma once

#include <QmkFnt/OpenType.h>
#include <Styles/Style.h>

#include <utility>
#include <vector>

class CHARACTER;
class TextImp;

namespace QmkTxt {

/// The OpenType features that the styles of characters switch on, as a pass of the format loop asks for them run by
/// run.
///
/// Every paragraph keeps its own copy of its style, so the runs of a story ask styles that differ in their address
/// alone, and each answer reads every feature of the catalogue through the styles' layers. While a pass lasts no
/// style that these inherit from changes, and two styles that hold the same values, have the same parent and whose
/// owners have the same parents then answer every feature alike.
class FeatureRecordMemo
{
public:
    const std::vector<opentype_feature_record>& RecordsOf(const CHARACTER& character);

private:
    /// What a style's answers depend on besides the styles that it inherits from.
    class StyleKey
    {
    public:
        explicit StyleKey(const Styles::Style& style);
        bool Matches(const Styles::Style& style) const;

    private:
        using OwnerLink = std::pair<const Styles::Style*, Styles::PropertyKey>;

        /// The parent of each owner, and the key under which it holds the style below it.
        static std::vector<OwnerLink> OwnerLinksOf(const Styles::Style& style);

        Styles::Style m_values;
        std::vector<OwnerLink> m_owners;
    };

    struct Entry
    {
        StyleKey own;
        StyleKey paragraph;
        std::vector<opentype_feature_record> records;
    };

    /// Far more than the styles of a story's characters.
    static constexpr size_t kMostEntries = 16;

    std::vector<Entry> m_entries;
};

/// Has the text's shaping keep its feature answers for as long as it lives. Within another, it leaves the outer one
/// in use.
class FeatureMemoScope
{
public:
    explicit FeatureMemoScope(TextImp& text);
    ~FeatureMemoScope();
    FeatureMemoScope(const FeatureMemoScope&) = delete;
    FeatureMemoScope& operator=(const FeatureMemoScope&) = delete;

private:
    TextImp& m_text;
    FeatureRecordMemo m_memo;
    bool m_inUse;
};

} // namespace QmkTxt
