// A diagnostic drawing over each run: the boxes that layout found for the run, its line and each cluster, with labels
// that name the characters, glyphs, indexes, features, language, font and selection behind them. It is made only
// while the host's preference asks for it.

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkFnt/DeviceText.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/OpenType.h>
#include <QmkFnt/Placement.h>
#include <QmkFnt/TextRangeProperties.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/RenderDev.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/GCPHelper.h"
#include "format/Line.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterData.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphRunAttributes.h"
#include "glyphs/RunArray.h"
#include "glyphs/RunDecorator.h"

namespace {

/// Labels are written at this fraction of the run's type size, and stand this fraction of its ascent above their
/// point. Lines of one cluster's labels are as far apart.
constexpr int32_t kLabelScale = 20;

/// The greys and reds are told apart by these.
constexpr CLR_COLORSPEC kAdvanceGrey = CLR_COLORSPEC::MakeRGB(200, 200, 200);
constexpr CLR_COLORSPEC kDisplacedRed = CLR_COLORSPEC::MakeRGB(200, 0, 0);
/// A language code holds up to three letters, the first in the lowest byte.
constexpr int kLanguageLetters = 3;
constexpr int kBitsPerLetter = 8;
constexpr BvnCharacter::LangName kLetterMask = 0xFF;
/// A label longer than this is cut short.
constexpr size_t kLongestLabel = 255;

std::u16string Widen(const std::string& narrow)
{
    return {narrow.begin(), narrow.end()};
}

template <class... Args>
std::u16string Format(const char* pattern, Args... args)
{
    std::array<char, kLongestLabel + 1> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), pattern, args...);
    if (length <= 0)
        return {};
    return Widen(std::string(buffer.data(), std::min<size_t>(static_cast<size_t>(length), buffer.size() - 1)));
}

/// Each pen begins as the host's default outline, in its colour, at a part or multiple of the default width.
struct Pens
{
    PLM_OUTLINE runCell, runRotatedCell, runInk, runTransformed;
    PLM_OUTLINE lineCells, lineRotatedCells, lineExtents, lineSelection;
    PLM_OUTLINE glyphBox, advanceBox;
    /// The advance box moved by the cluster's offset.
    PLM_OUTLINE displacedBox;

    static PLM_OUTLINE Make(CLR_COLORSPEC colour, int32_t times, int32_t per)
    {
        PLM_OUTLINE pen = OUTGetDefaultOutline(true);
        pen.color = colour;
        pen.width = pen.width * times / per;
        return pen;
    }

    static Pens Make()
    {
        using C = CLR_COLORSPEC;
        return {.runCell = Make(C::MakeRGB(0, 255, 0), 1, 2),
                .runRotatedCell = Make(C::MakeRGB(0, 175, 0), 1, 4),
                .runInk = Make(C::MakeRGB(0, 100, 0), 1, 1),
                .runTransformed = Make(C::MakeRGB(0, 0, 175), 2, 1),
                .lineCells = Make(C::MakeRGB(175, 0, 0), 2, 1),
                .lineRotatedCells = Make(C::MakeRGB(100, 0, 0), 1, 1),
                .lineExtents = Make(C::MakeRGB(255, 0, 0), 2, 1),
                .lineSelection = Make(C::MakeRGB(0, 0, 255), 4, 1),
                .glyphBox = Make(C::MakeRGB(0, 0, 0), 1, 8),
                .advanceBox = Make(kAdvanceGrey, 1, 8),
                .displacedBox = Make(kDisplacedRed, 1, 8)};
    }
};

/// Edges stop at the ends of the coordinates.
RECT Moved(RECT rect, int32_t dx, int32_t dy)
{
    using BvnMath::ClampToInt32;
    return {ClampToInt32(int64_t{rect.left} + dx), ClampToInt32(int64_t{rect.top} + dy),
            ClampToInt32(int64_t{rect.right} + dx), ClampToInt32(int64_t{rect.bottom} + dy)};
}

/// What one cluster's labels say.
struct ClusterLabels
{
    std::u16string characters, style, indexes, glyphs;
};

void AppendSeparated(std::u16string& list, const std::u16string& entry)
{
    if (!list.empty())
        list += u',';
    list += entry;
}

class WRunBBoxDecorator final : public WRunDecorator
{
public:
    explicit WRunBBoxDecorator(std::shared_ptr<WGlyphRun> run) : WRunDecorator(std::move(run)) {}

    WRunBBoxDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override
    {
        return CopyOf(*this, context);
    }

    QmkTxt::RenderLayer GetLayer() const override { return QmkTxt::RenderLayer::BoundingBoxes; }

    bool Draw(QmkTxt::IRenderDev& device) override
    {
        CHARACTER* first = Run().GetFirstCharacter();
        if (!first)
            return true;

        m_device = &device;
        m_font = Run().MakeAttributes()->GetFontRecord();
        m_start = GetRunStartPoint();
        Run().GetFirstCluster()->GetAscentDescent(m_ascent, m_descent);
        m_lift = m_ascent / kLabelScale;
        m_step = m_font.typeSize / kLabelScale;
        m_pens = Pens::Make();

        DrawLineBoxes();
        DrawRunBoxes();
        const auto [lowest, highest] = DrawClusters();

        const RECT cells = Run().GetExtent2();
        DrawLabel(Format("Lang:%s OT:%s", "%s", "%s"), {cells.left, cells.bottom + m_step}, LanguageOf(*first),
                  lowest <= highest ? FeaturesOf(lowest, highest) : std::u16string());
        DrawLabel(FontText(), {cells.left, cells.bottom + 2 * m_step});

        const RECT placed = Run().GetTransformedBBox();
        DrawLabel(SelectionText(), {placed.left, static_cast<int32_t>((int64_t{placed.top} + placed.bottom) / 2)});
        m_device = nullptr;
        return true;
    }

private:
    void DrawBox(const RECT& rect, const PLM_OUTLINE& pen)
    {
        const PLM_FILL noFill{};
        const MATRIX placement = GetRunTransform(WithFrame::Yes);
        m_device->DrawRectangle(rect, &noFill, &pen, &placement);
    }
    void DrawIfDrawable(const RECT& rect, const PLM_OUTLINE& pen)
    {
        // A box of no width or height still shows as a line.
        if (BvnMath::IsValidRect(rect))
            DrawBox(rect, pen);
    }

    /// Only the line's first run draws them, so each line shows its boxes once.
    void DrawLineBoxes()
    {
        WLine* line = Run().GetLine();
        if (!line)
            return;
        const RECT selection = line->GetSelectionRect();
        const RECT all = line->GetExtents(Measure::No);
        const RECT cells = line->GetExtent2(Measure::No);
        const RECT rotated = line->GetExtent3(Measure::IfNeeded);
        const WRunArray& runs = line->GetRuns();
        if (runs.GetCount() == 0 || &runs._GetRun(0) != &Run())
            return;
        DrawIfDrawable(selection, m_pens.lineSelection);
        DrawIfDrawable(cells, m_pens.lineCells);
        DrawIfDrawable(rotated, m_pens.lineRotatedCells);
        DrawIfDrawable(all, m_pens.lineExtents);
    }

    void DrawRunBoxes()
    {
        DrawIfDrawable(Run().GetTransformedBBox(), m_pens.runTransformed);
        DrawIfDrawable(Run().GetExtent2(), m_pens.runCell);
        DrawIfDrawable(Run().GetExtent3(), m_pens.runRotatedCell);
        DrawIfDrawable(Run().GetExtent1(), m_pens.runInk);
    }

    /// Answers the lowest and highest character index the clusters cover; the lowest is above the highest when they
    /// cover none.
    std::pair<uint32_t, uint32_t> DrawClusters()
    {
        uint32_t lowest = std::numeric_limits<uint32_t>::max();
        uint32_t highest = 0;
        int64_t x = 0;
        for (int32_t i = 0; i < Run().GetClusterCount(); ++i) {
            const WGlyphCluster& cluster = *Run().GetCluster(i);
            const int32_t width = cluster.GetWidth();
            const int32_t left = static_cast<int32_t>(m_start.x + x);
            RECT advance{left, m_start.y + m_ascent, left + width, m_start.y - m_descent};
            DrawBox(advance, m_pens.advanceBox);
            DrawBox(Moved(cluster.GetBBox(), left, m_start.y), m_pens.glyphBox);
            if (cluster.GetX() != 0 || cluster.GetY() != 0) {
                advance = Moved(advance, cluster.GetX(), cluster.GetY());
                DrawBox(advance, m_pens.displacedBox);
            }

            const ClusterLabels labels = LabelsOf(cluster, lowest, highest);
            DrawLabel(u"C:" + labels.characters, {advance.left, advance.top});
            DrawLabel(u"G:" + labels.glyphs, {advance.left, advance.top - m_step});
            DrawLabel(labels.style, {advance.left, advance.top - 2 * m_step});
            DrawLabel(u"i:" + labels.indexes, {advance.left, advance.top - 3 * m_step});
            x += width;
        }
        return {lowest, highest};
    }

    static ClusterLabels LabelsOf(const WGlyphCluster& cluster, uint32_t& lowest, uint32_t& highest)
    {
        ClusterLabels labels;
        for (int32_t c = 0; c < cluster.GetCharacterCount(); ++c) {
            const CHARACTER& character = *cluster.GetCharacter(c);
            const CGlbChar code = character.GetGlbChar();
            if (code.IsGlyphIndex()) {
                AppendSeparated(labels.characters, Format("Glyph-0x%x", unsigned{code.Code()}));
            } else {
                AppendSeparated(labels.characters, u"'" + std::u16string(1, code.Code()) + u"'" +
                                                       Format("-0x%x", unsigned{code.Code()}));
            }
            if (c == 0)
                labels.style = Format("iInfo:%d", character.GetStyleIndex());
            const int32_t index = character.GetIndex();
            AppendSeparated(labels.indexes, Format("%d", index));
            // The paragraph's end stands outside its array, and no features can be asked for it.
            if (index < 0)
                continue;
            lowest = std::min(lowest, static_cast<uint32_t>(index));
            highest = std::max(highest, static_cast<uint32_t>(index));
        }
        for (int32_t g = 0; g < cluster.GetGlyphCount(); ++g)
            AppendSeparated(labels.glyphs, Format("0x%x", cluster.GetGlyph(g).GetGlyphIndex()));
        return labels;
    }

    /// The features of each range that shaping would open over the characters, as "count [ tag(value) ... ]".
    std::u16string FeaturesOf(uint32_t lowest, uint32_t highest) const
    {
        const PARAGRAPH& paragraph = Run().GetParagraph();
        GAPITextRangeProperties ranges;
        const std::unique_ptr<GCPHelper> helper = paragraph._GetText()._Formatter().CreateGCPHelper();
        const QmkTxt::CharSpan span{static_cast<int32_t>(lowest), static_cast<int32_t>(highest)};
        helper->BuildFeatureRanges(paragraph.Characters(), span, span, ranges);

        std::u16string text;
        for (size_t r = 0; r < ranges.NumRanges(); ++r) {
            text += Format("%d [ ", ranges.NumCharsPerRange(r));
            for (const opentype_feature_record& feature : ranges.RangeProperties(r))
                text += GAPIOpenTypeFeatures::OPENTYPE_TAG2CString(feature.tag) + Format("(%d) ", feature.value);
            text += u"]     ";
        }
        return text;
    }

    /// The letters up to the first that is not set.
    static std::u16string LanguageOf(const CHARACTER& character)
    {
        std::u16string letters;
        BvnCharacter::LangName name = character.GetGlbLang().GetLangName();
        for (int i = 0; i < kLanguageLetters && (name & kLetterMask) != 0; ++i, name >>= kBitsPerLetter)
            letters += static_cast<char16_t>(name & kLetterMask);
        return letters;
    }

    /// A face the host does not know shows an empty name and character set 0, and a face without a font object for
    /// the weight shows row -1.
    std::u16string FontText() const
    {
        const NVKFACE face = NVKGetFace(m_font.typeNum).value_or(NVKFACE{.charSet = 0});
        const uint32_t weight = m_font.style.weight;
        const std::shared_ptr<INVKFONT> font = face.GetNVKFont(weight);
        constexpr int32_t kNoRow = -1;
        return Format("TypeNum:%08x RowID:%d Name:\"", static_cast<unsigned>(m_font.typeNum),
                      font ? font->GetRowID() : kNoRow) +
               face.name + Format("\" TypeSize:%d Charset:%d Weight:%x", m_font.typeSize, int{face.charSet}, weight);
    }

    std::u16string SelectionText() const
    {
        const SELECTION& selection = Run().GetParagraph()._GetText().GetStreamInfo().selection;
        QmkTxt::CharIndex first = selection.GetFixedSelectionPoint();
        QmkTxt::CharIndex last = selection.GetMovableSelectionPoint();
        if (first.paragraph == last.paragraph ? first.character > last.character : first.paragraph > last.paragraph)
            std::swap(first, last);
        return Format("p%dc%d->p%dc%d (bSelNext=%s)", first.paragraph, first.character, last.paragraph,
                      last.character, selection.IsSelectedNext() ? "TRUE" : "FALSE");
    }

    /// The label's placeholders are filled in order by `parts`, which are not searched for placeholders themselves.
    template <class... Parts>
    void DrawLabel(std::u16string pattern, POINT at, const Parts&... parts)
    {
        constexpr std::u16string_view kPlaceholder = u"%s";
        size_t from = 0;
        for (const std::u16string& part : std::initializer_list<std::u16string>{std::u16string(parts)...}) {
            const size_t slot = pattern.find(kPlaceholder, from);
            if (slot == std::u16string::npos)
                break;
            pattern.replace(slot, kPlaceholder.size(), part);
            from = slot + part.size();
        }
        const POINT origin{at.x, BvnMath::ClampToInt32(int64_t{at.y} - m_lift)};
        for (GCP_RUN& label : NVKConvertStringToGlyphRuns(pattern, origin, m_font.typeNum, m_font.style,
                                                          m_font.typeSize / kLabelScale))
            m_device->DrawGCPRUN(label);
    }

    QmkTxt::IRenderDev* m_device = nullptr;
    FontRecord m_font;
    POINT m_start{};
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_lift = 0;
    int32_t m_step = 0;
    Pens m_pens{};
};

} // namespace

std::shared_ptr<WRunDecorator> MakeRunBBoxDecorator(const std::shared_ptr<WGlyphRun>& run)
{
    return std::make_shared<WRunBBoxDecorator>(run);
}
