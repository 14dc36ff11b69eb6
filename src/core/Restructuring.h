#pragma once

#include <QmkTxt/DuplicationContext.h>

class TextImp;

/// Copies of the source's parts made in the receiving text's style sheet, for the destination (the receiving text
/// itself, or a text it hands over to), each copied paragraph with its list entry. A list comes along only with one of
/// its paragraphs, which may bring others of its paragraphs along: see
/// TextImp::PerformLevelListHouseKeepingAfterInsertion.
QmkTxt::DuplicationContext IncomingContext(TextImp& receiving, const TextImp& source, TextImp& destination,
                                           QmkTxt::EPreserveFittedTextInfo fitted = QmkTxt::EPreserveFittedTextInfo::No);

/// A selection that reaches out of what is left of the text becomes a caret at its end.
void KeepSelectionInText(TextImp& text);
