// What the selection looks like on one run: the highlight, the edit fields at its ends, the box over glyph-index
// characters, and the caret. A copy of what was shown last tells a redraw exactly what has changed.

#include <Bvn2D/DeviceContext.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <BvnTransient/CaretManager.h>
#include <QmkCrv/Polycurve.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/RenderDev.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chars/Character.h"
#include "clipboard/FieldImp.h"
#include "core/Paragraph.h"
#include "core/Preferences.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/RunDecorator.h"

using BvnMath::ClampToInt32;
using QmkTxt::CharIndex;
using QmkTxt::SimpleCharFloatRange;

namespace {

const PLM_FILL kEditFieldFill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 255, 200));
const PLM_FILL kGlyphIndexFill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(220, 220, 220));

/// A rounded end of the highlight is at most this part of its height.
constexpr double kCornerShareOfHeight = 0.15;

/// The device pixels that the logical size of one is measured over, so that a fractional ratio is not lost.
constexpr int32_t kPixelProbe = 1000;

/// How the selected text and the keyboard are written, for choosing the highlight's colour.
enum class Script
{
    RightToLeft,
    FarEast,
    Other,
};

Script ScriptOf(const CGlbLang& language)
{
    if (language.IsFarEast())
        return Script::FarEast;
    return language.IsRTL() ? Script::RightToLeft : Script::Other;
}

Script ScriptOf(const CHARACTER& character)
{
    if (character.IsFarEast())
        return Script::FarEast;
    return character.IsRTL() ? Script::RightToLeft : Script::Other;
}

/// By the keyboard's script, then the selected text's, in the order of Script.
constexpr SelectionColor kHighlightColors[3][3] = {
    {SelectionColor::Default, SelectionColor::Third, SelectionColor::Second},
    {SelectionColor::Second, SelectionColor::Default, SelectionColor::Third},
    {SelectionColor::Second, SelectionColor::Third, SelectionColor::Default},
};

SelectionColor ColorFor(Script keyboard, Script text)
{
    return kHighlightColors[static_cast<int>(keyboard)][static_cast<int>(text)];
}

class WSelectionDecorator final : public WRunDecorator
{
public:
    /// A stretch of the run's clusters in visual order, left to right, with ends that may lie inside a cluster. The
    /// fractions are of a cluster's size from its left edge, in right-to-left runs too.
    struct ClusterSpan
    {
        uint32_t first = 0;
        double startFraction = 0;
        uint32_t last = 0;
        double endFraction = 0;

        bool IsEmpty() const { return last < first || (last == first && endFraction <= startFraction); }
        friend bool operator==(const ClusterSpan&, const ClusterSpan&) = default;
    };

    explicit WSelectionDecorator(std::shared_ptr<WGlyphRun> run) : WRunDecorator(std::move(run))
    {
        m_shown.main.first = static_cast<uint32_t>(Run().GetClusterCount());
    }

    ~WSelectionDecorator() override
    {
        // Texts are also let go of on the host's formatting threads, while the caret is drawn on its own.
        if (ReleaseCaret(this))
            WCaretManager::Instance().HideCaret();
    }

    WSelectionDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override
    {
        return CopyOf(*this, context);
    }

    QmkTxt::RenderLayer GetLayer() const override { return QmkTxt::RenderLayer::Selection; }

    bool Draw(QmkTxt::IRenderDev& device) override
    {
        const State state = ComputeState();
        if (state.caretInRun && StartsWithGlyphIndex())
            DrawGlyphIndexBox(device);
        for (const ClusterSpan& field : {state.startField, state.endField}) {
            if (field.first < field.last)
                DrawFieldHighlight(device, field);
        }

        if (state.main.IsEmpty()) {
            if (state.caretInRun)
                DrawCaret(state.main.first, state.main.startFraction, device);
            else if (m_shown.caretInRun && ReleaseCaret(this))
                WCaretManager::Instance().HideCaret();
            return true;
        }
        DrawHighlight(device, state.main);
        m_CaretOwner.store(nullptr);
        WCaretManager::Instance().HideCaret();
        return true;
    }

    bool IsVisibleIn(const RECT& redrawn) const override
    {
        bool visible = Run().IsVisibleIn(redrawn);
        const State now = ComputeState();
        if (now == m_shown)
            return visible;

        if (now.caretInRun || m_shown.caretInRun) {
            visible |= now.caretInRun;
            if (StartsWithGlyphIndex()) {
                visible = true;
                UnionRangeBox(WholeRun());
            }
        }
        visible |= UnionChange(now.main, m_shown.main, SpanKind::Main);
        visible |= UnionChange(now.startField, m_shown.startField, SpanKind::Field);
        visible |= UnionChange(now.endField, m_shown.endField, SpanKind::Field);
        return visible;
    }

    void ResetBBox() override
    {
        WRunDecorator::ResetBBox();
        m_shown = ComputeState();
    }

private:
    /// The decorator that showed the caret last, null when none.
    static std::atomic<WSelectionDecorator*> m_CaretOwner;

    /// The selected part of the run, or the part of an edit field at one of its ends.
    enum class SpanKind
    {
        Main,
        Field,
    };

    /// What the decorator shows of the selection.
    struct State
    {
        ClusterSpan main;
        ClusterSpan startField;
        ClusterSpan endField;
        bool caretInRun = false;

        friend bool operator==(const State&, const State&) = default;
    };

    /// A point of a span: a cluster and how far into it.
    struct SpanPoint
    {
        uint32_t cluster = 0;
        double fraction = 0;

        friend auto operator<=>(const SpanPoint&, const SpanPoint&) = default;
    };

    /// Only the owner lets go of the caret, so that another decorator's newer caret stays.
    static bool ReleaseCaret(WSelectionDecorator* self) { return m_CaretOwner.compare_exchange_strong(self, nullptr); }

    uint32_t ClusterCount() const { return static_cast<uint32_t>(Run().GetClusterCount()); }
    ClusterSpan WholeRun() const { return {0, 0.0, ClusterCount() - 1, 1.0}; }

    bool StartsWithGlyphIndex() const
    {
        const CHARACTER* first = Run().GetFirstCharacter();
        return first && first->GetGlbChar().IsGlyphIndex();
    }

    // ---- What the selection covers of the run

    State ComputeState() const
    {
        const PARAGRAPH& paragraph = Run().GetParagraph();
        const TextImp& text = paragraph._GetText();
        const SELECTION& selection = text.GetStreamInfo().selection;
        const bool caretOnly = selection.IsSelectionEmpty();
        // Asked once: the runs of a long text would otherwise search for their paragraph again and again.
        const int32_t index = text.ParagraphIndex(paragraph, true);

        const CharInterval selected = SelectedRange(paragraph, index, selection);
        const SimpleCharFloatRange shown = Run().GetCharFloatRange(RunPart::Whole);

        State state;
        state.main = ComputeRange(selected, shown, caretOnly);
        if (caretOnly && std::min(selection.GetFixedSelectionPoint().paragraph,
                                  selection.GetMovableSelectionPoint().paragraph) == index)
            state.caretInRun = HoldsCaret(selected, shown, selection.IsSelectedNext());
        state.startField = ComputeFieldRange(shown, index, selection.GetSelectionStart(), m_shown.startField.first);
        state.endField = ComputeFieldRange(shown, index, selection.GetSelectionEnd(), m_shown.endField.first);
        return state;
    }

    /// A paragraph outside a selection has nothing of it, however the paragraph's own answer reads: an empty one
    /// before the selection would otherwise show its end as selected.
    static CharInterval SelectedRange(const PARAGRAPH& paragraph, int32_t index, const SELECTION& selection)
    {
        if (!selection.IsSelectionEmpty() &&
            (index < selection.GetSelectionStart().paragraph || index > selection.GetSelectionEnd().paragraph))
            return {};
        return paragraph.GetSelectedRange();
    }

    /// The caret goes with the character before it when the selected-next flag is set, except just after a drop cap.
    bool HoldsCaret(const CharInterval& selected, const SimpleCharFloatRange& shown, bool selectedNext) const
    {
        const PARAGRAPH& paragraph = Run().GetParagraph();
        int32_t caret = selected.end;
        if (selectedNext && selected.start > 0 && !JustAfterDropCap(selected.start))
            caret = selected.end - 1;

        const bool atParagraphEnd = caret == shown.last + 1 && caret == paragraph.NumCharacters();
        if (!((shown.first <= caret && caret <= shown.last) || atParagraphEnd))
            return paragraph.NumCharacters() == 0;

        // A run of one left-out cluster holds the caret only when that is the paragraph's end.
        if (const WGlyphCluster* only = Run().GetClusterCount() == 1 ? Run().GetFirstCluster() : nullptr;
            only && only->IsExcluded()) {
            const CHARACTER* mark = only->GetFirstCharacter();
            return mark && mark->GetGlbChar() == GLBCHAR_CRETURN;
        }
        return true;
    }

    bool JustAfterDropCap(int32_t start) const
    {
        const PARAGRAPH& paragraph = Run().GetParagraph();
        if (!paragraph.HasDropCap() || paragraph.NumCharacters() <= 1)
            return false;
        const std::shared_ptr<WGlyphCluster>& cap = paragraph.GetCharacter(0).GetGlyphCluster();
        return cap && start == cap->GetCharacterCount();
    }

    /// `selected` ends before its end character.
    ClusterSpan ComputeRange(const CharInterval& selected, const SimpleCharFloatRange& shown, bool caretOnly) const
    {
        const double lo = shown.first;
        const double hi = shown.last;
        const bool rtl = Run().IsRightToLeft();
        if (hi < lo) {
            const double side = rtl ? 1.0 : 0.0;
            return {0, side, 0, side};
        }

        const uint32_t n = ClusterCount();
        const int64_t base = static_cast<int64_t>(std::trunc(lo));
        const int64_t a = selected.start;
        const int64_t b = selected.end;
        const int64_t e = b - 1;
        const SpanPoint leftEdge{0, 0.0};
        const SpanPoint rightEdge{n - 1, 1.0};
        const auto startOf = [&](int64_t character, int64_t guess) {
            SpanPoint point;
            point.cluster = FindCharCluster(character, guess, &point.fraction, nullptr);
            return point;
        };

        SpanPoint left;
        SpanPoint right;
        if (!rtl) {
            left = a <= lo ? leftEdge : a <= hi ? startOf(a, a - base) : rightEdge;
            if (caretOnly)
                return {left.cluster, left.fraction, left.cluster, left.fraction};
            if (e >= hi) {
                right = rightEdge;
            } else if (e >= lo) {
                right.cluster = FindCharCluster(e, b - base - 1, nullptr, &right.fraction);
            } else {
                right = leftEdge;
            }
        } else {
            // The run's left end is where the selection ends: the start side of the character after it.
            left = e >= hi ? leftEdge : e >= lo ? startOf(b, int64_t{n} - 1 - (b - base)) : rightEdge;
            if (caretOnly)
                return {left.cluster, left.fraction, left.cluster, left.fraction};
            right = a <= lo ? rightEdge : a <= hi ? startOf(a, int64_t{n} - 1 - (a - base)) : leftEdge;
        }
        return {left.cluster, left.fraction, right.cluster, right.fraction};
    }

    /// The cluster that shows the character, searched from the guess in the direction that the characters seen point
    /// to. A character that is not in the run gives cluster 0 and no fractions.
    uint32_t FindCharCluster(int64_t character, int64_t guess, double* start, double* end) const
    {
        const bool rtl = Run().IsRightToLeft();
        const int64_t n = Run().GetClusterCount();
        int64_t k = guess < 0 || guess > n - 1 ? n - 1 : guess;
        // A run's characters run one way, so the search never needs more steps than the run has clusters.
        for (int64_t steps = 0; k >= 0 && k < n && steps <= n; ++steps) {
            const WGlyphCluster& cluster = *Run().GetCluster(static_cast<int32_t>(k));
            const int32_t m = cluster.GetCharacterCount();
            int32_t step = 0;
            for (int32_t j = 0; j < m; ++j) {
                const int32_t index = cluster.GetCharacter(j)->GetIndex();
                if (index == character) {
                    if (start)
                        *start = double(rtl ? m - j : j) / m;
                    if (end)
                        *end = double(rtl ? m - j - 1 : j + 1) / m;
                    return static_cast<uint32_t>(k);
                }
                step = (character < index) == rtl ? 1 : -1;
            }
            if (step == 0)
                break;
            k += step;
        }
        return 0;
    }

    /// Where an end of the selection lies in an edit field, the part of the run that the field covers. Outside edit
    /// fields, an empty span at `outside`; a field that shares nothing with the run gives an all-zero span.
    ClusterSpan ComputeFieldRange(const SimpleCharFloatRange& shown, int32_t paragraphIndex, const CharIndex& point,
                                  uint32_t outside) const
    {
        const FieldImp& fields = Run().GetParagraph()._GetText().ImpField();
        if (bool edit = false; !fields.IsEditFieldIndex(point, edit) || !edit)
            return {.first = outside, .last = outside};

        const QmkTxt::SimpleCharRange whole(shown);
        const CharIndex runStart(paragraphIndex, whole.first);
        const CharIndex runEnd(paragraphIndex, whole.last);
        QmkTxt::CharRange field;
        fields.GetFieldCharRange(point, field);
        if (field.end < field.start || field.start.IsInvalid())
            return {};

        const CharIndex from = std::max(runStart, field.start);
        const CharIndex to = std::min(runEnd, field.end);
        if (to < from || from.IsInvalid())
            return {};
        return ComputeRange({from.character, to.character + 1}, shown, false);
    }

    // ---- Drawing

    WGlyphRun::GlyphBoxRequest BoxesOf(const ClusterSpan& span) const
    {
        return {.first = static_cast<int32_t>(span.first),
                .startFraction = span.startFraction,
                .last = static_cast<int32_t>(std::min<uint32_t>(span.last, INT32_MAX)),
                .endFraction = span.endFraction,
                .useWidths = true};
    }

    MATRIX PlacementOf(const WGlyphRun::GlyphBoxGroup& group) const { return GetFrameTransform() * group.transform; }

    PLM_FILL HighlightFill() const
    {
        PLM_FILL fill = PLM_FILL::MakeUniform({});
        if (const CHARACTER* first = Run().GetFirstCharacter()) {
            const Script keyboard = ScriptOf(WGlbKeyBoard::Instance().GetUserDefaultKeyBoardLanguage());
            fill.color = TXTGetSelectionColorPref(ColorFor(keyboard, ScriptOf(*first))).GetValue();
        }
        return fill;
    }

    /// Of one character of the cluster.
    static double ShareWidth(const WGlyphCluster& cluster)
    {
        const int32_t count = cluster.GetCharacterCount();
        return count > 1 ? double(cluster.GetWidth()) / count : cluster.GetWidth();
    }

    void DrawHighlight(QmkTxt::IRenderDev& device, const ClusterSpan& span) const
    {
        const PLM_FILL fill = HighlightFill();
        const bool rounded = TXTGetHighlightFormattingChangesPref().GetValue();
        const WGlyphRun& run = Run();
        const int32_t n = run.GetClusterCount();
        const bool rtl = run.IsRightToLeft();
        // The style carries on across the visual left or right neighbour.
        const bool sameOnLeft = rtl ? run.ContinuesIntoNext() : run.ContinuesFromPrevious();
        const bool sameOnRight = rtl ? run.ContinuesFromPrevious() : run.ContinuesIntoNext();

        for (const WGlyphRun::GlyphBoxGroup& group : run.ComputeGlyphPositions(BoxesOf(span))) {
            const MATRIX placement = PlacementOf(group);
            const bool roundLeft = rounded && group.first == 0 && span.startFraction == 0.0 && !sameOnLeft;
            const bool roundRight =
                rounded && (group.last == n || (group.last == n - 1 && span.endFraction == 1.0)) && !sameOnRight;
            if (!roundLeft && !roundRight) {
                device.DrawRectangle(group.box, &fill, nullptr, &placement);
                continue;
            }

            const RECT& box = group.box;
            const double cap = kCornerShareOfHeight * std::abs(double(box.bottom) - box.top);
            const double leftRadius = roundLeft ? std::min(ShareWidth(*run.GetCluster(0)), cap) : 0.0;
            const double rightRadius = roundRight ? std::min(ShareWidth(*run.GetCluster(n - 1)), cap) : 0.0;
            QmkCrv::Polycurve path = QmkCrv::BuildRectangle(ClampToInt32(int64_t{box.right} - box.left),
                                                            ClampToInt32(int64_t{box.bottom} - box.top),
                                                            {leftRadius, rightRadius, rightRadius, leftRadius});
            path.TranslatePoints({double(box.left), double(box.top)});
            device.DrawPolygon(path, &fill, nullptr, &placement, false);
        }
    }

    void FillGroups(QmkTxt::IRenderDev& device, const ClusterSpan& span, const PLM_FILL& fill) const
    {
        for (const WGlyphRun::GlyphBoxGroup& group : Run().ComputeGlyphPositions(BoxesOf(span))) {
            const MATRIX placement = PlacementOf(group);
            device.DrawRectangle(group.box, &fill, nullptr, &placement);
        }
    }

    void DrawFieldHighlight(QmkTxt::IRenderDev& device, const ClusterSpan& span) const
    {
        FillGroups(device, span, kEditFieldFill);
    }

    void DrawGlyphIndexBox(QmkTxt::IRenderDev& device) const { FillGroups(device, WholeRun(), kGlyphIndexFill); }

    void DrawCaret(uint32_t index, double fraction, QmkTxt::IRenderDev& device)
    {
        const WGlyphRun& run = Run();
        const WGlyphCluster* cluster = run.GetCluster(static_cast<int32_t>(std::min<uint32_t>(index, INT32_MAX)));
        int64_t x = 0;
        for (uint32_t i = 0; i < index && i < ClusterCount(); ++i)
            x += run.GetCluster(static_cast<int32_t>(i))->GetWidth();
        if (cluster && fraction != 0)
            x += static_cast<int64_t>(cluster->GetWidth() * fraction);

        POINT position = GetRunStartPoint();
        position.x = ClampToInt32(position.x + x);
        position = UTLTransformPoint(GetRunTransform(WithFrame::No), position);
        if (cluster)
            position = {ClampToInt32(int64_t{position.x} + cluster->GetX()),
                        ClampToInt32(int64_t{position.y} + cluster->GetY())};
        position = UTLTransformPoint(GetFrameTransform(), position);

        if (const std::optional<CaretCurve> caret = GetCaretShape(index, fraction, device)) {
            const QmkCrv::Polycurve& outline = caret->outline;
            if (!outline.GetPoints().empty())
                WCaretManager::Instance().ShowCaret(outline.GetPoints(), outline.GetNodeTypes(), caret->hotSpot,
                                                    position, device.GetDVXDC());
        }
        m_CaretOwner.store(this);
    }

    /// Nothing for a run without clusters.
    std::optional<CaretCurve> GetCaretShape(uint32_t index, double fraction, QmkTxt::IRenderDev& device) const
    {
        const uint32_t n = ClusterCount();
        if (n == 0)
            return std::nullopt;
        const WGlyphCluster& cluster = *Run().GetCluster(static_cast<int32_t>(index < n ? index : n - 1));
        if (!cluster.GetFirstCharacter())
            return std::nullopt;

        CaretFoot foot = CaretFoot::None;
        if (TXTGetEnhancedTextCursorPref().GetValue()) {
            if (index == 0 && fraction == 0.0)
                foot = CaretFoot::Right;
            else if (index >= n || (index == n - 1 && fraction == 1.0))
                foot = CaretFoot::Left;
        }
        return cluster.GetCaretCurve(foot, LogicalPixelOf(device), GetRunTransform(WithFrame::Yes));
    }

    // ---- What a redraw must cover

    /// Grows the run's update box by what the span covers, and tells whether it covers anything.
    bool UnionRangeBox(ClusterSpan span) const
    {
        span.startFraction = std::max(span.startFraction, 0.0);
        span.last = std::min(span.last, ClusterCount());
        span.endFraction = std::min(span.endFraction, 1.0);

        bool any = false;
        RECT box{};
        for (const WGlyphRun::GlyphBoxGroup& group : Run().ComputeGlyphPositions(BoxesOf(span))) {
            if (!BvnMath::HasArea(group.box))
                continue;
            BvnMath::UnionRect(box, BvnMath::GetTransformedBBox(group.box, group.transform));
            any = true;
        }
        Run().UnionBBox(box);
        return any;
    }

    /// Only the stretches between the ends that moved need drawing again. Field spans that were and are empty add
    /// nothing.
    bool UnionChange(const ClusterSpan& now, const ClusterSpan& shown, SpanKind kind) const
    {
        if (kind == SpanKind::Field && now.IsEmpty() && shown.IsEmpty())
            return false;
        if (now.IsEmpty() && !shown.IsEmpty())
            return UnionRangeBox(shown);
        if (shown.IsEmpty())
            return UnionRangeBox(now);

        bool any = false;
        const auto between = [&](SpanPoint p, SpanPoint q) {
            if (p == q)
                return;
            const auto [lesser, greater] = std::minmax(p, q);
            any |= UnionRangeBox({lesser.cluster, lesser.fraction, greater.cluster, greater.fraction});
        };
        between({now.first, now.startFraction}, {shown.first, shown.startFraction});
        between({now.last, now.endFraction}, {shown.last, shown.endFraction});
        return any;
    }

    State m_shown;
};

std::atomic<WSelectionDecorator*> WSelectionDecorator::m_CaretOwner{nullptr};

} // namespace

std::shared_ptr<WRunDecorator> MakeSelectionDecorator(const std::shared_ptr<WGlyphRun>& run)
{
    return std::make_shared<WSelectionDecorator>(run);
}

BvnMath::Vector LogicalPixelOf(QmkTxt::IRenderDev& device)
{
    if (__DVXDC* dc = device.GetDVXDC()) {
        const POINT pixels[2] = {{0, 0}, {kPixelProbe, kPixelProbe}};
        POINT logical[2];
        if (DvxDPtoLP(dc, 2, pixels, logical))
            return {std::abs(double(logical[1].x) - logical[0].x) / kPixelProbe,
                    std::abs(double(logical[1].y) - logical[0].y) / kPixelProbe};
    }
    BvnMath::Vector pixel;
    device.GetLogicalPixelSize(pixel.x, pixel.y);
    return pixel;
}
