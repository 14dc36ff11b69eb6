#pragma once

#include <BvnPlatform/Flags.h>

#include <bit>
#include <cstddef>
#include <cstdint>

/// What a style of the style list is for. Each type holds the properties of the one before it, and more.
enum class StyleType : int32_t
{
    Plain = 0,
    Graphic = 1,
    ArtisticText = 2,
    ParagraphText = 3,
};

/// The kinds of value that a style of the style list can hold.
enum class PropertyKind : uint32_t
{
    Fill = 1,
    Outline = 2,
    Font = 4,
    Justify = 8,
    Spacing = 16,
    Tabs = 32,
    Underlines = 64,
    Bullet = 128,
    Indents = 256,
    Hyphenate = 512,
    DropCap = 1024,
    Direction = 2048,
};
using PropertyKinds = BvnPlatform::Flags<PropertyKind>;

inline constexpr size_t kPropertyKindCount = 12;

/// The number of the kind's bit.
constexpr size_t IndexOf(PropertyKind kind)
{
    return static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(kind)));
}
