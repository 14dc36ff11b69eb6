/*
 * Writes and reads a text in the record with sixteen-bit counts, and appends single characters to
 * a text that is being loaded. Saving puts out the artistic flag, the frame count and one value
 * per frame, then the paragraph count and the paragraphs; loading takes the blocks in that same
 * order, so both sides must change together. Paragraphs are prepared before they are written: path
 * shifts are baked into a copy, and the style table is closed up. A refused block ends either
 * direction with 0, and what was written or inserted by then stays.
 */
#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>

#include "chars/CharInfo.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/StreamVersion.h"
#include "persist/TextStream.h"

#include <limits>

// The record of the oldest documents holds the frames' identities and the characters, and nothing else. Its counts are
// sixteen bits wide.

namespace {

constexpr int kSixteenBitVersion = streamversion::kSixteenBit;
constexpr uint32_t kLargestCount = std::numeric_limits<uint16_t>::max();

bool WriteU16(TextStreamWriter& out, uint32_t value)
{
    ByteWriter field;
    // Keeps the low sixteen bits only: 65536 would go out as 0, which is why Save16 tests its
    // counts first.
    field.U16(static_cast<uint16_t>(value));
    return out.Raw(field);
}

/// The characters refer to entries by their place, so the table is written without gaps.
void CloseStyleTableGaps(PARAGRAPH& paragraph)
{
    CHARACTERARRAY& characters = paragraph.Characters();
    bool hasFreeEntry = false;
    for (int32_t index = 0; index < characters.GetCharInfoCount(); ++index)
        hasFreeEntry = hasFreeEntry || characters.GetCharInfo(index).refCount <= 0;
    // A table that is unchanged and has a reference to every entry is left as it is.
    if (!characters.IsTableChanged() && !hasFreeEntry)
        return;
    if (!characters.ValidateCharInfoFonts(paragraph.GetAttributes()))
        characters.MergeEqualCharInfos();
    characters.CompactCharInfos(/*trim=*/true);
    // Cleared last, so that the next save can return early until the table changes again or an
    // entry loses its references.
    characters.SetTableChanged(false);
}

/// Older readers know nothing of text on a path: the path's shifts become the characters' own in a copy.
std::unique_ptr<PARAGRAPH> WithBakedPath(const PARAGRAPH& paragraph)
{
    TextImp& text = paragraph._GetText();
    QmkTxt::DuplicationContext context(text, &text,
                                       {.preserveFittedTextInfo = QmkTxt::EPreserveFittedTextInfo::Yes});
    // The fitted info has to survive the duplication, because the bake below works on the copy.
    auto copy = std::make_unique<PARAGRAPH>(paragraph, context);
    copy->Characters().BakeFittedKernInfo(copy->GetAttributes());
    return copy;
}

bool WriteParagraph16(TextStreamWriter& out, PARAGRAPH& paragraph, WStyleList* styles)
{
    // Stays null when the paragraph can be written as it is; otherwise it keeps the copy alive
    // until the function returns.
    std::unique_ptr<PARAGRAPH> copy;
    if (!paragraph.GetSharedData().artistic && paragraph.Characters().HasFittedKernInfo())
        copy = WithBakedPath(paragraph);
    PARAGRAPH& written = copy ? *copy : paragraph;

    // Without a copy, these two calls change the paragraph of the text itself, so saving is not
    // free of side effects.
    written.UpdateCharacterStyleCache();
    CloseStyleTableGaps(written);
    const int styleID = styles ? styles->GetID16ForStyle(paragraph.GetLegacyStyle()) : 0;
    if (!WriteU16(out, static_cast<uint32_t>(styleID)) ||
        !written.Characters().Write16(out, written.GetAttributes()))
        return false;
    // Works on the paragraph of the text, not on the copy, and only after a successful write.
    if (paragraph.HasDropCap())
        paragraph.SetShaped(paragraph.ShapeRange(0, QmkTxt::kNoIndex));
    return true;
}

FRAMEDATA OldestFrame()
{
    // The record stores one value per frame, its identity, so everything else about the frame is
    // set here.
    FRAMEDATA frame(true);
    frame.SetColumns({.count = 1, .equalWidth = true});
    frame.SetRTLColumns(false);
    frame.SetRectangleHeight(0);
    frame.SetRectangleWidth(0);
    frame.SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::Legacy);
    return frame;
}

} // namespace

// Both counts are tested before the first block, so a text that is too large leaves the stream
// untouched: 65535 paragraphs pass, 65536 do not.
int TextImp::Save16(TextStreamWriter& out)
{
    // A count that does not fit the record is refused rather than cut.
    if (static_cast<uint32_t>(NumFrames()) > kLargestCount || static_cast<uint32_t>(NumParagraphs()) > kLargestCount)
        return 0;
    if (!WriteU16(out, IsArtisticText() ? 1 : 0) || !WriteU16(out, static_cast<uint32_t>(NumFrames())))
        return 0;
    for (int32_t index = 0; index < NumFrames(); ++index) {
        if (!out.Value(static_cast<uint64_t>(m_frames[index].GetID())))
            return 0;
    }
    if (!WriteU16(out, static_cast<uint32_t>(NumParagraphs())))
        return 0;
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (!WriteParagraph16(out, paragraph, m_info->styleList))
            return 0;
    }
    return 1;
}

int TextImp::ReadStreamInfo16(TEXTINFO& info, TextStreamReader& in, unsigned loaderOption)
{
    const auto artistic = in.U16();
    const auto frames = in.U16();
    if (!artistic || !frames)
        return 0;
    m_shared->artistic = *artistic != 0;
    for (uint16_t index = 0; index < *frames; ++index) {
        FRAMEDATA frame = OldestFrame();
        const auto id = in.Value();
        if (!id)
            return 0;
        frame.SetID(QmkTxt::FrameID{*id});
        m_frames.BasicInsert(index, frame);
    }

    const auto paragraphs = in.U16();
    if (!paragraphs)
        return 0;
    info.streamVersion = kSixteenBitVersion;
    const CGlbLang language = DetermineDefaultLang();
    const Styles::StyleSheet noStyles;
    const ParagraphStreamSource source{in, kSixteenBitVersion, {}, loaderOption, noStyles};
    bool succeeded = true;
    for (uint16_t index = 0; index < *paragraphs; ++index) {
        auto paragraph = std::make_unique<PARAGRAPH>(*this, language, source);
        // Once false, this stays false. A paragraph that failed is still inserted and the loop
        // reads on, as long as the stream itself is good; the result is then 0 at the end.
        succeeded = succeeded && paragraph->ReadSucceeded() && paragraph->Characters().IsValid();
        m_paragraphs->InsertAt(m_paragraphs->GetSize(), std::move(paragraph), BulletUpdate::Yes);
        if (!in.Ok())
            return 0;
    }
    return succeeded ? 1 : 0;
}

bool TextImp::AppendNewParaForV1234FileIO(const Styles::Style* style)
{
    auto paragraph = std::make_unique<PARAGRAPH>(*this, DetermineDefaultLang(), NewParagraphOptions{.style = style});
    m_paragraphs->InsertAt(m_paragraphs->GetSize(), std::move(paragraph));
    return true;
}

// Answers 1 for a character that was stored and also for one that was skipped, so the caller reads
// on; 0 means that nothing more can be done with it. The character goes to the last paragraph,
// which must exist already.
int TextImp::LoadCharacter(CGlbChar character, int baseStyle, const TXT_Attributes* attributes, int insertFlag)
{
    if (NumParagraphs() == 0)
        return 0;
    PARAGRAPH& paragraph = _Paragraph(NumParagraphs() - 1);
    CHARACTERARRAY& characters = paragraph.Characters();

    const bool layoutCode = character == CRETURN || character == HTABCHAR;
    if (character.IsControl() && !layoutCode)
        return 1;
    if (character == CRETURN && paragraph.IsEmpty())
        return 1;
    if (paragraph.NumCharacters() >= CHARACTERARRAY::kMaxCharacters)
        return 0;

    // Taken before the insertion, when the count is still the place of the new character; the
    // style is set at this place below.
    const int32_t index = paragraph.NumCharacters();
    // The old readers' flag marks the generated bullet of a list paragraph.
    const CharInsertion insertion{.code = character, .kind = insertFlag ? CharKind::Bullet : CharKind::Plain};
    if (!characters.InsertChar(index, paragraph.GetAttributes(), insertion))
        return 0;

    // The base style wins over attributes; with neither, the character keeps the style that the
    // insertion gave it.
    if (baseStyle) {
        characters.SetCharStyleIndex(index, CHARACTERARRAY::kBaseEntry);
    } else if (attributes) {
        auto entry = std::make_unique<CHARINFO>();
        TXTUTL_MergeCharacterProperties(characters, *entry, *attributes, /*keepTarget=*/false);
        const int32_t styleIndex = characters.AddCharInfo(std::move(entry));
        if (styleIndex < 0)
            return 0;
        characters.SetCharStyleIndex(index, styleIndex);
    }
    return 1;
}
