#pragma once

#include <QmkFnt/FontStyle.h>

#include <optional>
#include <string_view>

struct NVKFACE;

/// A font as a list level stores it. It refers to texts that it does not own.
struct BulletFontFaceKey
{
    std::u16string_view name;
    FONTSTYLE style{};
    FONTTECH technology = FONTTECH::Any;
    /// Empty for any version.
    std::u16string_view version{};

    friend bool operator==(const BulletFontFaceKey&, const BulletFontFaceKey&) = default;
};

struct BulletFontMatch
{
    int typeNum = 0;
    /// A weight that the face offers, and nothing else.
    FONTSTYLE style{};
};

/// The state of a search through the font manager's faces. It may go through them more than once.
struct BulletFontSearch
{
    BulletFontFaceKey wanted;
    std::optional<BulletFontMatch> exact{};
    /// The last face of the wanted name that did not fit, else the first face of any other.
    std::optional<BulletFontMatch> fallback{};
};

/// Shows the search one face, for `NVKEnumFace`. False once there is an exact match.
bool MatchBulletFontFace(const NVKFACE& face, BulletFontSearch& search);

/// The type number of the face that fits best, 0 when there is none at all. Answers are remembered; any thread may ask.
int FindBulletFontTypeNum(std::u16string_view name, FONTSTYLE style, FONTTECH technology, std::u16string_view version);
