// The nodes that the characters of a text show while they are edited one by one, and their selection.

#include "edit/CharacterNodes.h"

#include <BavinCmn/Doc.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <BvnTransient/ObjectMgr.h>
#include <QmkCrv/SimplePolypoly.h>
#include <QmkTxt/EmbeddedGraphic.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <optional>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextInfo.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;
using QmkTxt::LineScope;

TextImp::CharacterNodes::~CharacterNodes()
{
    // The manager was given a bare pointer to this object, so it has to let go of it before the
    // markers are destroyed.
    Unregister();
}

bool TextImp::CharacterNodes::Draw(__DVXDC* dc)
{
    return std::ranges::all_of(m_markers, [dc](const std::unique_ptr<Transient::Marker>& marker) {
        return marker->Draw(dc);
    });
}

void TextImp::CharacterNodes::AddMarker(std::unique_ptr<Transient::Marker> marker)
{
    m_markers.push_back(std::move(marker));
}

void TextImp::CharacterNodes::RemoveAllMarkers(const std::shared_ptr<Transient::IObjectMgr>& manager)
{
    m_markers.clear();
    SyncRegistration(manager);
}

void TextImp::CharacterNodes::SyncRegistration(const std::shared_ptr<Transient::IObjectMgr>& manager)
{
    if (!manager)
        return;
    if (m_markers.empty()) {
        manager->UnregisterObject(this);
        // Only withdrawing from the manager on record ends the registration; for any other manager
        // the record stays as it is.
        if (m_manager.lock() == manager) {
            m_registered = false;
            m_manager.reset();
        }
    } else {
        // There is room for one manager on record, so the object leaves the earlier one before it
        // joins another. Otherwise the destructor could not withdraw it from both.
        if (const std::shared_ptr<Transient::IObjectMgr> before = m_manager.lock(); before && before != manager)
            before->UnregisterObject(this);
        manager->RegisterObject(this);
        m_registered = true;
        m_manager = manager;
    }
    manager->Redraw();
}

void TextImp::CharacterNodes::Unregister()
{
    // The weak pointer yields nothing once the manager is gone, and then there is nothing to
    // withdraw from.
    if (const std::shared_ptr<Transient::IObjectMgr> manager = m_manager.lock())
        manager->UnregisterObject(this);
    m_registered = false;
    m_manager.reset();
}

TextImp::CharacterNodes& TextImp::GetCharacterNodes()
{
    if (!m_characterNodes)
        m_characterNodes = std::make_unique<CharacterNodes>();
    return *m_characterNodes;
}

void TextImp::ClearCharacterNodes()
{
    // Drawing the markers is the view's; if a marker's drawing throws, the view is brought back in step with what
    // the object now holds before the exception goes on.
    CharacterNodes& nodes = GetCharacterNodes();
    const std::shared_ptr<Transient::IObjectMgr> manager = GetTransientObjectMgr();
    struct Resync
    {
        CharacterNodes& nodes;
        const std::shared_ptr<Transient::IObjectMgr>& manager;
        ~Resync()
        {
            // The destructor also runs on a normal return, when RemoveAllMarkers has already
            // brought the view in step.
            if (std::uncaught_exceptions() == 0)
                return;
            // The exception that is already on its way is the one the caller hears of.
            try {
                // The markers are already cleared here, so this withdraws the object. An exception
                // that left a destructor would end the program, hence the catch.
                nodes.SyncRegistration(manager);
            } catch (...) {
            }
        }
    } resync{nodes, manager};
    nodes.RemoveAllMarkers(manager);
}

namespace {

/// Shown clusters that stand for characters of the text; a generated hyphen or an excluded cluster has no node.
bool HasNode(const WGlyphClusterList& clusters, WGlyphCluster& cluster)
{
    // The marker code below relies on this test: it dereferences the cluster's first character
    // without a check of its own.
    return cluster.GetFirstCharacter() && !cluster.AsOrphan() && !clusters.IsExcluded(&cluster);
}

/// Visits every cluster on the frame's laid-out lines that has a node, with the node's point in the document.
template <class Visit>
void ForEachNode(const TextImp& text, int32_t frame, Visit visit)
{
    const std::optional<QmkTxt::LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return;
    for (int32_t index = lines->first; index <= lines->last; ++index) {
        const WLine& line = text._Line(index);
        const WGlyphClusterList* clusters = line.GetGlyphClusterList().get();
        if (!clusters)
            continue;
        // Summed in 64 bits and cut to 32 only for each start point, so that a very long line does
        // not overflow.
        int64_t pen = line.GetPosition().x;
        for (int32_t i = 0; i < clusters->GetCount(); ++i) {
            const std::shared_ptr<WGlyphCluster> cluster = clusters->GetAt(i);
            if (!cluster)
                continue;
            const POINT start{ClampToInt32(pen), line.GetPosition().y};
            // Clusters without a node take up room too, so the pen moves before the test. From x =
            // 100, advances of 50 and 30 give starts at 100 and 150, even if the first cluster is
            // excluded.
            pen += cluster->GetAdvance();
            if (HasNode(*clusters, *cluster))
                visit(line, *cluster, text.GetNodePoint(line, *cluster, start));
        }
    }
}

int32_t Distance(int32_t a, int32_t b)
{
    // One operand is widened first, as the difference may not fit 32 bits: from -2000000000 to
    // 2000000000 it is 4000000000, which is then cut to the largest 32-bit value.
    return ClampToInt32(std::abs(int64_t{b} - a));
}

/// The marker square is centred on the origin and never empty, so it moves whole.
RECT CentredOn(RECT square, POINT point)
{
    BvnMath::TranslateValidRect(square, point.x, point.y);
    return square;
}

/// Rounded down, so that a marker centred on a point keeps that point as its centre below zero too.
POINT CentreOf(const RECT& rect)
{
    // A square from -1 to 2 moved to -10 spans -11 to -8: the sum -19 shifted gives -10, where a
    // division by 2 would give -9.
    return {ClampToInt32((int64_t{rect.left} + rect.right) >> 1), ClampToInt32((int64_t{rect.top} + rect.bottom) >> 1)};
}

void ChangeNode(WGlyphCluster& cluster, EnableType how)
{
    switch (how) {
    case EnableType::Select: cluster.SetNodeSelected(true); break;
    case EnableType::Deselect: cluster.SetNodeSelected(false); break;
    case EnableType::Toggle: cluster.ToggleNodeSelected(); break;
    case EnableType::Unchanged: break;
    }
}

/// A marker of the square's size in device pixels at the square's centre. A bullet shows a round one.
std::unique_ptr<Transient::Marker> CreateNodeMarker(__DVXDC* dc, const RECT& marker, const WGlyphCluster& cluster)
{
    const std::array<POINT, 2> logical{POINT{marker.left, marker.top}, POINT{marker.right, marker.bottom}};
    std::array<POINT, 2> device{};
    if (!DvxLPtoDP(dc, static_cast<int>(logical.size()), logical.data(), device.data()))
        return nullptr;
    // Only the size is in device pixels; the centre handed to the marker below keeps the units of
    // the square. Distances are used because the device axes may run the other way.
    const SIZE size{Distance(device[0].x, device[1].x), Distance(device[0].y, device[1].y)};
    const Transient::SurfaceStyle style = cluster.HasNodeSelectedCharacter()
                                              ? Transient::DefaultSurfaceStyle::kSelected
                                              : Transient::DefaultSurfaceStyle::kUnselected;
    if (cluster.GetFirstCharacter()->IsBullet())
        return std::make_unique<Transient::Ellipse>(size, CentreOf(marker), style);
    return std::make_unique<Transient::Rectangle>(size, CentreOf(marker), style);
}

/// What the nodes of one frame are built with.
struct NodeBuild
{
    __DVXDC* dc;
    RECT square;
    bool selectAll;
    bool createMarkers;
};

void RenderGlyphClusterNode(TextImp::CharacterNodes& nodes, const NodeBuild& build, const WLine& line,
                            WGlyphCluster& cluster, POINT node)
{
    // Selecting comes before the tests below, so it also reaches spaces and clusters that get no
    // marker, and a marker made further down is styled after the change.
    if (build.selectAll)
        cluster.GetFirstCharacter()->SetNodeSelected(true);
    if (!build.createMarkers || cluster.GetFirstCharacter()->GetGlbChar() == SPACE)
        return;
    // While a paragraph's characters are dragged, only those that go along keep their nodes.
    if (line._Paragraph().GetNodeMove().moving && !cluster.HasNodeSelectedCharacter())
        return;
    if (std::unique_ptr<Transient::Marker> marker = CreateNodeMarker(build.dc, CentredOn(build.square, node), cluster))
        nodes.AddMarker(std::move(marker));
}

bool ShowsNodes(const TextImp& text)
{
    // Artistic text shows its nodes in all modes but two, other text only in the mode made for
    // them.
    const EditMode mode = text.GetEditMode();
    return mode == EditMode::CharacterNodes ||
           (text.IsArtisticText() && mode != EditMode::TextTool && mode != EditMode::Uniform);
}

void SetIfGiven(int* out, bool value)
{
    if (out)
        *out = value ? 1 : 0;
}

void AddIfGiven(int32_t* out, int32_t amount)
{
    if (out)
        *out += amount;
}

} // namespace

RECT TextImp::FormatNodeMarker(__DVXDC* dc) const
{
    const TEXTINITDATA& init = m_info->initData;
    const int32_t side = GetEditMode() == EditMode::CharacterNodes ? init.nodeEditMarkerSize : init.markerSize;
    // Without a device context the square has no size, and only its centre hits.
    std::array<POINT, 2> logical{};
    if (dc) {
        // Two points are converted rather than one length, so that an offset of the logical origin
        // drops out in the difference.
        const std::array<POINT, 2> device{POINT{0, 0}, POINT{side, side}};
        if (!DvxDPtoLP(dc, static_cast<int>(device.size()), device.data(), logical.data()))
            logical = {};
    }
    const int32_t width = Distance(logical[0].x, logical[1].x);
    const int32_t height = Distance(logical[0].y, logical[1].y);
    // The top is the larger y here. An odd size puts the extra unit to the right and above: a
    // width of 3 gives -1 to 2, a height of 3 gives top 2 and bottom -1, and CentreOf answers 0
    // for both.
    RECT square{-width / 2, height - height / 2, width - width / 2, -height / 2};
    // The width is 0 without a device context, after a failed conversion, or when both points fall
    // on the same logical x. The square then reaches from -1 to 1, and its centre stays at 0.
    if (square.left == square.right) {
        --square.left;
        ++square.right;
    }
    if (square.top == square.bottom) {
        ++square.top;
        --square.bottom;
    }
    return square;
}

POINT TextImp::GetNodePoint(const WLine& line, const WGlyphCluster& cluster, POINT pen) const
{
    // The offsets and the turn below are applied in the frame's own space; the frame's
    // transformation has to come last.
    POINT node{ClampToInt32(int64_t{pen.x} + cluster.GetAbsoluteX()),
               ClampToInt32(int64_t{pen.y} + cluster.GetAbsoluteY())};
    const int32_t frame = line.GetFrameIndex();
    // A turned cluster of vertical text stands along the column: its node is at its far end.
    if (const int32_t angle = cluster.GetAngle(); angle != 0 && IsVerticalText() && !IsFrameFittedToACurve(frame)) {
        // The point one advance further along the line is turned about the cluster's start, so the
        // node keeps its distance from there.
        MATRIX turn;
        UTLRotateMatrixAround(turn, angle, node);
        node = turn.Transform(POINT{ClampToInt32(int64_t{node.x} + cluster.GetAdvance()), node.y});
    }
    return m_frames[frame].GetTransfo().Transform(node);
}

// Drops the markers of the last call and builds new ones from the current layout, so the selection
// methods run it after each change. Without a device context or a document it returns before that,
// and the old markers stay. The answer is 1 in every case.
int TextImp::RenderGlyphClusterNodes(__DVXDC* dc, int32_t frame, bool selectAll, bool createMarkers)
{
    const IBavinCmn_Doc* document = GetDocument();
    if (!dc || !document)
        return 1;
    CharacterNodes& nodes = GetCharacterNodes();
    const std::shared_ptr<Transient::IObjectMgr> active = GetTransientObjectMgr();
    nodes.RemoveAllMarkers(active);
    const std::vector<std::shared_ptr<Transient::IObjectMgr>> managers = GetAllTransientObjectManagers();
    if (managers.empty())
        return 1;
    // Every other view of the text stops showing the markers.
    if (managers.size() > 1) {
        // This works only while the object holds no markers: SyncRegistration would otherwise
        // register it with these managers instead of withdrawing it.
        for (const std::shared_ptr<Transient::IObjectMgr>& manager : managers) {
            if (manager != active)
                nodes.SyncRegistration(manager);
        }
    }

    if (ShowsNodes(*this)) {
        const int32_t index = frame < 0 ? GetStreamInfo().EditedFrame() : frame;
        const NodeBuild build{dc, FormatNodeMarker(dc), selectAll, createMarkers};
        ForEachNode(*this, index, [&](const WLine& line, WGlyphCluster& cluster, POINT node) {
            RenderGlyphClusterNode(nodes, build, line, cluster, node);
        });
    }
    nodes.SyncRegistration(active);
    return 1;
}

// Finds the character closest to the rectangle's centre, rebuilds the square of its node and
// accepts the hit only if the centre lies in it. On a miss it answers 0 before anything is
// written, so callers must look at the result before they read the flags.
int TextImp::SelectChar(__DVXDC* dc, RECT rect, EnableType how, int* isBullet, int* isSelected, int* isDropCap)
{
    const POINT centre = CentreOf(rect);
    int32_t paragraph = QmkTxt::kNoIndex;
    int32_t character = QmkTxt::kNoIndex;
    if (!GetClosestParaAndChar(GetStreamInfo().EditedFrame(), centre, paragraph, character, false, nullptr) ||
        paragraph < 0 || paragraph >= NumParagraphs() || !_Paragraph(paragraph).HasCharacter(character))
        return 0;

    // A character may lack a cluster, the cluster a list and the list a line; each is tested
    // before the next is reached.
    const std::shared_ptr<WGlyphCluster>& cluster = _Paragraph(paragraph).GetCharacter(character).GetGlyphCluster();
    const std::shared_ptr<WGlyphClusterList> clusters = cluster ? cluster->GetList() : nullptr;
    const WLine* line = clusters ? clusters->GetOwner() : nullptr;
    if (!line || !HasNode(*clusters, *cluster))
        return 0;
    const POINT start{m_formatter->GetClusterPosition(cluster.get(), line->GetPosition().x, false).x,
                      line->GetPosition().y};
    // Without a device context of its own, the hit test measures the marker on that of the event being handled.
    const RECT node = CentredOn(FormatNodeMarker(dc ? dc : GetTextEditingEventDvxDC()),
                                GetNodePoint(*line, *cluster, start));
    if (!BvnMath::IsPointInRect(centre, node))
        return 0;

    ChangeNode(*cluster, how);
    SetIfGiven(isBullet, cluster->HasCharacterOfKind(CharKind::Bullet));
    // Read after the change, so the caller learns the new state, not the one before the click.
    SetIfGiven(isSelected, cluster->HasNodeSelectedCharacter());
    SetIfGiven(isDropCap, cluster->HasCharacterOfKind(CharKind::DropCap));
    SetTextAttributesStale(true);
    // HitChar passes no device context, so a plain test leaves the markers as they are.
    if (dc)
        RenderGlyphClusterNodes(dc, QmkTxt::kNoIndex, false, true);
    return 1;
}

int TextImp::HitChar(RECT rect, int* isBullet, int* isSelected, int* isDropCap)
{
    return SelectChar(nullptr, rect, EnableType::Unchanged, isBullet, isSelected, isDropCap);
}

// A cluster is taken when the point of its node lies inside; how much of the glyph is covered does
// not matter. A polygon, if there is one, replaces the rectangle. Without a device context the
// selection still changes, but the markers are not rebuilt.
int TextImp::MarqueeSelect(__DVXDC* dc, const RECT& rect, std::span<const POINT> polygon, EnableType how)
{
    RECT area = rect;
    BvnMath::NormalizeRect(area);
    std::optional<QmkCrv::SimplePolypoly> shape;
    if (!polygon.empty()) {
        QmkCrv::Polycurve outline;
        outline.MoveTo(polygon.front());
        for (const POINT point : polygon.subspan(1))
            outline.LineTo(point);
        outline.Close();
        shape.emplace(outline);
    }
    ForEachNode(*this, GetStreamInfo().EditedFrame(), [&](const WLine&, WGlyphCluster& cluster, POINT node) {
        if (shape ? shape->Contains(node) : BvnMath::IsPointInRect(node, area))
            ChangeNode(cluster, how);
    });
    SetTextAttributesStale(true);
    RenderGlyphClusterNodes(dc, QmkTxt::kNoIndex, false, true);
    return 1;
}

int TextImp::MarqueeSelectRect(__DVXDC* dc, RECT rect, EnableType how)
{
    return MarqueeSelect(dc, rect, {}, how);
}

int TextImp::MarqueeSelectRgn(__DVXDC* dc, const POINT* points, int32_t count, EnableType how)
{
    // An empty polygon would make MarqueeSelect fall back on the empty rectangle passed below, so
    // it is refused here.
    if (!points || count <= 0)
        return 0;
    return MarqueeSelect(dc, {}, std::span(points, static_cast<size_t>(count)), how);
}

int TextImp::DeselectChars(__DVXDC* dc, bool characters, bool bullets, bool dropCaps)
{
    const std::optional<QmkTxt::FrameContent> content =
        m_lines->GetCharRangeOfFrame(GetStreamInfo().EditedFrame(), LineScope::Valid);
    if (!content)
        return 0;
    // Works by whole paragraphs: one that begins in an earlier frame or runs on into a later one
    // is cleared there too.
    for (int32_t p = content->characters.start.paragraph; p <= content->characters.end.paragraph; ++p) {
        PARAGRAPH& paragraph = _Paragraph(p);
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
            CHARACTER& character = paragraph.GetCharacter(i);
            // The bullet is asked for first, then the drop cap, so each character obeys just one
            // of the three flags.
            const bool clears = character.IsBullet() ? bullets : character.IsDropCap() ? dropCaps : characters;
            if (clears)
                character.SetNodeSelected(false);
        }
    }
    SetTextAttributesStale(true);
    RenderGlyphClusterNodes(dc, QmkTxt::kNoIndex, false, true);
    return 1;
}

int TextImp::CountChars(bool selectedOnly, int32_t* printable, int32_t* others, int32_t* bullets,
                        int32_t* dropCaps)
{
    // Zeroed before the early return, so that a frame without lines does not leave old counts
    // behind. Each pointer may be null.
    for (int32_t* count : {printable, others, bullets, dropCaps}) {
        if (count)
            *count = 0;
    }
    const std::optional<QmkTxt::LineRange> lines =
        m_lines->GetFirstAndLastLinesInFrame(GetStreamInfo().EditedFrame(), LineScope::Valid);
    if (!lines)
        return 0;
    for (int32_t index = lines->first; index <= lines->last; ++index) {
        const WLine& line = _Line(index);
        const PARAGRAPH& paragraph = line._Paragraph();
        for (int32_t i = line.GetFirstCharIndex(); i <= line.GetLastCharIndex(); ++i) {
            if (!paragraph.HasCharacter(i))
                continue;
            const CHARACTER& character = paragraph.GetCharacter(i);
            const int32_t amount = selectedOnly ? (character.IsNodeSelected() ? 1 : 0) : 1;
            // A bullet without a counter is not counted at all, but a drop cap without one falls
            // through to the ordinary characters. A drop cap letter, a plain letter and a space
            // give 1 drop cap, 1 printable and 1 other with the counter, and 2 printable and 1
            // other without it.
            if (character.IsBullet())
                AddIfGiven(bullets, amount);
            else if (character.IsDropCap() && dropCaps)
                *dropCaps += amount;
            else
                AddIfGiven(SPACE < character.GetGlbChar() ? printable : others, amount);
        }
    }
    return 1;
}

namespace {

/// The one character that the selection holds, if it holds exactly one within a paragraph.
std::optional<QmkTxt::CharIndex> SingleSelectedChar(const TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    const QmkTxt::CharIndex start = selection.GetSelectionStart();
    const QmkTxt::CharIndex end = selection.GetSelectionEnd();
    // The paragraph's index is checked before the paragraph is fetched. A bare caret fails, as its
    // end equals its start; a selection from 4 to 5 passes and yields 4.
    if (start.paragraph != end.paragraph || end.character != start.character + 1 || start.paragraph < 0 ||
        start.paragraph >= text.NumParagraphs() || !text._Paragraph(start.paragraph).HasCharacter(start.character))
        return std::nullopt;
    return start;
}

const EmbeddedGraphic* SingleSelectedGraphic(const TextImp& text)
{
    const std::optional<QmkTxt::CharIndex> index = SingleSelectedChar(text);
    const CHARACTER* character = index ? &text._Character(*index) : nullptr;
    return character && character->IsEmbeddedGraphic() ? character->GetGraphic() : nullptr;
}

} // namespace

int TextImp::IsSingleCharSelGraphic() const
{
    const std::optional<QmkTxt::CharIndex> index = SingleSelectedChar(*this);
    return index && _Character(*index).IsEmbeddedGraphic() ? 1 : 0;
}

EmbeddedGraphic TextImp::GetSingleCharSelEG_Data() const
{
    const EmbeddedGraphic* graphic = SingleSelectedGraphic(*this);
    // A default graphic stands for none, so the result alone does not tell whether one was
    // selected.
    return graphic ? *graphic : EmbeddedGraphic();
}

int TextImp::IsSingleCharSelBullet() const
{
    const std::optional<QmkTxt::CharIndex> index = SingleSelectedChar(*this);
    // The bullet is looked for at index 0, so another single character selected in a bulleted
    // paragraph answers 0.
    return index && index->character == 0 && _Paragraph(index->paragraph).HasBullet() ? 1 : 0;
}
