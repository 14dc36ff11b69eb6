#pragma once

#include <ostream>

#include <QmkTxt/Ranges.h>

// How GoogleTest shows the engine's values when an expectation fails.

namespace QmkTxt {

inline void PrintTo(const CharIndex& index, std::ostream* out)
{
    *out << '(' << index.paragraph << ", " << index.character << ')';
}

inline void PrintTo(const CharRange& range, std::ostream* out)
{
    PrintTo(range.start, out);
    PrintTo(range.end, &(*out << '-'));
}

} // namespace QmkTxt
