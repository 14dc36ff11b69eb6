/*
 * Turns records into stored bytes and back by listing their members to io, a Writer or a Reader,
 * whose Put or Get returns to Fields for members that are records themselves. The bytes hold no
 * field names, so the order of the arguments is the layout: moving, adding or dropping one changes
 * how existing blocks read. Constness tells the directions apart, as the writer passes const
 * records and the reader mutable ones. Writer and Reader find these functions by
 * argument-dependent lookup, so a new overload belongs in this namespace or in the record's own.
 */
#pragma once

#include "BlockFormat.h"

#include <BvnUtils/Stream.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/TextStreamRecords.h>

#include <optional>
#include <type_traits>
#include <utility>

// The fields of every record that a block keeps, in the order they are stored. Each function serves the writer and
// the reader alike.

namespace StandIn::Block {

/// Whether the record is being read, so that what is read can be put together.
template <class Record>
constexpr bool kReading = !std::is_const_v<std::remove_reference_t<Record>>;

// ---- Values that need more than their fields

void Put(Writer& out, const BvnUtils::Stream& stream);
void Get(Reader& in, BvnUtils::Stream& stream);

// Writer and Reader hand class types to Fields, so this overload and the next lead a stream on to
// the free Put and Get above.
inline void Fields(Writer& out, const BvnUtils::Stream& stream)
{
    Put(out, stream);
}
inline void Fields(Reader& in, BvnUtils::Stream& stream)
{
    Get(in, stream);
}

// An empty optional takes one byte, the false flag; a full one takes the flag and then its value.
template <class T>
void Fields(Writer& out, const std::optional<T>& value)
{
    out(value.has_value());
    if (value)
        out(*value);
}
template <class T>
void Fields(Reader& in, std::optional<T>& value)
{
    value.reset();
    // A reader that has failed, or that meets a flag byte above 1, yields false here, so the
    // optional stays empty. The value is made before it is read because the reader fills an
    // existing object in place.
    if (in.Number<bool>())
        in(value.emplace());
}

template <class A, class B>
void Fields(auto& io, std::pair<A, B>& pair)
{
    io(pair.first, pair.second);
}
// A const pair cannot bind to the reference in the overload above, so writing needs this one. Both
// must keep the same order of members.
template <class A, class B>
void Fields(Writer& out, const std::pair<A, B>& pair)
{
    out(pair.first, pair.second);
}

CLR_COLORSPEC ColorOf(BvnClr::ColorModel model, const CLR_COLORSPEC::Components& parts);

// A color is reached through its accessors, so its parts pass through locals. Writing stores them
// and leaves the color alone; reading overwrites them and then builds a new color with ColorOf.
void Fields(auto& io, Is<CLR_COLORSPEC> auto& color)
{
    BvnClr::ColorModel model = color.GetModel();
    CLR_COLORSPEC::Components parts = color.GetComponents();
    io(model, parts);
    if constexpr (kReading<decltype(color)>)
        color = ColorOf(model, parts);
}

/// A curve as a point count and two arrays that the record points to.
void Polygon(Writer& out, uint32_t count, const POINT* points, const QmkCrv::NodeType* types);
void Polygon(Reader& in, uint32_t& count, const POINT*& points, const QmkCrv::NodeType*& types);

// The curve is copied into two vectors, each stored with its own count. On reading, the copies of
// the old contents are replaced before the curve is set.
void Fields(auto& io, Is<QmkCrv::Polycurve> auto& curve)
{
    std::vector<POINT> points(curve.GetPoints().begin(), curve.GetPoints().end());
    std::vector<QmkCrv::NodeType> types(curve.GetNodeTypes().begin(), curve.GetNodeTypes().end());
    io(points, types);
    if constexpr (kReading<decltype(curve)>) {
        // The two counts are stored apart and can disagree. With 4 points and 3 node types the
        // reader fails and the curve keeps what it had, so SetPoints is given arrays of equal
        // length only.
        if (points.size() != types.size())
            io.Fail();
        else
            curve.SetPoints(points, types);
    }
}

// ---- Plain records

void Fields(auto& io, Is<POINT> auto& p)
{
    io(p.x, p.y);
}
void Fields(auto& io, Is<RECT> auto& r)
{
    io(r.left, r.top, r.right, r.bottom);
}
void Fields(auto& io, Is<BvnMath::Vector> auto& v)
{
    io(v.x, v.y);
}
void Fields(auto& io, Is<MATRIX> auto& m)
{
    io(m.xx, m.xy, m.tx, m.yx, m.yy, m.ty);
}
void Fields(auto& io, Is<PlmTile> auto& t)
{
    io(t.flags, t.width, t.height, t.offsetX, t.offsetY);
}
void Fields(auto& io, Is<PlmHatch> auto& h)
{
    io(h.flags, h.angle, h.spacing);
}
void Fields(auto& io, Is<PlmFountain> auto& f)
{
    io(f.angle, f.absolute, f.start, f.end);
}
// All members are stored whatever type holds, so the sequence of fields is the same for every kind
// of fill and reading needs no branch.
void Fields(auto& io, Is<PLM_FILL> auto& f)
{
    io(f.type, f.color, f.endColor, f.overprint, f.tile, f.hatch, f.fountain, f.boundingRect);
}
void Fields(auto& io, Is<PLM_OUTLINE> auto& o)
{
    io(o.type, o.width, o.color, o.alignment, o.behindFill, o.scalesWithObject, o.overprint, o.transform);
}
void Fields(auto& io, Is<PLM_LENS> auto& l)
{
    io(l.transparency);
}
void Fields(auto& io, Is<PLM_CONTAINER> auto& c)
{
    io(c.shape);
}
void Fields(auto& io, Is<UDILINKRECORD> auto& l)
{
    io(l.link, l.reserved1, l.reserved2, l.reserved3, l.reserved4, l.extra, l.reserved6);
}
void Fields(auto& io, Is<DISPATTRIB> auto& a)
{
    io(a.simpleFill, a.simpleOutline, a.simpleLens, a.container, a.fillTransform, a.link);
}
void Fields(auto& io, Is<UDITEXTINFO> auto& t)
{
    io(t.reserved, t.rasterOverride, t.overflow);
}
void Fields(auto& io, Is<opentype_feature_record> auto& f)
{
    io(f.tag, f.value);
}
void Fields(auto& io, Is<VariableAxisValue> auto& a)
{
    io(a.tag, a.flags, a.value, a.defaultValue, a.minValue, a.maxValue, a.name, a.linkedAxes);
}
void Fields(auto& io, Is<UDIFontStyleMessage> auto& m)
{
    // FontNumber is a temporary that refers to typeNum, so the reader's result lands in the record
    // itself. In the bytes the face name and character set lie between the number and the style.
    io(m.attributes, FontNumber{m.typeNum}, m.style, m.size, m.angle, m.characterTransform, m.features, m.version,
       m.axes);
}
void Fields(auto& io, Is<UDIIMG> auto& image)
{
    io(image.width, image.height, image.pixels, image.clip);
    if constexpr (kReading<decltype(image)>) {
        // The size and the pixels are stored apart, so they are compared once all are read: a 3 by
        // 2 image must bring exactly 6 pixels. Negative sides are refused first, since the cast to
        // size_t would turn them into huge numbers. A side of zero passes when there are no
        // pixels.
        if (image.width < 0 || image.height < 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            io.Fail();
    }
}

// ---- The text engine's records of a text stream

void Fields(auto& io, Is<TXT_Column> auto& c)
{
    io(c.width, c.gutter);
}
void Fields(auto& io, Is<TXT_Columns> auto& c)
{
    io(c.count, c.equalWidth, c.rightToLeft, c.column);
}
void Fields(auto& io, Is<PLMTXTFrameRecord> auto& f)
{
    io(f.columns, f.transform);
    // The outline cannot go through io, because a plain pointer is stored as one item at most and
    // says nothing of a length. Polygon takes the count and both arrays together, and its place
    // between the two io calls is part of the layout.
    Polygon(io, f.pointCount, f.points, f.nodeTypes);
    io(f.height, f.skew, f.margin, f.fill, f.outline, f.verticalJustify, f.autoHeight, f.identity, f.nextIdentity,
       f.previousIdentity);
}
// The number is looked up again by face name on reading, so typeNum may differ from the one that
// was written. If the reader has failed by then, it becomes 0.
void Fields(auto& io, Is<TXT_FontInfo::Font> auto& f)
{
    io(FontNumber{f.typeNum}, f.typeSize, f.typeStyle);
}
void Fields(auto& io, Is<TXT_FontInfo> auto& f)
{
    io(f.valid, f.latin, f.farEast, f.rtl);
}
void Fields(auto& io, Is<TXT_Spacing> auto& s)
{
    io(s.interCharSpacing, s.interLangSpacing, s.interWordSpacing, s.interLineSpacing, s.beforeParaSpacing,
       s.afterParaSpacing, s.maxInterCharSpacing, s.minInterWordSpacing, s.maxInterWordSpacing, s.spacingMethod);
}
void Fields(auto& io, Is<TXT_Underline> auto& u)
{
    io(u.absolute, u.distance, u.thickness);
}
void Fields(auto& io, Is<TXT_Underlines> auto& u)
{
    io(u.line);
}
void Fields(auto& io, Is<TXT_Tab> auto& t)
{
    io(t.leader, t.alignment, t.position);
}
void Fields(auto& io, Is<TXT_Tabs> auto& t)
{
    io(t.count, t.leaderSpacing, t.leaderChar, t.tab);
}
void Fields(auto& io, Is<TXT_Indents> auto& i)
{
    io(i.leftMargin, i.rightMargin, i.firstLineIndent, i.restOfLinesIndent);
}
void Fields(auto& io, Is<TXT_Hyphenate> auto& h)
{
    io(h.autoHyphenate, h.breakCapitalizedWords, h.breakAllCapWords, h.minWordLength, h.minCharsBefore, h.minCharsAfter,
       h.hotZone);
}
void Fields(auto& io, Is<TXT_DropCap> auto& d)
{
    io(d.dropCapOn, d.hangingIndent, d.linesToDrop, d.spacingFromText);
}
void Fields(auto& io, Is<PLM_TXT_LevelInfo> auto& l)
{
    io(l.font, l.bulletChar, l.vShift, l.hShift, l.angle, l.fill, l.outline, l.firstCharIndent,
       l.firstCharIndentIncludesBullet, l.bulletInheritsFont, l.numberInheritsFont, l.listType, l.format);
}
void Fields(auto& io, Is<PLM_TXT_FeatureSetting> auto& f)
{
    io(f.tag, f.value);
}
void Fields(auto& io, Is<PLM_TXT_Attributes> auto& a)
{
    io(a.fill, a.outline, a.backgroundFill, a.font, a.vShift, a.hShift, a.angle, a.justify, a.spacing, a.underlines,
       a.tabs, a.levelOn, a.level, a.levels, a.indents, a.hyphenate, a.dropCap, a.rightToLeft, a.language,
       a.verticalText, a.features, a.axes);
}
// Every member is stored whatever use holds, so a reader must consume them all to reach the next
// record.
void Fields(auto& io, Is<PLM_TXT_CharInfo> auto& c)
{
    io(c.use, FontNumber{c.typeNum}, c.typeStyle, c.typeSize, c.angle, c.fill, c.outline, c.backFill, c.hShift,
       c.vShift, c.anchor, c.hotLink, c.graphic, c.fieldType, c.fieldName, c.fieldValue, c.fieldWritten, c.language,
       c.features, c.axes);
}
void Fields(auto& io, Is<PLM_TXT_FITTEXTSHIFT> auto& s)
{
    io(s.hShift, s.vShift, s.angle);
}

} // namespace StandIn::Block
