// Which rules a text is laid out by, and the whole-text changes that are followed by laying everything out anew.

#include <memory>

#include <QmkTxt/PropertyKeys.h>

#include "chars/CharacterArray.h"
#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "edit/SizeScaling.h"
#include "edit/UndoImp.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/ThreadFormatFlag.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"

using QmkTxt::EFormatterID;

namespace {

// ---- Upgrading

/// The 1600 rules spaced every run of two or more capitals. Newer rules do so only where capital spacing is on, so
/// each such capital gets it.
class CapitalRunMarker
{
public:
    CapitalRunMarker()
    {
        m_spacing.SetOpenTypeFeature(Styles::OpenType::cpsp, kOn, /*enforce=*/false);
        m_spacing.EnforceOpenTypeDependenciesAndExclusions(Styles::OpenType::cpsp);
    }

    void Mark(PARAGRAPH& paragraph) const
    {
        const CHARACTERARRAY& chars = paragraph.Characters();
        const int32_t count = chars.GetCount();
        bool previousMarked = false;
        const CHARACTER* previous = nullptr;
        EFFECT effect{};
        for (int32_t i = 0; i < count; ++i) {
            const CHARACTER& character = chars.GetAt(i);
            if (!SharesEffectWith(character, previous))
                effect = character.GetEffect(LookMode::Shown);
            previous = &character;

            if (!character.IsShownAsCapital(effect)) {
                previousMarked = false;
                continue;
            }
            const bool nextIsCapital = i + 1 < count && IsCapital(chars.GetAt(i + 1));
            if (nextIsCapital || previousMarked)
                Space(paragraph, i);
            previousMarked = nextIsCapital;
        }
    }

private:
    static constexpr int32_t kOn = 1;

    /// A character of the previous one's style within the same line has its effect.
    static bool SharesEffectWith(const CHARACTER& character, const CHARACTER* previous)
    {
        return previous && character.GetGlbChar() != GLBCHAR_CRETURN && previous->GetGlbChar() != GLBCHAR_CRETURN &&
               character.HasSameStyle(*previous);
    }

    static bool IsCapital(const CHARACTER& character)
    {
        return character.IsShownAsCapital(character.GetEffect(LookMode::Shown));
    }

    /// The text is shaped anew once its formatter changes, so no character is shaped here.
    void Space(PARAGRAPH& paragraph, int32_t index) const
    {
        paragraph.SetCharacterAttributes(m_spacing, {.selected = false, .index = index}, Reshape::Later);
    }

    TXT_Attributes m_spacing;
};

// ---- Comparing layouts

bool SameGlyphs(const WGlyphCluster& a, const WGlyphCluster& b)
{
    if (a.GetGlyphCount() != b.GetGlyphCount())
        return false;
    for (int32_t i = 0; i < a.GetGlyphCount(); ++i) {
        const WGlyph& first = a.GetGlyph(i);
        const WGlyph& second = b.GetGlyph(i);
        if (&first != &second && first.GetGlyphIndex() != second.GetGlyphIndex())
            return false;
    }
    return true;
}

/// Where each text's formatter puts the clusters, which a text may place by rules of its own.
bool SameClusters(const TextImp& a, const WGlyphRun& runA, const TextImp& b, const WGlyphRun& runB)
{
    const auto clustersA = runA.Clusters();
    const auto clustersB = runB.Clusters();
    if (clustersA.size() != clustersB.size())
        return false;
    for (size_t i = 0; i < clustersA.size(); ++i) {
        const WGlyphCluster* clusterA = clustersA[i].get();
        const WGlyphCluster* clusterB = clustersB[i].get();
        if (!clusterA || !clusterB || !SameGlyphs(*clusterA, *clusterB))
            return false;
        const POINT placeA = a._Formatter().GetClusterPosition(clusterA, 0, /*withOffsets=*/true);
        const POINT placeB = b._Formatter().GetClusterPosition(clusterB, 0, /*withOffsets=*/true);
        if (placeA.x != placeB.x || placeA.y != placeB.y)
            return false;
    }
    return true;
}

bool SameLine(const TextImp& a, const WLine& lineA, const TextImp& b, const WLine& lineB)
{
    const POINT originA = lineA.GetPosition();
    const POINT originB = lineB.GetPosition();
    if (originA.x != originB.x || originA.y != originB.y)
        return false;
    if (lineA.GetBackgroundDecorators().GetCount() != lineB.GetBackgroundDecorators().GetCount())
        return false;
    const WRunArray& runsA = lineA.GetRuns();
    const WRunArray& runsB = lineB.GetRuns();
    if (runsA.GetCount() != runsB.GetCount())
        return false;
    for (int32_t i = 0; i < runsA.GetCount(); ++i) {
        if (!SameClusters(a, runsA._GetRun(i), b, runsB._GetRun(i)))
            return false;
    }
    return true;
}

/// Lays every frame out anew.
void FormatAllFrames(TextImp& text)
{
    for (int32_t i = 0; i < text.NumFrames(); ++i)
        text.FormatFrame(text.GetFrameID(i), /*invalidate=*/true);
}

bool SameLayout(TextImp& a, TextImp& b)
{
    if (a.NumFrames() != b.NumFrames())
        return false;
    FormatAllFrames(a);
    FormatAllFrames(b);
    if (a.NumLines() != b.NumLines())
        return false;
    for (int32_t i = 0; i < a.NumLines(); ++i) {
        if (!SameLine(a, a._Line(i), b, b._Line(i)))
            return false;
    }
    return true;
}

// ---- Fitting to the frames

/// A text can be scaled to its frames only where their size is given and each path has a frame of its own.
bool HasFixedRoom(const TextImp& text)
{
    if (text.IsArtisticText())
        return false;
    int32_t fitted = 0;
    for (int32_t i = 0; i < text.NumFrames(); ++i) {
        const WFrame& frame = text.Frame(i);
        if (frame.IsAutoFrameHeight())
            return false;
        if (frame.GetFittedTextParamters())
            ++fitted;
    }
    return !(fitted == text.NumFrames() && text.NumParagraphs() > text.NumFrames());
}

bool CanFormatNow(const TextImp& text)
{
    return !GetThreadFormatFlag() && !text.GetStreamInfo().formattingSuspended;
}

/// Finds the factor by which the type sizes just fill the frames. Every factor is relative to the sizes as they are
/// at that moment.
class FrameFitter
{
public:
    explicit FrameFitter(TextImp& text) : m_text(text) {}

    /// False when the sizes reached a limit, or the text could no longer be laid out.
    bool Fit()
    {
        if (!Grow())
            return false;
        return Search() && Scale(m_lo);
    }

    /// The size before the fit over the size now. Where a size met a limit it is the product of the factors asked
    /// for, which the limit cut short.
    double OldOverNew() const { return m_inverse; }

private:
    static constexpr double kGrowth = 2.0;
    static constexpr double kPrecision = 0.01;

    /// Doubles the sizes until the text overflows.
    bool Grow()
    {
        for (;;) {
            const std::optional<bool> contained = Contained();
            if (!contained)
                return false;
            if (!*contained)
                return true;
            if (!Scale(kGrowth))
                return false;
        }
    }

    /// Halves the span of factors between one that fits and one that does not.
    bool Search()
    {
        while (m_hi - m_lo > kPrecision) {
            const double mid = (m_lo + m_hi) * 0.5;
            if (!Scale(mid))
                return false;
            m_lo /= mid;
            m_hi /= mid;
            const std::optional<bool> fits = FitsNow();
            if (!fits)
                return false;
            (*fits ? m_lo : m_hi) = 1.0;
        }
        return true;
    }

    /// Text on a curve may need a second pass before it settles.
    std::optional<bool> FitsNow()
    {
        const std::optional<bool> contained = Contained();
        if (!contained || *contained)
            return contained;
        const int32_t lastLine = m_text.NumLines() - 1;
        if (lastLine < 0 || !m_text.IsFrameFittedToACurve(m_text._Line(lastLine).frameIndex))
            return false;
        return Contained();
    }

    /// Empty when the text could not be laid out, which would tell nothing of whether it fits.
    std::optional<bool> Contained()
    {
        if (!m_text.FormatFrame(m_text.NumFrames() - 1))
            return std::nullopt;
        return m_text.TextIsFullyContained(/*formatFirst=*/false);
    }

    /// False when a size met a limit.
    bool Scale(double factor)
    {
        // All of the text, also while a part of it is selected for editing.
        CharSizeScaling scaling{factor};
        m_text.Enumerate(&scaling, ScaleCharSizeCallback, FrameScope(QmkTxt::FrameRange()));
        m_text.ReformatAllText();
        m_inverse /= factor;
        return scaling.lastWasInRange;
    }

    TextImp& m_text;
    double m_lo = 0.0;
    double m_hi = 1.0;
    /// The product of the reciprocals of all factors applied.
    double m_inverse = 1.0;
};

} // namespace

void TextImp::UpgradeFormatterIfPossible()
{
    switch (m_formatter->GetFormatterID()) {
    case EFormatterID::Version17: UseFormatter(EFormatterID::Version18); break;
    case EFormatterID::Version16: {
        const CapitalRunMarker marker;
        ForEachParagraph(
            [&](QmkTxt::IParagraph& paragraph) {
                marker.Mark(static_cast<PARAGRAPH&>(paragraph));
                return true;
            },
            /*rebuildPaint=*/false);
        UseFormatter(EFormatterID::Version18);
        break;
    }
    // The 1500 layout stays: its text would move too much.
    default: break;
    }
}

bool TextImp::IsFormatterResultDifferent(EFormatterID id)
{
    if (m_formatter->GetFormatterID() <= id)
        return false;
    const std::unique_ptr<QmkTxt::Text> copy(CreateTEXT(*this, /*preserveFittedTextInfo=*/true));
    if (!copy)
        return false;
    TextImp& older = static_cast<TextImp&>(*copy);
    older.UseFormatter(id);
    return !SameLayout(*this, older);
}

int TextImp::ReApplyCustomOptionalHyphens()
{
    const QmkTxt::CharRange range = GetSelectionRange();
    const bool editing = GetEditMode() != EditMode::None;
    const int32_t before = NumCharacters();
    bool walked = true;
    for (int32_t index = range.start.paragraph; walked && index <= range.end.paragraph; ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        const int32_t from = editing && index == range.start.paragraph ? range.start.character : 0;
        const int32_t to = index == range.end.paragraph ? range.end.character : paragraph.NumCharacters();
        walked = paragraph.ReApplyCustomOptionalHyphens(from, to);
    }
    // The words before the one that stopped the walk may have taken hyphens, and their lines must follow.
    if (walked || NumCharacters() != before)
        ReformatAllText();
    return walked ? 1 : 0;
}

int TextImp::FitTextToFrame(double* scale)
{
    if (scale)
        *scale = 1.0;
    if (!HasFixedRoom(*this))
        return 0;
    if (NumCharacters(QmkTxt::kNoIndex) < 1)
        return 1;
    // A text that cannot be laid out now would seem to fit at any size.
    if (!CanFormatNow(*this) || !FormatFrame(NumFrames() - 1))
        return 0;

    m_stream->MarkChanged();
    m_stream->outlineBoxValid = false;
    // Every size changes, so undoing the fit has to give back those of every paragraph, not of the selected ones.
    m_undo->RecordLocalUndo(static_cast<int32_t>(UndoImp::UNDOOPERATION::TypeSize),
                            static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), 0, NumParagraphs() - 1,
                            QmkTxt::kNoIndex, QmkTxt::kNoIndex, UndoImp::kMayCombine);

    FrameFitter fitter(*this);
    const bool fitted = fitter.Fit();
    if (scale)
        *scale = fitter.OldOverNew();
    return fitted ? 1 : 0;
}
