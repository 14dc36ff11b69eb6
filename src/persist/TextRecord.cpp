#include <BvnFOM/FOMStyleSheet.h>
#include <BvnUtils/Stream.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/Formatter.h>
#include <Styles/StyleSheet.h>

#include "core/LevelList.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/fitpath/FitToPathImp.h"
#include "persist/FitTextRecord.h"
#include "persist/FontList.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamVersion.h"
#include "persist/StylesetReuse.h"
#include "persist/TextStream.h"
#include "render/RasterImp.h"

#include <unordered_map>

using QmkTxt::EFormatterID;

namespace {

/// How the record stores a flag of the text.
constexpr uint32_t kStoredTrue = 0xFFFFFFFFu;
/// The length of the header that states the record's version, and the extra bytes that a later version may add.
constexpr uint32_t kHeaderLength = 8;

// The stream versions from which the record holds what is named.
constexpr int kFirstVersionWithHeader = 1;
constexpr int kFirstVersionWithFramesFitted = 3;
/// A field's members after its marker, which is how a field keeps what it shows: the value itself is not stored.
constexpr int kFirstVersionKeepingFieldMembers = 9;
constexpr int kFirstVersionWithFormatterID = 12;
/// Before this, a drop cap travels as an ordinary character with its own size, and so do the paragraph's shifts.
constexpr int kFirstVersionWithStyleText = streamversion::kFirstWithStyleText;
constexpr int kFirstVersionWithLevelLists = 14;

/// What laid out the texts of streams that do not say.
constexpr EFormatterID kFormatterOfUnmarkedStreams = EFormatterID::Version15;

constexpr int kSixteenBitVersion = streamversion::kSixteenBit;

/// A level whose paragraph is not in the text, which a reader passes over.
constexpr uint32_t kNoParagraph = 0xFFFFFFFFu;

uint32_t Stored(bool on)
{
    return on ? kStoredTrue : 0;
}

/// The state fields are four signed bits wide.
int32_t FourBitField(int32_t value)
{
    constexpr int32_t kSignBit = 0x8;
    return ((value & 0xF) ^ kSignBit) - kSignBit;
}

// ---- Writing

bool IsFittedArtisticText(const TextImp& text)
{
    return text.IsArtisticText() && text.IsFrameFittedToACurve(QmkTxt::kNoIndex);
}

/// The text-wide fit of records that have no fit for each frame: that of the first frame.
bool WriteTextFit(TextStreamWriter& out, TextImp& text)
{
    const bool fitted = IsFittedArtisticText(text);
    if (!out.U32(fitted ? 1 : 0) || !fitted)
        return out.Ok();
    FITTEXTDATA32 data;
    if (const FITTED_TEXT_PARAMETERS* parameters = text.Frame(0).GetFittedTextParamters())
        text.ImpFitToPath().ConvertFromFitTextData(0, *parameters, data);
    ByteWriter record;
    WriteFitNumbers(record, data);
    return out.Raw(record);
}

bool WriteHeader(TextStreamWriter& out, TextImp& text, int version)
{
    const STREAMINFO& stream = text.GetStreamInfo();
    out.U32(Stored(text.IsArtisticText()));
    out.U32(Stored(stream.showFrameBorders));
    out.U32(0);
    out.U32(Stored(stream.originOnBaseline));
    if (version < kFirstVersionWithHeader) {
        out.U32(0);
    } else {
        out.U32(kHeaderLength);
        out.U32(static_cast<uint32_t>(version));
        out.U32(0);
    }
    out.I32(FourBitField(stream.hostState[0]));
    out.I32(FourBitField(stream.hostState[1]));
    if (version >= kFirstVersionWithFormatterID)
        out.I32(static_cast<int32_t>(text.Formatter().GetFormatterID()));
    if (!out.Ok())
        return false;

    int rasterBytes = 0;
    if (!text.ImpRaster().SaveToIO(version, out.Context(), out.GetWriter(), rasterBytes))
        return false;
    textstream::AddToCount(out.Count(), static_cast<uint64_t>(rasterBytes));

    return version >= kFirstVersionWithFramesFitted || WriteTextFit(out, text);
}

bool HasFieldsInUse(const PARAGRAPH& paragraph)
{
    const CHARACTERARRAY& characters = paragraph.Characters();
    for (int32_t index = CHARACTERARRAY::kBaseEntry + 1; index < characters.GetCharInfoCount(); ++index) {
        const CHARINFO& entry = characters.GetCharInfo(index);
        if (!entry.IsFree() && entry.GetFieldData())
            return true;
    }
    return false;
}

bool SetsBaseShifts(const PARAGRAPH& paragraph)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    return attributes.UseCharVShift() || attributes.UseCharHShift() || attributes.UseCharAngle();
}

/// Whether the record of this version needs the paragraph in another form than the live one.
bool NeedsWorkingCopy(const PARAGRAPH& paragraph, int version)
{
    if (HasFieldsInUse(paragraph))
        return true;
    if (version >= kFirstVersionWithStyleText)
        return false;
    if (paragraph.HasDropCap() || SetsBaseShifts(paragraph))
        return true;
    return version < kFirstVersionWithFramesFitted && !paragraph.GetSharedData().artistic &&
           paragraph.Characters().HasFittedKernInfo();
}

std::unique_ptr<PARAGRAPH> WorkingCopy(const PARAGRAPH& paragraph)
{
    TextImp& text = paragraph._GetText();
    QmkTxt::DuplicationContext context(text, &text,
                                       {.preserveFittedTextInfo = QmkTxt::EPreserveFittedTextInfo::Yes});
    auto copy = std::make_unique<PARAGRAPH>(paragraph, context);
    return copy->HasText() ? std::move(copy) : nullptr;
}

/// The field's marker and the member characters that follow it, from `marker` up to but not including the end.
int32_t FieldEnd(const PARAGRAPH& paragraph, int32_t marker)
{
    int32_t end = marker + 1;
    while (paragraph.HasCharacter(end) && paragraph.GetCharacter(end).IsFieldMember())
        ++end;
    return end;
}

bool IsPlaceholderField(const FieldData* field)
{
    return field && field->GetType() == FieldTypes::Placeholder;
}

bool IsEditableField(const FieldData* field)
{
    return !field || field->GetType() == FieldTypes::Edit;
}

/// Keeps the field as it stands, or leaves its members in the text as ordinary characters without the marker.
int32_t KeepOrUnwrap(PARAGRAPH& copy, int32_t marker, int32_t end, bool keep)
{
    if (keep)
        return end;
    for (int32_t index = marker + 1; index < end; ++index)
        copy.Characters().SetCharKind(index, CharKind::Plain);
    copy.DeleteChars(marker, marker + 1);
    return end - 1;
}

/// Keeps the field whole where the version holds its members, and only its marker before that.
int32_t KeepOrDropMembers(PARAGRAPH& copy, int32_t marker, int32_t end, bool keepsMembers)
{
    if (keepsMembers)
        return end;
    copy.DeleteChars(marker + 1, end);
    return marker + 1;
}

/// Makes the fields of the copy into what a record of the version holds, after the host was asked for their text.
/// A loaded text shows what its fields showed where the version can hold it, for the value is not stored.
void ApplyPlaceholderResult(PARAGRAPH& copy, SavePlaceholderResult result, int version)
{
    const bool keepsMembers = version >= kFirstVersionKeepingFieldMembers;
    int32_t index = 0;
    while (index < copy.NumCharacters()) {
        const CHARACTER& character = copy.GetCharacter(index);
        if (!character.IsFieldMarker()) {
            // Members whose marker has gone are left to the cases below.
            if (character.IsFieldMember() && result == SavePlaceholderResult::SingleCharacter && !keepsMembers)
                copy.DeleteChars(index, index + 1);
            else
                ++index;
            continue;
        }
        const FieldData* field = character.GetFieldData();
        const int32_t end = FieldEnd(copy, index);
        switch (result) {
        case SavePlaceholderResult::Done:
            index = IsEditableField(field) ? KeepOrUnwrap(copy, index, end, keepsMembers)
                                           : KeepOrDropMembers(copy, index, end, keepsMembers);
            break;
        case SavePlaceholderResult::SingleCharacter:
            index = IsPlaceholderField(field) ? KeepOrUnwrap(copy, index, end, false)
                                              : KeepOrDropMembers(copy, index, end, keepsMembers);
            break;
        case SavePlaceholderResult::NoText:
            index = field && !IsPlaceholderField(field) ? KeepOrDropMembers(copy, index, end, keepsMembers) : end;
            break;
        case SavePlaceholderResult::Failure:
            return;
        }
    }
}

/// Puts the paragraph's drop cap into the form that older records hold for the duration of a write.
void LowerDropCap(PARAGRAPH& paragraph)
{
    int32_t savedSize = 0;
    paragraph.UpdateDropCapChar(DropCapMode::Off);
    paragraph.ApplyDropCapAttributes(DropCapMode::FollowStyle, savedSize);
}

/// Brings the copy into the form of the version. False when a field stops the save.
bool PrepareCopy(const TextImp& text, PARAGRAPH& copy, int version, void* context,
                 QmkTxt::PlaceholderTextFunction placeholder)
{
    if (HasFieldsInUse(copy)) {
        const SavePlaceholderResult result = text.SavePlaceholderText(copy, context, placeholder);
        if (result == SavePlaceholderResult::Failure)
            return false;
        ApplyPlaceholderResult(copy, result, version);
    }
    if (version < kFirstVersionWithStyleText && copy.HasDropCap())
        LowerDropCap(copy);
    return true;
}

bool WriteParagraph(TextStreamWriter& out, PARAGRAPH& live, int version, void* context,
                    QmkTxt::PlaceholderTextFunction placeholder, const Styles::StyleSheet& sheet,
                    SavedStylesets& stylesets)
{
    live.CleanupCharacterStyles(/*trim=*/true);
    if (!NeedsWorkingCopy(live, version))
        return live.Write32(out, version, sheet, live.GetLegacyStyle(), &stylesets) != 0;

    // Older forms need the paragraph changed; a copy takes the changes, so that the text stays as it was.
    const std::unique_ptr<PARAGRAPH> copy = WorkingCopy(live);
    if (!copy || !PrepareCopy(live._GetText(), *copy, version, context, placeholder))
        return false;
    copy->CleanupCharacterStyles(/*trim=*/true);
    CHARACTERARRAY& characters = copy->Characters();
    if (version < kFirstVersionWithStyleText && SetsBaseShifts(*copy))
        characters.DetachBaseCharInfo(*copy);
    if (version < kFirstVersionWithFramesFitted && !copy->GetSharedData().artistic && characters.HasFittedKernInfo())
        characters.BakeFittedKernInfo(copy->GetAttributes());
    return copy->Write32(out, version, sheet, live.GetLegacyStyle(), &stylesets) != 0;
}

bool WriteLevelLists(TextStreamWriter& out, const TextImp& text)
{
    std::unordered_map<const PARAGRAPH*, uint32_t> indexes;
    for (int32_t index = 0; index < text.NumParagraphs(); ++index)
        indexes.emplace(&text._Paragraph(index), static_cast<uint32_t>(index));

    const QmkTxt::LEVELLISTARRAY& lists = text._LevelLists();
    out.U32(static_cast<uint32_t>(lists.GetCount()));
    for (int32_t list = 0; list < lists.GetCount() && out.Ok(); ++list) {
        const QmkTxt::LEVELLIST& levels = lists.GetAt(list);
        out.U32(static_cast<uint32_t>(levels.GetCount()));
        for (int32_t level = 0; level < levels.GetCount() && out.Ok(); ++level) {
            const auto found = indexes.find(levels.GetAt(level)._GetParagraph());
            out.U32(found == indexes.end() ? kNoParagraph : found->second);
        }
    }
    return out.Ok();
}

// ---- Reading

/// Fields 1 to 9 of the record, with the stream version.
struct TextHeader
{
    bool artistic = false;
    bool showFrameBorders = false;
    bool originOnBaseline = false;
    int version = 0;
    std::array<int8_t, 2> hostState{};
};

std::optional<TextHeader> ReadHeader(TextStreamReader& in)
{
    TextHeader header;
    const auto artistic = in.U32();
    const auto borders = in.U32();
    const auto reserved = in.U32();
    const auto baseline = in.U32();
    const auto headerLength = in.I32();
    if (!artistic || !borders || !reserved || !baseline || !headerLength)
        return std::nullopt;
    header.artistic = *artistic != 0;
    header.showFrameBorders = (*borders & 1) != 0;
    header.originOnBaseline = (*baseline & 1) != 0;

    if (*headerLength > 0) {
        const auto version = in.I32();
        // A negative version names no form of the record that this reader knows.
        if (!version || *version < 0)
            return std::nullopt;
        header.version = *version;
        if (header.version >= kFirstVersionWithHeader) {
            const auto extra = in.I32();
            if (!extra || (*extra > 0 && !in.Skip(static_cast<uint64_t>(*extra))))
                return std::nullopt;
        }
    }

    for (int8_t& field : header.hostState) {
        const auto value = in.I32();
        if (!value)
            return std::nullopt;
        field = static_cast<int8_t>(FourBitField(*value));
    }
    return header;
}

EFormatterID FormatterOf(int32_t stored)
{
    switch (static_cast<EFormatterID>(stored)) {
    case EFormatterID::Version15:
    case EFormatterID::Version16:
    case EFormatterID::Version17:
        return static_cast<EFormatterID>(stored);
    default:
        return EFormatterID::Version18;
    }
}

/// The text-wide fit of records before each frame had its own, which the first frame takes over.
bool ReadTextFit(TextStreamReader& in, bool& fitted, std::unique_ptr<FITTED_TEXT_PARAMETERS>& parameters)
{
    const auto flag = in.U32();
    if (!flag)
        return false;
    fitted = *flag != 0;
    if (!fitted)
        return true;
    uint8_t bytes[FITTEXTDATA32::kBytes] = {};
    if (!in.Raw(std::span(bytes)))
        return false;
    ByteReader record(bytes);
    parameters = LegacyFitParameters(ReadFitNumbers(record));
    return parameters != nullptr;
}

bool ReadLevelLists(TextStreamReader& in, TextImp& text)
{
    const auto lists = in.U32();
    if (!lists)
        return false;
    for (uint32_t list = 0; list < *lists; ++list) {
        const std::shared_ptr<QmkTxt::LEVELLIST> levels = text._LevelLists().CreateList();
        const auto entries = in.U32();
        if (!entries)
            return false;
        for (uint32_t entry = 0; entry < *entries; ++entry) {
            const auto index = in.U32();
            if (!index)
                return false;
            if (*index < static_cast<uint32_t>(text.NumParagraphs())) {
                PARAGRAPH& paragraph = text._Paragraph(static_cast<int32_t>(*index));
                paragraph.SetLevel(levels->Append(paragraph));
            }
        }
    }
    return true;
}

/// Reads the paragraphs that the stream holds; those of a text that was fitted as a whole take the orientation that
/// the text had. False when one of them failed to read, or when the stream refused a block: what follows that is not
/// this text's any more.
bool ReadParagraphs(TextImp& text, const ParagraphStreamSource& source, uint32_t count, const FitOrientation* wholeFit)
{
    bool succeeded = true;
    const CGlbLang language = text.DetermineDefaultLang();
    PARAGRAPHARRAY& paragraphs = text._Paragraphs();
    for (uint32_t index = 0; index < count; ++index) {
        auto paragraph = std::make_unique<PARAGRAPH>(text, language, source);
        succeeded = succeeded && paragraph->ReadSucceeded() && paragraph->Characters().IsValid();
        if (wholeFit)
            paragraph->GetFitTxtScaleData() = {.orientation = *wholeFit};
        paragraphs.InsertAt(paragraphs.GetSize(), std::move(paragraph), BulletUpdate::No);
        if (!source.in.Ok())
            return false;
    }
    return succeeded;
}

} // namespace

int TextImp::Save(void* context, TEXTIO_Writer writer, int* count, QmkTxt::PlaceholderTextFunction placeholder,
                  int shapeFlag, const Styles::StyleSheet& sheet)
{
    if (count)
        *count = 0;
    if (!m_info->streamOpen || !writer)
        return 0;
    TextStreamWriter out(context, writer, count);
    const int version = m_info->streamVersion;
    if (version == kSixteenBitVersion)
        return Save16(out);
    if (version < 0)
        return 0;
    return Save32(out, placeholder, shapeFlag, sheet);
}

int TextImp::Save(AbstractFileStream& stream, int shapeFlag)
{
    const Styles::StyleSheet noStyles;
    int count = 0;
    return Save(&stream, WriteToFileStream, &count, nullptr, shapeFlag, noStyles);
}

int TextImp::Save32(TextStreamWriter& out, QmkTxt::PlaceholderTextFunction placeholder, int shapeFlag,
                    const Styles::StyleSheet& sheet)
{
    const int version = m_info->streamVersion;
    if (m_info->OwnsStyleList() && !ListFontsForSave(*this))
        return 0;
    if (!WriteHeader(out, *this, version) || !SaveFrames32(version, out, shapeFlag, sheet))
        return 0;
    if (!out.U32(static_cast<uint32_t>(NumParagraphs())))
        return 0;
    SavedStylesets stylesets;
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (!WriteParagraph(out, paragraph, version, out.Context(), placeholder, sheet, stylesets))
            return 0;
    }
    if (version >= kFirstVersionWithLevelLists && !WriteLevelLists(out, *this))
        return 0;
    return out.Ok() ? 1 : 0;
}

SavePlaceholderResult TextImp::SavePlaceholderText(PARAGRAPH& copy, void* context,
                                                   QmkTxt::PlaceholderTextFunction placeholder) const
{
    if (!placeholder)
        return SavePlaceholderResult::Failure;
    for (int32_t index = 0; index < copy.NumCharacters(); ++index) {
        const CHARACTER& marker = copy.GetCharacter(index);
        const FieldData* field = marker.IsFieldMarker() ? marker.GetFieldData() : nullptr;
        if (!IsPlaceholderField(field))
            continue;
        std::vector<CGlbChar> shown;
        for (int32_t member = index + 1; member < FieldEnd(copy, index); ++member)
            shown.push_back(copy.GetCharacter(member).GetGlbChar());
        shown.emplace_back();

        const std::vector<CGlbChar> answer = placeholder(context, shown);
        if (answer.empty())
            return SavePlaceholderResult::NoText;
        if (answer.size() == 1)
            return SavePlaceholderResult::SingleCharacter;
        if (!field->IsValid() || answer.front().Code() == 0)
            return SavePlaceholderResult::Failure;

        // The entries of a copy may share their field records with the text: the copy gets a record of its own.
        std::vector<CGlbChar> name = answer;
        if (name.back().Code() != 0)
            name.emplace_back();
        const FieldData replacement(field->GetType(), name.data());
        if (!replacement.IsValid())
            return SavePlaceholderResult::Failure;
        copy.Characters().GetCharInfo(marker.GetStyleIndex()).SetFieldData(&replacement);
    }
    return SavePlaceholderResult::Done;
}

int TextImp::ReadStreamInfo32(TextStreamReader& in, const QmkTxt::TextReadMetaData& meta, unsigned loaderOption,
                              const Styles::StyleSheet& sheet)
{
    const std::optional<TextHeader> header = ReadHeader(in);
    if (!header)
        return 0;
    const int version = header->version;
    m_info->streamVersion = version;
    m_shared->artistic = header->artistic;
    m_stream->showFrameBorders = header->showFrameBorders;
    m_stream->originOnBaseline = header->originOnBaseline;
    m_stream->hostState = header->hostState;

    if (version >= kFirstVersionWithFormatterID) {
        const auto formatter = in.I32();
        if (!formatter)
            return 0;
        UseFormatter(FormatterOf(*formatter));
    } else {
        UseFormatter(kFormatterOfUnmarkedStreams);
    }
    if (!m_raster->ReadFromIO(version, in.Context(), in.GetReader(), in.Count()))
        return 0;

    bool fitted = false;
    std::unique_ptr<FITTED_TEXT_PARAMETERS> textFit;
    if (version < kFirstVersionWithFramesFitted && !ReadTextFit(in, fitted, textFit))
        return 0;
    // The frames take the text's fit over, so the paragraphs are given its orientation beforehand.
    const bool fittedAsAWhole = textFit != nullptr;
    const FitOrientation fittedOrientation = textFit ? textFit->data.orientation : FitOrientation::Rotated;

    if (!ReadFrames32(version, in, version >= kFirstVersionWithHeader, fitted, textFit, sheet))
        return 0;
    const auto paragraphs = in.U32();
    if (!paragraphs)
        return 0;
    LoadedStylesets stylesets;
    const ParagraphStreamSource source{in, version, meta, loaderOption, sheet, &stylesets};
    if (!ReadParagraphs(*this, source, *paragraphs, fittedAsAWhole ? &fittedOrientation : nullptr))
        return 0;

    if (version >= kFirstVersionWithLevelLists && !ReadLevelLists(in, *this))
        return 0;

    if (m_info->OwnsStyleList() && m_info->streamOpen)
        m_info->loadedTexts.push_back(this);
    return 1;
}


QmkTxt::Text* CreateTEXT(TEXTINFO* info, void* context, TEXTIO_Reader reader, QmkTxt::TextReadMetaData meta,
                         int* count, BvnFOM::FOMStyleSheet* sheet, unsigned loaderOption, int sixteenBit)
{
    if (count)
        *count = 0;
    if (!info || !reader)
        return nullptr;
    auto text = std::make_unique<TextImp>(*info, sheet, false);
    text->UseFormatter(EFormatterID::Version18);
    TextStreamReader in(context, reader, count);
    const Styles::StyleSheet noStyles;
    const Styles::StyleSheet& styles = sheet ? *sheet : noStyles;
    const int read = sixteenBit ? text->ReadStreamInfo16(*info, in, loaderOption)
                                : text->ReadStreamInfo32(in, meta, loaderOption, styles);
    // Only a text that was read whole joins the load, so a failed one can go at once.
    return read ? text.release() : nullptr;
}

QmkTxt::Text* CreateTEXT(TEXTINFO* info, AbstractFileStream& stream, unsigned loaderOption)
{
    int count = 0;
    return CreateTEXT(info, &stream, ReadFromFileStream, {}, &count, nullptr, loaderOption, 0);
}
