#pragma once

#include <cstdint>
#include <memory>

#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/Text.h>

class TextImp;

/// A frame column this wide lays each paragraph of a text out on one line.
inline constexpr int32_t kUnboundedColumnWidth = 0x1FFFFFFF;

/// Copies of the source's parts made in the receiving text's style sheet, for the destination (the receiving text
/// itself, or a text it hands over to), each copied paragraph with its list entry. A list comes along only with one of
/// its paragraphs, which may bring others of its paragraphs along: see
/// TextImp::PerformLevelListHouseKeepingAfterInsertion.
QmkTxt::DuplicationContext IncomingContext(TextImp& receiving, const TextImp& source, TextImp& destination,
                                           QmkTxt::EPreserveFittedTextInfo fitted = QmkTxt::EPreserveFittedTextInfo::No);

/// A selection that reaches out of what is left of the text becomes a caret at its end.
void KeepSelectionInText(TextImp& text);

/// The other text, or a copy of it, which `holder` keeps, when it is the text that is about to change: what is read
/// then stays as it was.
template <class Other>
Other& ApartFrom(const TextImp& text, Other& other, std::unique_ptr<QmkTxt::Text>& holder)
{
    if (static_cast<const void*>(&other) != static_cast<const void*>(&text))
        return other;
    holder.reset(CreateTEXT(other, /*preserveFittedTextInfo=*/true));
    return holder ? static_cast<Other&>(*holder) : other;
}
