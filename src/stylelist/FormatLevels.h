#pragma once

#include <QmkTxt/StyleKinds.h>

/// What the format levels of the style list's binary form (StyleIOLevelFromVersion) store. Each format level keeps what
/// the ones below it store and adds what its name says.
namespace styleio {

/// The level of a read or write that is not running.
inline constexpr int kNoLevel = -1;
/// The direction of text styles.
inline constexpr int kDirectionLevel = 1;
/// A flag word and a size and style for each language category.
inline constexpr int kFontGroupsLevel = 2;
/// Names in UTF-16, tabs and bullet characters as they are.
inline constexpr int kWideTextLevel = 3;
/// Fills inside property records in their longer form.
inline constexpr int kRecordFillLevel = 4;
/// Hyphenation of words in capitals, and the gap after a bullet.
inline constexpr int kFullHyphenationLevel = 5;
/// Hanging bullets.
inline constexpr int kHangingBulletLevel = 6;
/// The indents of bulleted paragraphs as they are.
inline constexpr int kTodaysIndentsLevel = 7;

/// Whether the level stores properties of the kind, in the pool section and in the style records alike.
constexpr bool IsStoredAt(PropertyKind kind, int level)
{
    return kind != PropertyKind::Direction || level >= kDirectionLevel;
}

} // namespace styleio
