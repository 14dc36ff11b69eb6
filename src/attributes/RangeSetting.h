#pragma once

#include <QmkTxt/Attributes.h>
#include <QmkTxt/EditMode.h>
#include <QmkTxt/Frame.h>

#include <optional>

class PARAGRAPH;
class TextImp;

// What the road from an attribute record to the text shares between its files.

/// How a frame is to take a record.
struct FrameChange
{
    BvnFOM::FOMStyleSheet* sheet = nullptr;
    EditMode mode = EditMode::None;
    /// The text's direction changes, and its columns follow.
    bool direction = false;
};

void ChangeFrame(FRAMEDATA& frame, const TXT_Attributes& record, const FrameChange& change);
/// Whether the record sets an option of the text as a whole.
bool ChangesTextOptions(const TXT_Attributes& record);

/// Frame values, and a change of direction, for each frame of the range.
void ChangeFrames(TextImp& text, const TXT_Attributes& record, QmkTxt::FrameRange frames, bool direction);
void ChangeTextOptions(TextImp& text, const TXT_Attributes& record);

/// A change at the caret or the selection goes to what is typed next, and to the first paragraph. Answers the result
/// when that ends the change, and nothing when the range is to take it too.
std::optional<bool> ChangeInsertAttributes(TextImp& text, const TXT_Attributes& record, const QmkTxt::CharRange& range);

/// Empty, or holding only its bullet.
bool HoldsNoText(const PARAGRAPH& paragraph);
/// False for an index outside the text.
bool HasBulletAt(const TextImp& text, int32_t paragraph);
