// The link between a character and the glyph cluster that shows it.

#include "chars/Character.h"
#include "chars/CharacterArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"

#include <QmkTxt/Attributes.h>

#include <unordered_set>

namespace {

// The generated clusters, such as a bullet's, that open the list and stand for no character.
int32_t LeadingExcludedClusters(const WGlyphClusterList& list)
{
    int32_t count = 0;
    while (count < list.GetCount() && list.IsExcluded(list.GetAt(count).get()))
        ++count;
    return count;
}

AscentDescent AscentDescentOf(const CHARACTER& character)
{
    const WGlyphCluster* cluster = character.GetGlyphCluster().get();
    if (!cluster)
        return {character.GetFontMetric0(), character.GetFontMetric1()};
    AscentDescent extent;
    cluster->GetAscentDescent(extent.ascent, extent.descent);
    return extent;
}

// The font whose ascent and descent the cluster stands for, or null where it has some other extent.
const WGlyphClusterFontInfo* FontOfExtent(const WGlyphCluster* cluster)
{
    if (!cluster || (cluster->GetFirstCharacter() && cluster->GetFirstCharacter()->IsDropCap()))
        return nullptr;
    return cluster->GetFontInfo().get();
}

// A copy of a character holds the cluster without being listed, and must not take the original out.
void LeaveCluster(const CHARACTER& character)
{
    WGlyphCluster* cluster = character.GetGlyphCluster().get();
    for (int32_t i = 0; cluster && i < cluster->GetCharacterCount(); ++i) {
        if (cluster->GetCharacter(i) == &character)
            return cluster->RemoveCharacter(&character);
    }
}

} // namespace

CHARACTER::~CHARACTER()
{
    LeaveCluster(*this);
}

std::shared_ptr<IBvnGlyphCluster> CHARACTER::ShareGlyphCluster() const
{
    return m_cluster;
}

void CHARACTER::SetGlyphCluster(std::shared_ptr<WGlyphCluster> cluster, bool keep)
{
    if (!keep) {
        LeaveCluster(*this);
        if (cluster)
            cluster->AddCharacter(this);
    }
    m_cluster = std::move(cluster);
}

void CHARACTER::RemapGlyphCluster(const CHARACTER& source, BvnUtl::IDuplicationContext& context)
{
    m_cluster = context.FindOrDuplicateMappedPtrInstance(source.m_cluster);
}

int32_t CHARACTER::GetClusterFirstIndex() const
{
    const auto list = m_cluster ? m_cluster->GetList() : nullptr;
    if (!list)
        return GetIndex();
    return list->IndexOf(m_cluster.get()) + list->GetFirstCharIndex() - LeadingExcludedClusters(*list);
}

int32_t CHARACTER::GetClusterLastIndex() const
{
    const auto list = m_cluster ? m_cluster->GetList() : nullptr;
    if (!list)
        return GetIndex();

    const int32_t position = GetIndex() - list->GetFirstCharIndex() + LeadingExcludedClusters(*list);
    const auto shown = position >= 0 && position < list->GetCount() ? list->GetAt(position) : nullptr;
    const CHARACTER* first = shown ? shown->GetFirstCharacter() : nullptr;
    return first ? first->GetIndex() : QmkTxt::kNoIndex;
}

std::shared_ptr<WGlyphClusterFontInfo> CHARACTER::CreateGlyphClusterFontInfo() const
{
    if (m_cluster)
        return m_cluster->GetFontInfo();

    const CHARINFO& entry = GetOwnEntry();
    const VariableAxisMap& axes = GetStyleIndex() == CHARACTERARRAY::kBaseEntry
                                      ? GetParagraphAttributes().GetVariableAxesProperty(GetGlbLang())
                                      : entry.GetVariableAxesProperty(entry.GetGlbLang());
    return std::make_shared<WGlyphClusterFontInfo>(*this, FontInfoOptions{}, &axes);
}

AscentDescent CHARACTERARRAY::GetMaxAscentDescent(int32_t first, int32_t last) const
{
    if (last < 0 || last >= GetCount())
        last = GetCount() - 1;

    std::optional<AscentDescent> largest;
    // The characters of a line are nearly all in one or two fonts, whose extent need be taken only once.
    const WGlyphClusterFontInfo* lastFont = nullptr;
    for (int32_t i = last; i >= 0; --i) {
        const CHARACTER& character = GetAt(i);
        if (i < first && (largest || character.IsDropCap()))
            break;
        if (character.GetGlbChar() > SPACE) {
            const WGlyphClusterFontInfo* font = FontOfExtent(character.GetGlyphCluster().get());
            if (font && font == lastFont)
                continue;
            lastFont = font;
            const AscentDescent own = AscentDescentOf(character);
            const AscentDescent other = largest.value_or(own);
            largest = {std::max(own.ascent, other.ascent), std::max(own.descent, other.descent)};
        }
    }
    const CharInfoMetrics& base = GetCharInfo(kBaseEntry).metrics;
    return largest.value_or(AscentDescent{base.ascent, base.descent});
}

std::vector<std::shared_ptr<WGlyphCluster>> CHARACTERARRAY::GetGlyphClusters(int32_t first, int32_t last) const
{
    std::vector<std::shared_ptr<WGlyphCluster>> clusters;
    clusters.reserve(std::max(last - first + 1, 0));

    // This runs for every line. Most clusters show one character and cannot come up again, so need not be remembered.
    std::unordered_set<const WGlyphCluster*> seen;
    for (int32_t i = first; i <= last; ++i) {
        const CHARACTER& character = GetAt(i);
        const std::shared_ptr<WGlyphCluster>& cluster = character.GetGlyphCluster();
        const bool showsItAlone =
            cluster && cluster->GetCharacterCount() == 1 && cluster->GetFirstCharacter() == &character;
        if (showsItAlone || seen.insert(cluster.get()).second)
            clusters.push_back(cluster);
    }
    return clusters;
}
