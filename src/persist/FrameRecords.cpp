// The frame block of a text record: every frame with its identity, place, path settings, paints and, for paragraph
// text, its shape, columns, size and frame style. What a frame stores grows with the stream version.

#include <algorithm>
#include <memory>
#include <optional>

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <BvnUtils/Json.h>
#include <QmkCrv/PathMeasure.h>
#include <QmkTxt/FittedText.h>
#include <Styles/StyleSheet.h>

#include "core/TextImp.h"
#include "format/fitpath/FitToPathImp.h"
#include "persist/FitTextRecord.h"
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"

namespace {

// The stream versions at which a frame's record changed.
constexpr int kFrameHeaderVersion = 1; ///< Paragraph text stores its shape, columns and geometry.
constexpr int kRightToLeftColumnsVersion = 4;
constexpr int kFittedPerFrameVersion = 3; ///< Each frame says whether it is fitted to a path.
constexpr int kNoClampingFitVersion = 6;  ///< The 32-byte path settings are taken as they stand.
constexpr int kFlaggedFitVersion = 8;     ///< The 40-byte path settings with the mirror flags.
constexpr int kFirstLinePoseVersion = 9;
constexpr int kFramePaintVersion = 10; ///< Fill, outline and margin.
constexpr int kFrameStyleVersion = 12; ///< The frame style as JSON, in place of the separate numbers.

constexpr int kMatrixBytes = 48;
constexpr int kFlaggedFitBytes = 40;

/// What a frame of a version-0 record is, whatever its stored column says: two inches square.
constexpr int32_t kVersion0FrameSize = 508000;

constexpr uint32_t kFalse = 0;
constexpr uint32_t kTrue = 1;

uint32_t Flag(bool on)
{
    return on ? kTrue : kFalse;
}

void WriteMatrix(ByteWriter& out, const MATRIX& matrix)
{
    for (const double value : {matrix.xx, matrix.xy, matrix.tx, matrix.yx, matrix.yy, matrix.ty})
        out.F64(value);
}

MATRIX ReadMatrix(ByteReader& in)
{
    MATRIX matrix;
    for (double* value : {&matrix.xx, &matrix.xy, &matrix.tx, &matrix.yx, &matrix.yy, &matrix.ty})
        *value = in.F64();
    return matrix;
}

FITTEXTDATA32 NumbersOf(const FITTEXTDATA& data)
{
    return {.sideSelector = data.otherSide,
            .orientationMode = static_cast<int32_t>(data.orientation),
            .carried = {data.noOverlapAdjust, data.startRatio},
            .distanceFromStart = data.distance,
            .verticalPlacement = static_cast<int32_t>(data.verticalPlacement),
            .explicitDistance = data.explicitDistance,
            .alignment = data.alignment};
}

/// The values that a reader cannot take as they stand are brought into the range of the current ones.
struct FitLimits
{
    uint32_t firstBadOrientation;
    bool clamp;
};

constexpr uint32_t kLastPlacement = static_cast<uint32_t>(FitPlacement::Baseline);
constexpr uint32_t kFirstBadAlignment = 5;
constexpr int32_t kFallbackAlignment = 1;
/// The 32-byte record written for older readers keeps only the alignments up to this one.
constexpr int32_t kLastWrittenLegacyAlignment = 3;

/// Readers of the 40-byte form know every orientation; those of the 32-byte form all but the upright one in the
/// path's space.
constexpr uint32_t kFirstBadOrientation = static_cast<uint32_t>(FitOrientation::UprightInPathSpace) + 1;
constexpr uint32_t kFirstBadLegacyOrientation = static_cast<uint32_t>(FitOrientation::UprightInPathSpace);

FITTEXTDATA DataOf(FITTEXTDATA32 numbers, FitLimits limits)
{
    if (limits.clamp) {
        if (static_cast<uint32_t>(numbers.orientationMode) >= limits.firstBadOrientation)
            numbers.orientationMode = static_cast<int32_t>(FitOrientation::Rotated);
        if (static_cast<uint32_t>(numbers.verticalPlacement) > kLastPlacement) {
            numbers.verticalPlacement = static_cast<int32_t>(FitPlacement::Baseline);
            numbers.explicitDistance = 0;
        }
        if (static_cast<uint32_t>(numbers.alignment) >= kFirstBadAlignment)
            numbers.alignment = kFallbackAlignment;
    }
    return {.otherSide = numbers.sideSelector,
            .orientation = static_cast<FitOrientation>(numbers.orientationMode),
            .noOverlapAdjust = numbers.carried[0],
            .startRatio = numbers.carried[1],
            .distance = numbers.distanceFromStart,
            .verticalPlacement = static_cast<FitPlacement>(numbers.verticalPlacement),
            .explicitDistance = numbers.explicitDistance,
            .alignment = numbers.alignment};
}

/// A frame's path settings from a record, without the path itself, which the host gives again.
std::shared_ptr<FITTED_TEXT_PARAMETERS> ParametersOf(const FITTEXTDATA& data, bool legacy)
{
    auto parameters = std::make_shared<FITTED_TEXT_PARAMETERS>();
    parameters->data = data;
    parameters->legacy = legacy;
    return parameters;
}

/// A shaped frame that is saved as a rectangle keeps the height of its shape, as the frame's own space measures it.
int32_t ShapeHeight(const FRAMEDATA& frame)
{
    const RECT box = frame.GetPolygon().GetCurve().GetLooseBBox();
    return BvnMath::ClampToInt32(int64_t{box.bottom} - box.top);
}

/// Identity, transform and the settings of a path, which every frame stores.
bool WritePlace(TextStreamWriter& out, const WFrame& frame, int version)
{
    const FITTED_TEXT_PARAMETERS* fitted = frame.GetFittedTextParamters();
    ByteWriter fixed;
    WriteMatrix(fixed, frame.GetTransfo());
    if (version >= kFittedPerFrameVersion)
        fixed.U32(Flag(frame.IsFittedToPath()));
    if (fitted && version >= kFlaggedFitVersion) {
        WriteFitNumbers(fixed, NumbersOf(fitted->data));
        fixed.U32(Flag(fitted->data.mirrorVertically));
        fixed.U32(Flag(fitted->data.mirrorHorizontally));
    } else if (fitted && version >= kFittedPerFrameVersion) {
        FITTEXTDATA32 legacy;
        TextImp::From(frame.GetText()).ImpFitToPath().ConvertFromFitTextData(frame.Index(), *fitted, legacy);
        WriteFitNumbers(fixed, legacy);
    }
    return out.Value(static_cast<uint64_t>(frame.GetID())) && out.Raw(fixed);
}

bool WritePaints(TextStreamWriter& out, const WFrame& frame, int version)
{
    if (version < kFramePaintVersion)
        return true;
    WFillHandle* fill = frame.GetFrameFill();
    WOutlineHandle* outline = frame.GetFrameOutline();
    return out.U32(Flag(fill)) && (!fill || out.Object(TEXTIO_BlockType::ExtendedFill, fill)) &&
           out.U32(Flag(outline)) && (!outline || out.Object(TEXTIO_BlockType::Outline, outline)) &&
           (version >= kFrameStyleVersion || out.I32(frame.GetFrameMargin()));
}

/// The shape, the columns of records before frame styles, and the size.
bool WriteLayout(TextStreamWriter& out, const WFrame& frame, int version, bool shapeFlag)
{
    const bool shaped = shapeFlag && !frame.IsRectangular();
    ByteWriter layout;
    if (version >= kFrameHeaderVersion)
        layout.U32(Flag(shaped));

    if (version < kFrameStyleVersion) {
        const TXT_Columns columns = frame.RecalculateColumns();
        const int count = version >= kFrameHeaderVersion ? std::max(frame.GetNumberOfColumns(), 1) : 1;
        if (version >= kFrameHeaderVersion)
            layout.U32(static_cast<uint32_t>(count));
        if (version >= kRightToLeftColumnsVersion)
            layout.U16(frame.GetRTLColumns() ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            layout.I32(columns.column[i].width);
            layout.I32(columns.column[i].gutter);
        }
    }
    if (version >= kFrameHeaderVersion && !shaped) {
        const bool rectangular = frame.IsRectangular();
        layout.I32(rectangular ? frame.GetRectangleHeight() : ShapeHeight(frame));
        layout.I32(rectangular ? frame.GetRectangleSkew() : 0);
        if (version >= kFrameStyleVersion)
            layout.I32(frame.GetFrameWidth());
    }
    return out.Raw(layout);
}

/// The frame style as JSON, or the separate numbers of older records.
bool WriteSettings(TextStreamWriter& out, const WFrame& frame, int version, const Styles::StyleSheet& sheet)
{
    if (version >= kFrameStyleVersion)
        return WriteStringBlock(out, version, frame.GetStyleset().Serialize(sheet));
    if (version < kFrameHeaderVersion)
        return true;

    ByteWriter settings;
    settings.U32(static_cast<uint32_t>(frame.GetVJustify()));
    settings.U32(0);
    if (version < kFittedPerFrameVersion)
        settings.U32(0);
    if (version >= kFirstLinePoseVersion)
        settings.U16(frame.GetLegacyFirstLinePose() == FRAMEDATA::LegacyFirstLinePose::Legacy ? 1 : 0);
    return out.Raw(settings);
}

bool WriteFrame(TextStreamWriter& out, const TextImp& text, const WFrame& frame, int version, bool shapeFlag,
                const Styles::StyleSheet& sheet)
{
    if (!WritePlace(out, frame, version) || !WritePaints(out, frame, version))
        return false;
    // Artistic text takes its size from its characters.
    return text.IsArtisticText() ||
           (WriteLayout(out, frame, version, shapeFlag) && WriteSettings(out, frame, version, sheet));
}

/// Reads a fixed-size part of a record; nothing once a block was refused.
std::optional<ByteReader> Fixed(TextStreamReader& in, std::vector<uint8_t>& bytes, size_t size)
{
    std::optional<std::vector<uint8_t>> read = in.Raw(size);
    if (!read)
        return std::nullopt;
    bytes = std::move(*read);
    return ByteReader(bytes);
}

template <typename Handle>
bool ReadPaint(TextStreamReader& in, TEXTIO_BlockType type, std::shared_ptr<Handle>& paint)
{
    const std::optional<uint32_t> present = in.U32();
    if (!present)
        return false;
    if (*present == 0)
        return true;
    const std::optional<Handle*> read = in.Object<Handle>(type);
    if (!read)
        return false;
    paint.reset(*read);
    return true;
}

/// Takes a frame style or a whole styleset from its JSON text.
bool ApplyFrameStyle(FRAMEDATA& frame, const BvnPlatform::BvnStringT& text, const Styles::StyleSheet& sheet)
{
    const std::optional<Json::Object> json = Json::Parse(text);
    if (!json)
        return false;
    auto& writable = const_cast<Styles::StyleSheet&>(sheet);
    if (IsStylesetJson(text)) {
        frame.DeserializeStyleset(writable, *json);
    } else {
        frame.GetFrameStyle().Clear();
        frame.GetFrameStyle().DeserializeJson(sheet, *json);
        frame.BuildFrameFillAndOutlinesFromStyle(dynamic_cast<BvnFOM::FOMStyleSheet*>(&writable));
    }
    return true;
}

/// The columns of a record before frame styles: as many pairs as the count says, of which the frame keeps the first
/// ones that fit.
bool ReadColumns(TextStreamReader& in, FRAMEDATA& frame, uint32_t stored)
{
    TXT_Columns columns;
    columns.count = static_cast<int32_t>(std::min<uint32_t>(stored, TXT_Columns::kMaxColumns));
    columns.rightToLeft = frame.GetRTLColumns();
    bool equal = true;
    for (uint32_t i = 0; i < stored; ++i) {
        const std::optional<int32_t> width = in.I32();
        const std::optional<int32_t> gutter = in.I32();
        if (!width || !gutter)
            return false;
        if (i >= TXT_Columns::kMaxColumns)
            continue;
        columns.column[i] = {*width, *gutter};
        equal = equal && *width == columns.column[0].width;
    }
    columns.equalWidth = equal;
    frame.SetColumns(columns);
    frame.SetColumnsEqualWidth(equal);
    frame.RecalculateRectangleWidth();
    return true;
}

struct FrameReading
{
    int version = 0;
    bool paragraphText = true;
    const Styles::StyleSheet& sheet;
    /// The text-wide path settings of records before each frame had its own, for the first frame to take.
    bool& textFitted;
    std::unique_ptr<FITTED_TEXT_PARAMETERS>& textParameters;
};

bool ReadFittedData(TextStreamReader& in, FRAMEDATA& frame, const FrameReading& reading)
{
    const int version = reading.version;
    if (version < kFittedPerFrameVersion) {
        // The first frame takes what the text record held; later ones have none.
        if (reading.textFitted && reading.textParameters) {
            reading.textParameters->legacy = true;
            frame.SetFittedTextParamters(std::shared_ptr<FITTED_TEXT_PARAMETERS>(std::move(reading.textParameters)));
        }
        reading.textFitted = false;
        return true;
    }

    const std::optional<uint32_t> fitted = in.U32();
    if (!fitted)
        return false;
    if (*fitted == kFalse)
        return true;

    std::vector<uint8_t> bytes;
    if (version >= kFlaggedFitVersion) {
        std::optional<ByteReader> record = Fixed(in, bytes, kFlaggedFitBytes);
        if (!record)
            return false;
        FITTEXTDATA data =
            DataOf(ReadFitNumbers(*record), {.firstBadOrientation = kFirstBadOrientation, .clamp = true});
        data.mirrorVertically = record->U32() != 0;
        data.mirrorHorizontally = record->U32() != 0;
        frame.SetFittedTextParamters(ParametersOf(data, false));
        return true;
    }
    std::optional<ByteReader> record = Fixed(in, bytes, FITTEXTDATA32::kBytes);
    if (!record)
        return false;
    const FitLimits limits{.firstBadOrientation = kFirstBadLegacyOrientation, .clamp = version < kNoClampingFitVersion};
    frame.SetFittedTextParamters(ParametersOf(DataOf(ReadFitNumbers(*record), limits), true));
    return true;
}

bool ReadShapeAndColumns(TextStreamReader& in, FRAMEDATA& frame, int version)
{
    if (version >= kFrameHeaderVersion) {
        const std::optional<uint32_t> shaped = in.U32();
        if (!shaped)
            return false;
        frame.SetIsRectangular(*shaped == 0);
    }
    if (version >= kFrameStyleVersion)
        return true;

    std::optional<uint32_t> count = 1;
    if (version >= kFrameHeaderVersion && !(count = in.U32()))
        return false;
    if (version >= kRightToLeftColumnsVersion) {
        const std::optional<uint16_t> rightToLeft = in.U16();
        if (!rightToLeft)
            return false;
        frame.SetRTLColumns(*rightToLeft != 0);
    }
    return ReadColumns(in, frame, *count);
}

bool ReadSize(TextStreamReader& in, FRAMEDATA& frame, int version)
{
    if (!frame.IsRectangular())
        return true;
    const std::optional<int32_t> height = in.I32();
    const std::optional<int32_t> skew = in.I32();
    if (!height || !skew)
        return false;
    frame.SetRectangleHeight(*height);
    frame.SetRectangleSkew(*skew);
    if (version < kFrameStyleVersion)
        return true;
    const std::optional<int32_t> width = in.I32();
    if (!width)
        return false;
    frame.SetRectangleWidth(*width);
    return true;
}

bool ReadSettings(TextStreamReader& in, FRAMEDATA& frame, const FrameReading& reading)
{
    const int version = reading.version;
    if (version >= kFrameStyleVersion) {
        BvnPlatform::BvnStringT style;
        return ReadStringBlock(in, version, style) && ApplyFrameStyle(frame, style, reading.sheet);
    }

    const std::optional<uint32_t> justify = in.U32();
    if (!justify || !in.U32() || (version < kFittedPerFrameVersion && !in.U32()))
        return false;
    frame.SetVJustify(static_cast<TXT_VJustify>(*justify));
    // Older records know only the legacy placement of the first line.
    bool legacy = true;
    if (version >= kFirstLinePoseVersion) {
        const std::optional<uint16_t> pose = in.U16();
        if (!pose)
            return false;
        legacy = *pose != 0;
    }
    if (legacy)
        frame.SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::Legacy);
    return true;
}

/// What a frame is before its record says otherwise: a rectangle of one column, without identity.
FRAMEDATA DefaultFrame()
{
    FRAMEDATA frame(true);
    frame.SetColumns({.count = 1, .equalWidth = true});
    frame.SetRTLColumns(false);
    frame.SetID(QmkTxt::FrameID::Null);
    frame.RecalculateRectangleWidth();
    return frame;
}

bool ReadPlace(TextStreamReader& in, FRAMEDATA& frame)
{
    const std::optional<uint64_t> id = in.Value();
    std::vector<uint8_t> bytes;
    std::optional<ByteReader> matrix = id ? Fixed(in, bytes, kMatrixBytes) : std::nullopt;
    if (!matrix)
        return false;
    frame.SetID(QmkTxt::FrameID{*id});
    frame.SetTransformationMatrix(ReadMatrix(*matrix));
    return true;
}

/// From frame styles on, paragraph text has its paints from the style that follows, and the stored ones go unused.
bool ReadPaints(TextStreamReader& in, FRAMEDATA& frame, const FrameReading& reading,
                std::vector<LoadedFramePaint>& loaded)
{
    const int version = reading.version;
    if (version < kFramePaintVersion)
        return true;
    LoadedFramePaint paint;
    if (!ReadPaint(in, TEXTIO_BlockType::ExtendedFill, paint.fill) ||
        !ReadPaint(in, TEXTIO_BlockType::Outline, paint.outline))
        return false;
    if (!reading.paragraphText || version < kFrameStyleVersion)
        loaded.push_back(std::move(paint));
    if (version >= kFrameStyleVersion)
        return true;
    const std::optional<int32_t> margin = in.I32();
    if (!margin)
        return false;
    frame.SetFrameMargin(*margin);
    return true;
}

/// The shape, columns, size and settings that paragraph text stores after the paints.
bool ReadLayout(TextStreamReader& in, FRAMEDATA& frame, const FrameReading& reading)
{
    if (!ReadShapeAndColumns(in, frame, reading.version))
        return false;
    if (reading.version < kFrameHeaderVersion) {
        frame.SetColumns({.count = 1, .equalWidth = true, .column = {{{kVersion0FrameSize, 0}}}});
        frame.SetRTLColumns(false);
        frame.SetRectangleHeight(-kVersion0FrameSize);
        return true;
    }
    return ReadSize(in, frame, reading.version) && ReadSettings(in, frame, reading);
}

/// Settings read from the older form keep its measure of the distance until the frame is next fitted, and the newer
/// form has no room to say so. A frame whose path the host has given back is fitted before it is written; without a
/// path there is nothing to measure along, and its settings are written as they stand.
void FitPendingOlderSettings(TextImp& text)
{
    for (int32_t index = 0; index < text.NumFrames(); ++index) {
        const FITTED_TEXT_PARAMETERS* fitted = text.Frame(index).GetFittedTextParamters();
        if (fitted && fitted->legacy && !fitted->path.IsEmpty())
            text.ImpFitToPath().RefitTextToPath(text.GetFrameID(index));
    }
}

} // namespace

int TextImp::SaveFrames32(int streamVersion, TextStreamWriter& out, int shapeFlag, const Styles::StyleSheet& sheet)
{
    if (streamVersion >= kFlaggedFitVersion)
        FitPendingOlderSettings(*this);
    if (!out.U32(static_cast<uint32_t>(NumFrames())))
        return 0;
    for (const auto& frame : m_frames) {
        if (!WriteFrame(out, *this, *frame, streamVersion, shapeFlag != 0, sheet))
            return 0;
    }
    return 1;
}

int TextImp::ReadFrames32(int streamVersion, TextStreamReader& in, bool hasHeader, bool& fitted,
                          std::unique_ptr<FITTED_TEXT_PARAMETERS>& fittedParameters, const Styles::StyleSheet& sheet)
{
    // A record without its header is of version 0, whatever the caller thinks.
    const int version = hasHeader ? streamVersion : 0;
    const FrameReading reading{.version = version,
                               .paragraphText = !IsArtisticText(),
                               .sheet = sheet,
                               .textFitted = fitted,
                               .textParameters = fittedParameters};

    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return 0;
    // Each frame takes at least one block, so a forged count ends at the first refused read.
    for (uint32_t index = 0; index < *count; ++index) {
        FRAMEDATA frame = DefaultFrame();
        if (!ReadPlace(in, frame) || !ReadFittedData(in, frame, reading) ||
            !ReadPaints(in, frame, reading, m_loadedFramePaints) ||
            (reading.paragraphText && !ReadLayout(in, frame, reading)))
            return 0;
        if (version < kFrameStyleVersion)
            frame.RecalculateRectangleWidth();
        m_frames.BasicInsert(static_cast<int32_t>(index), frame);
    }
    return 1;
}

void FitToPathImp::ConvertFromFitTextData(int32_t frameIndex, const FITTED_TEXT_PARAMETERS& parameters,
                                          FITTEXTDATA32& out) const
{
    out = NumbersOf(parameters.data);
    constexpr int32_t kLastOrientation = static_cast<int32_t>(FitOrientation::UprightInPathSpace);
    if (out.orientationMode < 0 || out.orientationMode > kLastOrientation) {
        out.orientationMode = static_cast<int32_t>(FitOrientation::Rotated);
        if (out.verticalPlacement < 0 || out.verticalPlacement > static_cast<int32_t>(kLastPlacement)) {
            out.verticalPlacement = static_cast<int32_t>(FitPlacement::Baseline);
            out.explicitDistance = 0;
        }
        if (out.alignment < 0 || out.alignment > kLastWrittenLegacyAlignment)
            out.alignment = kFallbackAlignment;
        return;
    }
    // Older readers know no characters upright in the path's space.
    if (out.orientationMode == kLastOrientation)
        out.orientationMode = static_cast<int32_t>(FitOrientation::Rotated);
    // Settings read from this form and not fitted since still hold what an older reader takes: the distance along
    // the path in the frame's space and the faces unmirrored. Measuring them again would convert them twice.
    if (parameters.legacy)
        return;
    out.distanceFromStart = LegacyDistance(frameIndex, parameters, static_cast<FitOrientation>(out.orientationMode));

    // Older readers take the faces of a closed shape unmirrored. A vertical flip exchanges top and bottom, a
    // horizontal one the two sides, as the reader of these records has it. On an open path the alignment names an
    // end of the path, which no flip of the frame moves.
    if (!parameters.closed)
        return;
    const auto swap = [&](int32_t a, int32_t b) {
        if (out.alignment == a)
            out.alignment = b;
        else if (out.alignment == b)
            out.alignment = a;
    };
    if (parameters.pathMatrix.yy < 0)
        swap(static_cast<int32_t>(QmkCrv::ShapeFace::Top), static_cast<int32_t>(QmkCrv::ShapeFace::Bottom));
    if (parameters.pathMatrix.xx < 0)
        swap(static_cast<int32_t>(QmkCrv::ShapeFace::Right), static_cast<int32_t>(QmkCrv::ShapeFace::Left));
}

void WriteFitNumbers(ByteWriter& out, const FITTEXTDATA32& data)
{
    out.I32(data.sideSelector);
    out.I32(data.orientationMode);
    out.I32(data.carried[0]);
    out.I32(data.carried[1]);
    out.I32(data.distanceFromStart);
    out.I32(data.verticalPlacement);
    out.I32(data.explicitDistance);
    out.I32(data.alignment);
}

FITTEXTDATA32 ReadFitNumbers(ByteReader& in)
{
    FITTEXTDATA32 data;
    data.sideSelector = in.I32();
    data.orientationMode = in.I32();
    data.carried[0] = in.I32();
    data.carried[1] = in.I32();
    data.distanceFromStart = in.I32();
    data.verticalPlacement = in.I32();
    data.explicitDistance = in.I32();
    data.alignment = in.I32();
    return data;
}

std::unique_ptr<FITTED_TEXT_PARAMETERS> LegacyFitParameters(const FITTEXTDATA32& data)
{
    auto parameters = std::make_unique<FITTED_TEXT_PARAMETERS>();
    parameters->data = DataOf(data, {.firstBadOrientation = kFirstBadLegacyOrientation, .clamp = true});
    parameters->legacy = true;
    return parameters;
}
