// The text stream that an import port hands on: paragraphs and characters go in at the caret, and the paragraph that
// was split to receive them is joined again at the end.

#include <BvnCharacter/GlbChar.h>
#include <BvnComponent/MessageMgr.h>
#include <BvnFOM/Outline.h>
#include <BvnResources/Resources.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/PropertyKeys.h>

#include "chars/CharInfo.h"
#include "chars/CharacterArray.h"
#include "chars/CharacterTypes.h"
#include "clipboard/FieldImp.h"
#include "clipboard/ImportImp.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "language/CustomHyphenMode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

using Operation = UndoAPI::UNDOOPERATION;

constexpr int32_t kMaxChars = CHARACTERARRAY::kMaxCharacters;
/// A text takes no more paragraphs from an import than this.
constexpr int32_t kMaxParagraphs = 32000;
constexpr const char16_t* kParagraphsFullWarning = u"f94a1153-14e2-45cc-9b62-eaf916de6897";
constexpr const char16_t* kParagraphFullWarning = u"548d4aa7-9732-4d6b-baea-8943e4fe62de";
/// The stream's spacing is in hundredths of a unit that is 20 of the characters' own.
constexpr double kSpacingScale = 20.0 / 100.0;

QmkTxt::CharIndex Caret(const TextImp& text)
{
    int32_t paragraph = 0;
    int32_t character = 0;
    text.GetCaretPosition(&paragraph, &character);
    return {std::max(paragraph, 0), std::max(character, 0)};
}

/// Puts the caret, collapsed, at the end of the paragraph.
void CaretToEnd(TextImp& text, int32_t paragraph)
{
    text.GetStreamInfo().selection.SetSelection(paragraph, text.NumCharacters(paragraph));
}

void MakeVertical(TextImp& text)
{
    TXT_Attributes vertical;
    vertical.SetFEVerticalText(true);
    vertical.SetUseFEVerticalText(true);
    text.SetTextAttributes(vertical, false);
}

/// Whether a character that is no letter takes on the direction of the text before it.
bool IsNeutral(CGlbChar ch)
{
    if (ch.IsGlyphIndex() || ch.HasLeadChar())
        return false;
    return (TXTUTL_GetCharTypeFlags(ch) & kSeparatorTypes) != 0;
}

/// The language of the paragraph's last character, which the first character of a batch follows.
CGlbLang LanguageOfLastChar(const PARAGRAPH& paragraph)
{
    const int32_t last = paragraph.NumCharacters() - 1;
    return last >= 0 ? paragraph.GetCharacter(last).GetGlbLang() : CGlbLang();
}

/// Control characters go in only as returns and tabs.
bool IsDroppedControl(CGlbChar ch)
{
    return ch.IsControl() && ch != CRETURN && ch != HTABCHAR;
}

/// The look of a character that takes the language and the font of the last character of the paragraph.
void AdoptPreviousLanguage(const PARAGRAPH& paragraph, const TXT_Attributes& own, CGlbLang language,
                           TXT_Attributes& result)
{
    TXT_Attributes previous;
    paragraph.GetAttributesAtChar(previous, paragraph.NumCharacters() - 1, false, false);
    result = own;
    result.SetGlbLang(language);
    result.SetUseLangID(true);
    result.SetTypeNum(language, previous.GetTypeNum(language));
    result.SetUseTypeNum(language, true);
}

} // namespace

ImportImp::ImportImp(TextImp& text) : BaseImp(text) {}

ImportImp::~ImportImp() = default;

void ImportImp::WarnOnce(const char16_t* key)
{
    ImportStreamState& state = Stream().importStream;
    if (state.warningShown)
        return;
    state.warningShown = true;
    BvnComponent::MessageMgr::ShowWarning(Framework::Resources::GetString(key));
}

void ImportImp::CutToJoin(int32_t paragraph)
{
    if (paragraph + 1 >= m_text.NumParagraphs())
        return;
    PARAGRAPH& next = m_text._Paragraph(paragraph + 1);
    const int32_t room = std::max(kMaxChars - m_text.NumCharacters(paragraph), 0);
    if (next.NumCharacters() <= room)
        return;
    WarnOnce(kParagraphFullWarning);
    next.DeleteChars(room, next.NumCharacters());
}

TXT_RESULT ImportImp::JoinAtCaret()
{
    const QmkTxt::CharIndex caret = Caret(m_text);
    CutToJoin(caret.paragraph);
    return m_text.DeleteChars(nullptr, DELETIONTYPE::NextChar);
}

// What was before and after the insertion point is worked out afresh for every stream.
bool ImportImp::TakeInsertionPoint()
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    ImportStreamState& state = stream.importStream;
    state.textBefore = false;
    state.textAfter = false;
    state.insertionPoint = {0, 0};
    if (text.NumCharacters() == 0)
        return true;
    const QmkTxt::CharIndex caret = Caret(text);
    stream.selection.SetSelection(caret);
    state.insertionPoint = caret;
    state.textBefore = caret.paragraph >= 1 || caret.character >= 1;
    const int32_t last = text.NumParagraphs() - 1;
    const bool atEnd = caret.paragraph >= last && caret.character >= text.NumCharacters(last);
    if (atEnd)
        return true;
    state.textAfter = true;
    state.open = true;
    stream.formattingSuspended = true;
    if (text.BreakParagraphAtCaretEx(nullptr, true, true) == TXT_RESULT::Failed)
        return false;
    text.MoveCaret(nullptr, caret.paragraph, text.NumCharacters(caret.paragraph));
    return true;
}

UDI_RC ImportImp::InsertUDI_BeginTextStream(const UDITXTStreamBounds*)
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    ImportStreamState& state = stream.importStream;
    // A stream inside a stream is damaged data: the open one is finished when its port goes.
    if (state.open || text.GetEditMode() == EditMode::CharacterNodes)
        return UDI_RC::Refused;
    state.startedEdit = text.GetEditMode() == EditMode::None;
    if (state.startedEdit && !text.BeginEdit(EditMode::TextTool, nullptr, false)) {
        state.startedEdit = false;
        return UDI_RC::Refused;
    }
    if (!stream.selection.IsSelectionEmpty())
        text.DeleteChars(nullptr, DELETIONTYPE::NextChar);

    if (!TakeInsertionPoint())
        return UDI_RC::Refused;
    state.firstParagraph = true;
    state.warningShown = false;
    state.paragraphLimitReached = false;
    state.open = true;
    stream.formattingSuspended = true;
    state.typeAssistWasOn = text.EnableTypeAssist(false);
    m_pendingStyles.clear();
    m_paragraphAttributes.reset();
    return UDI_RC::Ok;
}

UDI_RC ImportImp::InsertUDI_BeginParagraph(const PLM_TXT_Attributes* record, void* portContext,
                                           WTXTImpFormatData& options, const TXT_Attributes& base)
{
    TextImp& text = m_text;
    ImportStreamState& state = Stream().importStream;
    if (!state.open || ParagraphOpen())
        return UDI_RC::Refused;
    if (state.paragraphLimitReached)
        return UDI_RC::Ok;

    int32_t line = QmkTxt::kNoIndex;
    text.GetCurrentLine(&line);
    text.SetRebreak(std::max(line, 0), REBREAKTYPE::RebreakAll);
    QmkTxt::CharIndex caret = Caret(text);
    CaretToEnd(text, caret.paragraph);

    TXT_Attributes attributes;
    if (record) {
        const TXT_Attributes styleAttributes = portContext ? TXT_Attributes() : text.GetStyleAttributes();
        text.ConvertPLMAttributesToTXTAttributes(&attributes, record, portContext, options,
                                                 portContext ? base : styleAttributes);
    }
    // Vertical text is a property of the whole text, which a paragraph that asks for it turns.
    if (attributes.GetFEVerticalText())
        MakeVertical(text);
    if (const std::optional<UDI_RC> answer = PlaceParagraphAtCaret(caret))
        return *answer;
    PARAGRAPH& paragraph = text._Paragraph(caret.paragraph);
    paragraph.ApplyTextAttributes(attributes);
    m_paragraphAttributes = std::make_unique<TXT_Attributes>(attributes);
    m_pendingStyles.clear();
    CaretToEnd(text, caret.paragraph);
    return UDI_RC::Ok;
}

std::optional<UDI_RC> ImportImp::PlaceParagraphAtCaret(QmkTxt::CharIndex& caret)
{
    TextImp& text = m_text;
    ImportStreamState& state = Stream().importStream;
    const bool emptyText = caret.paragraph == 0 && text.NumCharacters() == 0;
    const bool streamStartsText = caret.paragraph == 0 && state.firstParagraph && !state.textBefore;
    if (emptyText || streamStartsText) {
        text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::FormatText),
                                       static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), caret.paragraph,
                                       caret.paragraph, QmkTxt::kNoIndex, QmkTxt::kNoIndex, 0);
        return std::nullopt;
    }
    if (text.NumParagraphs() >= kMaxParagraphs) {
        WarnOnce(kParagraphsFullWarning);
        state.paragraphLimitReached = true;
        return UDI_RC::Ok;
    }
    if (text.BreakParagraphAtCaretEx(nullptr, true, false) == TXT_RESULT::Failed)
        return UDI_RC::Refused;
    caret = Caret(text);
    return std::nullopt;
}

std::optional<UDI_RC> ImportImp::AnswerOutsideParagraph()
{
    const ImportStreamState& state = Stream().importStream;
    if (!state.open)
        return UDI_RC::Refused;
    if (state.paragraphLimitReached)
        return UDI_RC::Ok;
    if (!ParagraphOpen())
        return UDI_RC::Refused;
    return std::nullopt;
}

UDI_RC ImportImp::InsertUDI_CharInfo(const PLM_TXT_CharInfo* record, void* portContext, WTXTImpFormatData& options,
                                     const TXT_Attributes& base)
{
    if (const std::optional<UDI_RC> answer = AnswerOutsideParagraph())
        return *answer;
    auto entry = std::make_unique<CHARINFO>();
    if (record) {
        const TXT_Attributes styleAttributes = portContext ? TXT_Attributes() : m_text.GetStyleAttributes();
        m_text.ConvertPLMCharInfoToCharInfo(entry.get(), record, portContext, options,
                                            portContext ? base : styleAttributes);
    }
    m_pendingStyles.push_back(std::move(entry));
    return UDI_RC::Ok;
}

void ImportImp::AttributesForStyle(int32_t style, TXT_Attributes& result) const
{
    result = m_paragraphAttributes ? *m_paragraphAttributes : TXT_Attributes();
    // A style that was never sent stands for the paragraph's own.
    if (style < 0 || static_cast<size_t>(style) >= m_pendingStyles.size())
        return;
    const CHARINFO& entry = *m_pendingStyles[static_cast<size_t>(style)];
    TXT_Attributes own;
    own.CopyCharacterPropertiesFrom(entry, nullptr, false);
    own.SetGlbLang(entry.GetGlbLang());
    result.MergeSet(own, nullptr, false);

    // The style applied where the text went in stays the parent of what came with its own look; the character then
    // takes the whole style, its own values over that parent.
    if (Styles::Style* parent = entry.GetAppliedCharacterStyle();
        parent && result.GetAppliedCharacterStyle() != parent) {
        result.GetCharacterStyle().SetParent(parent);
        result.SetUseCharacterStyle(true);
        result.ClearCharacterStyleCache();
    }
    ReapplyAutomaticFeatures(entry, result);
}

// A block carries the features that were in use, not which of them switch on others by themselves: those are
// offered again, and each goes on unless it is on already or clashes with one that is.
void ImportImp::ReapplyAutomaticFeatures(const CHARINFO& entry, TXT_Attributes& result)
{
    const GAPIOpenTypeFeatures& catalogue = GAPIOpenTypeFeatures::Instance();
    for (const Styles::PropertyKey feature : entry.GetUsedOpenTypeFeatures()) {
        if (entry.GetOpenTypeFeature(feature) <= 0)
            continue;
        const OPENTYPE_TAG tag = GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(feature.GetText());
        for (const auto& [automatic, value] :
             catalogue.GetExcludedImpliedAndPossibleAutoActivatedElements(tag, true).possible)
            result.SetCheckAutoOpenTypeFeature(GetOpenTypeFeatureStyleProperty(automatic), value);
    }
    if (result.UseCheckAutoOpenTypeFeature())
        result.CheckAndApplyAutoOpenTypeFeaturesFromSelf();
}

UDI_RC ImportImp::InsertUDI_Characters(int32_t count, const CGlbChar* chars, const int32_t* styles, int32_t spacing)
{
    return InsertUDI_CharactersEx(count, chars, styles, nullptr, spacing);
}

CharKind ImportImp::KindOfStyle(int32_t style) const
{
    if (style < 0 || static_cast<size_t>(style) >= m_pendingStyles.size())
        return CharKind::Plain;
    const CHARINFO& entry = *m_pendingStyles[static_cast<size_t>(style)];
    if (entry.UseEmbeddedGraphic() && entry.GetGraphic())
        return CharKind::EmbeddedGraphic;
    if (entry.UseFieldData() && entry.GetFieldData())
        return CharKind::FieldMarker;
    return CharKind::Plain;
}

bool ImportImp::InsertUDICharacters(PARAGRAPH& paragraph, std::span<const CGlbChar> chars, const int32_t* styles,
                                    const PLM_TXT_FITTEXTSHIFT* shifts, int32_t kerning,
                                    std::vector<int32_t>& fieldMarkers)
{
    std::vector<std::pair<int32_t, FitToPathAPI::FittedTextKernInfo>> shifted;
    const auto room = static_cast<size_t>(std::max(kMaxChars - paragraph.NumCharacters(), 0));
    TXT_Attributes attributes;
    TXT_Attributes adopted;
    int32_t attributesStyle = 0;
    bool haveAttributes = false;
    CGlbLang previousLanguage = LanguageOfLastChar(paragraph);
    for (size_t i = 0; i < std::min(chars.size(), room); ++i) {
        CGlbChar ch = chars[i];
        if (IsDroppedControl(ch))
            continue;
        const int32_t style = styles ? styles[i] : QmkTxt::kNoIndex;
        // A character of the same style as the one before it takes that one's look without being given it again.
        bool sameAsPrevious = haveAttributes && style == attributesStyle;
        if (!sameAsPrevious) {
            AttributesForStyle(style, attributes);
            attributesStyle = style;
            haveAttributes = true;
        }

        CGlbLang language = attributes.UseLangID() ? attributes.GetGlbLang() : CGlbLang();
        const TXT_Attributes* given = sameAsPrevious ? nullptr : &attributes;
        std::optional<bool> rightToLeft;
        if (language.IsRTL()) {
            paragraph.Characters().SetRTLEnabled(true);
            // The code keeps no direction of its own; the character runs right to left when it was sent so, or
            // when it is shown in a right-to-left font.
            rightToLeft = ch.ExtraData().GetRTLFlag() || NVKIsRTLFont(attributes.GetTypeNum(language));
            ch.ExtraData().SetRTLFlag(false);
        } else if (previousLanguage.IsRTL() && IsNeutral(ch)) {
            // A space or a mark between right-to-left words stays with them; the next character is given its own
            // look again.
            language = previousLanguage;
            AdoptPreviousLanguage(paragraph, attributes, language, adopted);
            given = &adopted;
            haveAttributes = false;
        }
        previousLanguage = language;

        const CharKind kind = KindOfStyle(style);
        const CharInsertion insertion{.code = ch,
                                      .kind = kind,
                                      .language = language,
                                      .kerning = kerning,
                                      .languageSwitch = false,
                                      .rightToLeft = rightToLeft,
                                      .attributes = given};
        const int32_t at = paragraph.InsertChar(paragraph.NumCharacters(), insertion, Reshape::Later);
        if (at == QmkTxt::kNoIndex)
            return false;
        if (kind == CharKind::FieldMarker)
            fieldMarkers.push_back(at);
        if (shifts)
            shifted.push_back({at, {.hShift = shifts[i].hShift, .vShift = shifts[i].vShift, .angle = shifts[i].angle}});
    }
    // The shifts go on before the members of fields move the characters along.
    paragraph.SetFittedTextKernInfo(shifted);
    return true;
}

UDI_RC ImportImp::InsertUDI_CharactersEx(int32_t count, const CGlbChar* chars, const int32_t* styles,
                                         const PLM_TXT_FITTEXTSHIFT* shifts, int32_t spacing)
{
    TextImp& text = m_text;
    if (const std::optional<UDI_RC> answer = AnswerOutsideParagraph())
        return *answer;
    if (count <= 0 || chars == nullptr)
        return UDI_RC::Ok;

    const QmkTxt::CharIndex caret = Caret(text);
    PARAGRAPH& paragraph = text._Paragraph(caret.paragraph);
    const auto kerning = static_cast<int32_t>(std::lround(spacing * kSpacingScale));
    std::vector<int32_t> fieldMarkers;
    if (!InsertUDICharacters(paragraph, {chars, static_cast<size_t>(count)}, styles, shifts, kerning, fieldMarkers))
        return UDI_RC::Refused;

    // Each field shows its value after its marker; the members push the later markers along.
    int32_t members = 0;
    for (const int32_t marker : fieldMarkers)
        text.ImpField().InsertMemberChars(nullptr, caret.paragraph, marker + members, &members);

    if (text.FarEastSupportEnabled())
        paragraph.SetFarEastFontsVertical(Shared().IsVerticalText());
    CaretToEnd(text, caret.paragraph);
    return UDI_RC::Ok;
}

void PARAGRAPH::SetFittedTextKernInfo(std::span<const std::pair<int32_t, FitToPathAPI::FittedTextKernInfo>> records)
{
    if (records.empty())
        return;
    if (!m_chars.HasFittedKernInfo())
        m_chars.CreateFittedKernInfo();
    for (const auto& [index, shift] : records)
        if (index >= 0 && index < m_chars.GetCount())
            if (CHARACTERARRAY::KernInfo* record = m_chars.GetFittedKernInfo(m_chars.GetAt(index)))
                *record = shift;
}

UDI_RC ImportImp::InsertUDI_EndParagraph()
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    ImportStreamState& state = stream.importStream;
    if (const std::optional<UDI_RC> answer = AnswerOutsideParagraph())
        return *answer;

    const QmkTxt::CharIndex caret = Caret(text);
    PARAGRAPH& paragraph = text._Paragraph(caret.paragraph);
    paragraph.ApplyCustomHyphens(caret.character, CustomHyphenMode::WordsBefore);
    m_pendingStyles.clear();
    m_paragraphAttributes.reset();
    paragraph.Characters().BakeFittedKernInfo(paragraph.GetAttributes());
    paragraph.UpdateDropCapChar();
    AssignParagraphEmbeddedFontsDoc(paragraph);
    paragraph.ShapeAllRuns();

    if (!text.IsArtisticText()) {
        paragraph.CleanupCharacterStyles(true);
        state.firstParagraph = false;
        return UDI_RC::Ok;
    }
    if (caret.paragraph == 0) {
        paragraph.CleanupCharacterStyles(true);
        state.firstParagraph = paragraph.IsEmpty();
        return UDI_RC::Ok;
    }

    JoinToPreviousParagraph(caret.paragraph);
    state.firstParagraph = false;
    return UDI_RC::Ok;
}

// Artistic text keeps one paragraph: the one just ended joins the one before it, after a return.
void ImportImp::JoinToPreviousParagraph(int32_t index)
{
    TextImp& text = m_text;
    PARAGRAPH& paragraph = text._Paragraph(index);
    const int32_t previousIndex = index - 1;
    PARAGRAPH& previous = text._Paragraph(previousIndex);
    if (!Stream().importStream.firstParagraph && previous.NumCharacters() + paragraph.NumCharacters() < kMaxChars)
        previous.InsertChar(previous.NumCharacters(), {.code = CRETURN}, Reshape::Now);
    const int32_t room = std::max(kMaxChars - previous.NumCharacters(), 0);
    if (paragraph.NumCharacters() > room) {
        WarnOnce(kParagraphFullWarning);
        paragraph.DeleteChars(room, paragraph.NumCharacters());
    }
    text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::DeleteParagraphs),
                                   static_cast<int32_t>(LocalUndoKind::ParagraphsRemoved), previousIndex, index,
                                   QmkTxt::kNoIndex, QmkTxt::kNoIndex, 0);
    previous.AppendParagraph(paragraph);
    text._Paragraphs().RemoveAt(index);
    CaretToEnd(text, previousIndex);
    previous.CleanupCharacterStyles(true);
}

UDI_RC ImportImp::InsertUDI_EndTextStream(const UDITXTStreamBounds*)
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    ImportStreamState& state = stream.importStream;
    if (!state.open)
        return UDI_RC::Refused;
    // A paragraph that a damaged stream left open still gets its shaping and its place.
    if (ParagraphOpen())
        InsertUDI_EndParagraph();
    text.EnableTypeAssist(state.typeAssistWasOn);

    // The tail that was split off at the insertion point comes back.
    bool joined = true;
    if (state.textAfter && Caret(text).paragraph < text.NumParagraphs() - 1) {
        const TXT_RESULT result = JoinAtCaret();
        joined = result != TXT_RESULT::Failed && result != TXT_RESULT::NothingDone;
    }

    // So does the first imported paragraph, to the text before the insertion point.
    if (!text.IsArtisticText() && state.textBefore && joined) {
        const QmkTxt::CharIndex remembered = Caret(text);
        const QmkTxt::CharIndex insertion = state.insertionPoint;
        text.MoveCaret(nullptr, insertion.paragraph, insertion.character);
        if (!state.firstParagraph) {
            const TXT_RESULT result = JoinAtCaret();
            if (result == TXT_RESULT::NothingDone) {
                text.MoveCaret(nullptr, remembered.paragraph, remembered.character);
            } else if (result != TXT_RESULT::Failed) {
                const int32_t paragraph = std::max(remembered.paragraph - 1, 0);
                const int32_t character = paragraph == insertion.paragraph
                                              ? remembered.character + insertion.character
                                              : remembered.character;
                text.MoveCaret(nullptr, paragraph, character);
            }
        } else {
            text.MoveCaret(nullptr, remembered.paragraph, remembered.character);
        }
    }

    CloseOpenStream();
    return UDI_RC::Ok;
}

void ImportImp::CloseOpenStream()
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    ImportStreamState& state = stream.importStream;
    m_pendingStyles.clear();
    m_paragraphAttributes.reset();
    if (state.startedEdit) {
        state.startedEdit = false;
        text.EndEdit(nullptr, nullptr, false);
    }
    if (text.IsArtisticText())
        while (text.NumParagraphs() > 1)
            text._Paragraphs().RemoveAt(text.NumParagraphs() - 1);
    state.open = false;
    stream.formattingSuspended = false;
}

void FinishOpenImportStream(TextImp& text)
{
    if (text.GetStreamInfo().importStream.open)
        text.ImpImport().InsertUDI_EndTextStream(nullptr);
}

UDI_RC ImportImp::InsertUDI_SimpleText(const DISPATTRIB* attributes, int32_t typeNum, FONTSTYLE style, int32_t size,
                                       int32_t angle, std::span<const CGlbChar> chars)
{
    TextImp& text = m_text;
    STREAMINFO& stream = Stream();
    // Simple text is typed in at the caret as it comes; inside a text stream, whose paragraphs carry their own
    // characters, it is damaged data.
    if (stream.importStream.open)
        return UDI_RC::Refused;
    TXT_Attributes look;
    look.EnableAllCharAttrs(true);
    if (attributes && attributes->simpleFill)
        look.SetCharFill(text.ImportFillResource(attributes->simpleFill, nullptr), nullptr);
    if (attributes && attributes->simpleOutline)
        look.SetCharOutline(std::make_shared<WOutlineHandle>(*attributes->simpleOutline));
    for (const CGlbLang category : CharacterStyle::Languages) {
        look.SetTypeNum(category, typeNum);
        look.SetTypeSize(category, size);
        look.SetTypeStyle(category, style);
    }
    look.SetCharAngle(angle);

    const QmkTxt::CharIndex caret = Caret(text);
    if (text.NumCharacters(caret.paragraph) == 0)
        text.SetTextAttributes(look, QmkTxt::CharRange(caret.paragraph, 0, caret.paragraph, 0));
    stream.insertAttributes.Clear();
    stream.insertAttributesPending = false;
    if (chars.empty())
        return UDI_RC::Ok;

    FontsByCategory fonts{typeNum, typeNum, typeNum};
    const CGlbLang language = NVKGetValidFontAndLangFromChar(chars.front(), fonts).value_or(CGlbLang());
    for (size_t i = 0; i < chars.size(); ++i) {
        const InsertCharOptions options{.attributes = i == 0 ? &look : nullptr,
                                        .language = language,
                                        .languageSwitch = true,
                                        .formatNow = false};
        if (text.InsertChar(InsertCharType::Plain, chars[i], nullptr, options) != TXT_RESULT::Done)
            return UDI_RC::Refused;
    }
    return UDI_RC::Ok;
}
