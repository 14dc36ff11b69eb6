// What a line shows although the text does not contain it: a hyphen, an ellipsis, or the mark at its end.

#include <algorithm>

#include "core/Paragraph.h"
#include "format/BreakRules.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"

namespace QmkTxt {
namespace {

// The font must not be null. The cluster is asked for by font handle alone, so the font info is
// set afterwards. ApplyEllipsis calls this just to measure the sign, without putting it in a list.
std::shared_ptr<WGlyphCluster> MakeOrphan(const WFormatter& formatter, CGlbChar ch, const WGlyphCluster::Font& font)
{
    std::shared_ptr<WGlyphCluster> cluster =
        formatter.GetSingleCharCluster(ch, font->GetFontHandle().get(), CGlbLang("ENU"), ClusterKind::Orphan);
    cluster->SetFontInfo(font);
    return cluster;
}

void AddToList(const std::shared_ptr<WGlyphCluster>& orphan, const std::shared_ptr<WGlyphClusterList>& clusters,
               int32_t place, GlyphDirection direction)
{
    clusters->AddExcluded(orphan);
    clusters->InsertAt(orphan, place);
    orphan->SetList(clusters);
    orphan->SetDirection(direction);
}

} // namespace

int32_t WFormatter::InsertGeneratedCluster(PARAGRAPH& paragraph, int32_t index, CGlbChar ch) const
{
    const CHARACTER& host = paragraph.GetCharacter(index);
    const WGlyphCluster& neighbour = *host.GetGlyphCluster();

    // The copy comes from the first character of the cluster, which need not be the one at
    // `index`; only its code is then replaced.
    std::unique_ptr<CHARACTER> generated(neighbour.GetFirstCharacter()->Duplicate(nullptr));
    generated->SetGlbChar(ch);
    const std::shared_ptr<WGlyphCluster> cluster = MakeOrphan(*this, ch, neighbour.GetFontInfo());
    cluster->AsOrphan()->SetGeneratedCharacter(std::move(generated));
    cluster->AsOrphan()->SetHost(host);

    const std::shared_ptr<WGlyphClusterList> clusters = neighbour.GetList();
    // The list runs from left to right, so what follows a right-to-left cluster stands at its
    // left. With the neighbour at position 4, the sign goes to 5 in left-to-right text; in
    // right-to-left text it takes 4 and the neighbour moves to 5.
    const int32_t place = clusters->IndexOf(&neighbour) + (neighbour.IsRightToLeft() ? 0 : 1);
    AddToList(cluster, clusters, place, neighbour.GetDirection());
    return cluster->GetAdvance();
}

int32_t WFormatter::MakeHyphenCluster(PARAGRAPH& paragraph, int32_t index) const
{
    return InsertGeneratedCluster(paragraph, index, GLBCHAR_NORM_DASH);
}

int32_t WFormatter::MakeEllipsisCluster(PARAGRAPH& paragraph, int32_t index) const
{
    return InsertGeneratedCluster(paragraph, index, GLBCHAR_Ellipsis);
}

void WFormatter::MakeMarkClusters(PARAGRAPH& paragraph, LINEFITDATA& fit, LineMark mark) const
{
    auto generated = std::make_unique<CHARACTER>(&paragraph.Characters());
    // The character tells the two marks apart, but the cluster below is made for a carriage return
    // in both cases.
    generated->SetGlbChar(mark == LineMark::LineBreak ? GLBCHAR_LINEBREAK : GLBCHAR_CRETURN);
    const std::shared_ptr<WGlyphCluster> cluster =
        MakeOrphan(*this, GLBCHAR_CRETURN, generated->CreateGlyphClusterFontInfo());
    // The font info above is made from this character, so it can be given away only after that. An
    // empty line has no character to act as host.
    cluster->AsOrphan()->SetGeneratedCharacter(std::move(generated));
    if (fit.lastChar >= 0)
        cluster->AsOrphan()->SetHost(paragraph.GetCharacter(fit.lastChar));

    // A mark takes up room only where it is all that a left-to-right line shows.
    const int32_t count = fit.clusters->GetCount();
    const bool rightToLeft = paragraph.IsRTL();
    if (count > 0 || rightToLeft)
        cluster->SetAdvance(0);
    AddToList(cluster, fit.clusters, rightToLeft ? 0 : count,
              rightToLeft ? GlyphDirection::RightToLeft : GlyphDirection::LeftToRight);
}

// Returns the last character that stays before the ellipsis. There is none if the ellipsis is
// switched off, if the paragraph ends with the fitting text, or if the sign has no room even after
// the first cluster.
std::optional<int32_t> WFormatter::ApplyEllipsis(const PARAGRAPH& paragraph, CharSpan fitting, int32_t available,
                                                 int32_t width) const
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    if (!attributes.UseEllipsis() || !attributes.GetEllipsis() || !paragraph.HasCharacter(fitting.last + 1))
        return std::nullopt;

    int64_t room = int64_t{available} - width;
    for (int32_t last = fitting.last; last >= fitting.first;
         last = FirstCharOfCluster(paragraph.Characters(), last) - 1) {
        const WGlyphCluster& cluster = *paragraph.GetCharacter(last).GetGlyphCluster();
        // The sign is measured in the font of the cluster it would follow. With 5 units of room, a
        // sign of 12 and last clusters of 4 and 6, the room grows to 9 and then 15, so two
        // clusters are dropped.
        if (MakeOrphan(*this, GLBCHAR_Ellipsis, cluster.GetFontInfo())->GetGlyphsAdvance() <= room)
            return last;
        room += cluster.GetGlyphsAdvance();
    }
    return std::nullopt;
}

} // namespace QmkTxt
