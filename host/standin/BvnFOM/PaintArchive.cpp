// The archive form of fills and outlines: fixed records, each field little-endian, doubles as IEEE 754 binary64.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace {

class Fields
{
public:
    template <typename T> void Put(T value)
    {
        uint64_t bits = 0;
        if constexpr (std::is_same_v<T, double>)
            bits = std::bit_cast<uint64_t>(value);
        else
            bits = static_cast<uint64_t>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }

    void Put(const CLR_COLORSPEC& color)
    {
        Put(static_cast<uint8_t>(color.GetModel()));
        for (uint8_t component : color.GetComponents())
            Put(component);
    }

    void Put(const MATRIX& matrix)
    {
        for (double value : {matrix.xx, matrix.xy, matrix.tx, matrix.yx, matrix.yy, matrix.ty})
            Put(value);
    }

    void WriteTo(AbstractFileStream& stream) const
    {
        if (stream.Write(m_bytes) != m_bytes.size())
            stream.ClearGood();
    }

private:
    std::vector<uint8_t> m_bytes;
};

class FieldReader
{
public:
    /// Nothing, with the stream marked, when it gives fewer bytes.
    static std::optional<FieldReader> From(AbstractFileStream& stream, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        if (stream.Read(bytes) != size) {
            stream.ClearGood();
            return std::nullopt;
        }
        return FieldReader(std::move(bytes));
    }

    template <typename T> T Take()
    {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<uint64_t>(m_bytes[m_at++]) << (8 * i);
        if constexpr (std::is_same_v<T, double>)
            return std::bit_cast<double>(bits);
        else
            return static_cast<T>(bits);
    }

    CLR_COLORSPEC TakeColor()
    {
        const auto model = static_cast<BvnClr::ColorModel>(Take<uint8_t>());
        uint8_t c[4];
        for (uint8_t& component : c)
            component = Take<uint8_t>();
        switch (model) {
        case BvnClr::ColorModel::Rgb: return CLR_COLORSPEC::MakeRGB(c[0], c[1], c[2]);
        case BvnClr::ColorModel::Cmyk: return CLR_COLORSPEC::MakeCMYK(c[0], c[1], c[2], c[3]);
        default: return CLR_COLORSPEC::MakeInvalid();
        }
    }

    MATRIX TakeMatrix()
    {
        MATRIX matrix;
        for (double* value : {&matrix.xx, &matrix.xy, &matrix.tx, &matrix.yx, &matrix.yy, &matrix.ty})
            *value = Take<double>();
        return matrix;
    }

private:
    explicit FieldReader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

constexpr size_t kColorSize = 5;
constexpr size_t kMatrixSize = 6 * sizeof(double);
constexpr size_t kFillSize = 2 + 2 * kColorSize + 1 + 13 + 9 + 37 + 16 + kMatrixSize;
constexpr size_t kOutlineSize = 2 + 4 + kColorSize + 2 + 3 + kMatrixSize;

bool IsFillType(uint16_t type)
{
    switch (static_cast<PlmFillType>(type)) {
    case PlmFillType::None:
    case PlmFillType::Uniform:
    case PlmFillType::Fountain:
    case PlmFillType::TwoColorPattern:
    case PlmFillType::FullColorPattern:
    case PlmFillType::VectorPattern:
    case PlmFillType::Texture:
    case PlmFillType::PostScript:
    case PlmFillType::Hatch: return true;
    }
    return false;
}

} // namespace

void WFillHandle::WriteTo(AbstractFileStream& stream) const
{
    const PLM_FILL& fill = *GetPLMFill();
    Fields fields;
    fields.Put(static_cast<uint16_t>(fill.type));
    fields.Put(fill.color);
    fields.Put(fill.endColor);
    fields.Put(static_cast<uint8_t>(fill.overprint));
    fields.Put(fill.tile.flags);
    fields.Put(fill.tile.width);
    fields.Put(fill.tile.height);
    fields.Put(fill.tile.offsetX);
    fields.Put(fill.tile.offsetY);
    fields.Put(fill.hatch.flags);
    fields.Put(fill.hatch.angle);
    fields.Put(fill.hatch.spacing);
    fields.Put(fill.fountain.angle);
    fields.Put(static_cast<uint8_t>(fill.fountain.absolute));
    for (double value : {fill.fountain.start.x, fill.fountain.start.y, fill.fountain.end.x, fill.fountain.end.y})
        fields.Put(value);
    for (int32_t value : {fill.boundingRect.left, fill.boundingRect.top, fill.boundingRect.right,
                          fill.boundingRect.bottom})
        fields.Put(value);
    fields.Put(m_transform);
    fields.WriteTo(stream);
}

void WFillHandle::ReadFrom(AbstractFileStream& stream)
{
    std::optional<FieldReader> fields = FieldReader::From(stream, kFillSize);
    if (!fields)
        return;
    const auto type = fields->Take<uint16_t>();
    if (!IsFillType(type)) {
        stream.ClearGood();
        return;
    }
    PLM_FILL fill;
    fill.type = static_cast<PlmFillType>(type);
    fill.color = fields->TakeColor();
    fill.endColor = fields->TakeColor();
    fill.overprint = fields->Take<uint8_t>() != 0;
    fill.tile.flags = fields->Take<uint8_t>();
    fill.tile.width = fields->Take<int32_t>();
    fill.tile.height = fields->Take<int32_t>();
    fill.tile.offsetX = fields->Take<int16_t>();
    fill.tile.offsetY = fields->Take<int16_t>();
    fill.hatch.flags = fields->Take<uint8_t>();
    fill.hatch.angle = fields->Take<int32_t>();
    fill.hatch.spacing = fields->Take<int32_t>();
    fill.fountain.angle = fields->Take<int32_t>();
    fill.fountain.absolute = fields->Take<uint8_t>() != 0;
    for (double* value : {&fill.fountain.start.x, &fill.fountain.start.y, &fill.fountain.end.x, &fill.fountain.end.y})
        *value = fields->Take<double>();
    for (int32_t* value : {&fill.boundingRect.left, &fill.boundingRect.top, &fill.boundingRect.right,
                           &fill.boundingRect.bottom})
        *value = fields->Take<int32_t>();
    *this = WFillHandle(std::make_shared<const WRefCountFill>(fill), fields->TakeMatrix());
}

void WOutlineHandle::WriteTo(AbstractFileStream& stream) const
{
    const PLM_OUTLINE& outline = *GetPLMOutline();
    Fields fields;
    fields.Put(static_cast<uint16_t>(outline.type));
    fields.Put(outline.width);
    fields.Put(outline.color);
    fields.Put(static_cast<uint16_t>(outline.alignment));
    fields.Put(static_cast<uint8_t>(outline.behindFill));
    fields.Put(static_cast<uint8_t>(outline.scalesWithObject));
    fields.Put(static_cast<uint8_t>(outline.overprint));
    fields.Put(outline.transform);
    fields.WriteTo(stream);
}

void WOutlineHandle::ReadFrom(AbstractFileStream& stream)
{
    std::optional<FieldReader> fields = FieldReader::From(stream, kOutlineSize);
    if (!fields)
        return;
    PLM_OUTLINE outline;
    const auto type = static_cast<PlmOutlineType>(fields->Take<uint16_t>());
    outline.width = fields->Take<int32_t>();
    outline.color = fields->TakeColor();
    const auto alignment = static_cast<PlmOutlineAlignment>(fields->Take<uint16_t>());
    const bool known = (type == PlmOutlineType::None || type == PlmOutlineType::Solid) &&
                       (alignment == PlmOutlineAlignment::Centre || alignment == PlmOutlineAlignment::Inside ||
                        alignment == PlmOutlineAlignment::Outside);
    if (!known) {
        stream.ClearGood();
        return;
    }
    outline.type = type;
    outline.alignment = alignment;
    outline.behindFill = fields->Take<uint8_t>() != 0;
    outline.scalesWithObject = fields->Take<uint8_t>() != 0;
    outline.overprint = fields->Take<uint8_t>() != 0;
    outline.transform = fields->TakeMatrix();
    *this = WOutlineHandle(outline);
}
