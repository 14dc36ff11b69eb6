#include "Story.h"

#include <BvnMath/Matrix.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/Frame.h>
#include <QmkTxt/IFitToPath.h>
#include <QmkTxt/InitData.h>
#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/Module.h>
#include <QmkTxt/Paragraph.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/StyleDefaults.h>
#include <control/Messages.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace Typeset {

namespace {

constexpr QmkTxt::FrameID kFrameID{1};
const CGlbLang kLatin("ENU");
/// One language of each category, to give all of them a size.
const CGlbLang kCategories[] = {CGlbLang("ENU"), CGlbLang("ARA"), CGlbLang("JPN")};

FRAMEDATA FrameAt(POINT origin)
{
    FRAMEDATA frame(true);
    frame.SetID(kFrameID);
    MATRIX place;
    UTLTranslateMatrix(place, origin.x, origin.y);
    frame.SetTransformationMatrix(place);
    return frame;
}

/// The frame is given its height by the text, so it starts with none.
FRAMEDATA ColumnFrame(int32_t width, int columns, int32_t gutter, POINT origin)
{
    FRAMEDATA frame = FrameAt(origin);
    TXT_Columns layout{.count = columns, .equalWidth = true};
    const int32_t columnWidth = (width - gutter * (columns - 1)) / columns;
    std::ranges::fill(layout.Used(), TXT_Column{columnWidth, gutter});
    frame.SetColumns(layout);
    frame.SetRectangleHeight(0);
    frame.SetIsAutoFrameHeight(true);
    return frame;
}

template <typename Value>
void UseFont(TXT_Attributes& record, CGlbLang category, QmkTxt::FontProperty property,
             void (CharacterStyle::*set)(CGlbLang, Value), std::type_identity_t<Value> value)
{
    record.SetUseFontProperty(category, property, true);
    (record.*set)(category, value);
}

/// Characters take the style of the one before them, so the underline is always given, also when there is none.
void Dress(TXT_Attributes& record, const Look& look)
{
    if (look.typeNum != 0)
        UseFont(record, kLatin, QmkTxt::FontProperty::TypeNum, &CharacterStyle::SetTypeNum, look.typeNum);
    for (const CGlbLang category : kCategories) {
        if (look.size != 0)
            UseFont(record, category, QmkTxt::FontProperty::TypeSize, &CharacterStyle::SetTypeSize, look.size);
        if (look.weight != 0)
            UseFont(record, category, QmkTxt::FontProperty::Weight, &CharacterStyle::SetWeight, look.weight);
        UseFont(record, category, QmkTxt::FontProperty::Underline, &CharacterStyle::SetUnderline, look.underline);
    }
}

/// Justified lines take their slack in the spaces between words, and letters are spread only a little.
void SpaceEvenly(TXT_Attributes& record)
{
    constexpr int32_t kPercent = TXT_Spacing::kWhole / 100;
    record.SetUseMinInterWordSpacing(true);
    record.SetMinInterWordSpacing(80 * kPercent);
    record.SetUseMaxInterWordSpacing(true);
    record.SetMaxInterWordSpacing(200 * kPercent);
    record.SetUseMaxInterCharSpacing(true);
    record.SetMaxInterCharSpacing(3 * kPercent);
}

/// Each U+2022 of the format stands for the entry's number.
constexpr std::u16string_view kNumberFormat = u"\u2022.";
/// From the number to the entry's text, which hangs from there.
constexpr double kNumberIndentInches = 0.25;

/// A paragraph that is no entry says so, since it may follow one. An entry keeps the settings of the paragraph's list
/// that are not given here, such as whether the indent after the number counts the number's own width.
void Number(TXT_Attributes& record, bool numbered, const ParagraphStyle& current)
{
    record.SetUseLevelOn(true);
    if (!numbered) {
        record.SetLevelOn(false);
        return;
    }
    // The list's settings carry the switch too, so they come first.
    record.CopyLevelListStyleFrom(current);
    record.SetLevelOn(true);
    constexpr int kTopLevel = 0;
    record.SetUseLevelIndent(true);
    record.SetLevelIndent(kTopLevel);
    record.SetUseLevelListStyle(true);
    record.SetBulletLevelListStyle(kTopLevel, TXT_LevelListType::Decimal);
    record.SetBulletFormat(kTopLevel, BvnPlatform::BvnStringT(kNumberFormat));
    record.SetBulletHanging(kTopLevel, true);
    record.SetBulletFirstCharIndent(kTopLevel, FromInches(kNumberIndentInches));
}

void DropCap(TXT_Attributes& record, int32_t lines)
{
    record.SetUseDropCapOn(true);
    record.SetDropCapOn(lines > 0);
    if (lines == 0)
        return;
    record.SetUseDropCap(true);
    record.SetDropCap({.dropCapOn = true, .linesToDrop = lines});
}

void Hyphenate(TXT_Attributes& record, const std::optional<TXT_Hyphenate>& hyphenation)
{
    record.SetUseHyphenation(true);
    if (hyphenation)
        record.SetHyphenate(*hyphenation);
    else
        record.SetAutoHyphenate(false);
}

/// What the paragraph, which now has the values given, is set to. All that a setting covers is given, also what is
/// off, since a new paragraph starts as a copy of the one before it.
TXT_Attributes ParagraphRecord(const Look& look, const Setting& setting, const ParagraphStyle& current)
{
    TXT_Attributes record;
    Dress(record, look);
    record.SetUseJustify(true);
    record.SetJustify(setting.align);
    Hyphenate(record, setting.hyphenation);
    record.SetUseFirstLineIndent(true);
    record.SetFirstLineIndent(setting.firstLineIndent);
    SpaceEvenly(record);
    DropCap(record, setting.dropCapLines);
    Number(record, setting.numbered, current);
    return record;
}

/// The characters of the last paragraph from the first given on, both ends included.
QmkTxt::CharRange LastParagraphFrom(const QmkTxt::Text& text, int32_t first)
{
    const int32_t paragraph = text.NumParagraphs() - 1;
    return {paragraph, first, paragraph, text.NumCharacters(paragraph) - 1};
}

/// A loader would hand this over. The stand-in has none, and takes any address for the library's handle.
HINSTANCE LibraryHandle()
{
    static char library;
    return reinterpret_cast<HINSTANCE>(&library);
}

} // namespace

int32_t FromInches(double inches)
{
    return static_cast<int32_t>(std::lround(inches * kUnitsPerInch));
}

int32_t FromPoints(double points)
{
    return FromInches(points / kPointsPerInch);
}

Engine::Engine()
{
    // In the order that the library asks of a host.
    if (!DllMain(LibraryHandle(), DLL_PROCESS_ATTACH, nullptr))
        throw std::runtime_error("the text engine does not attach");
    DllInitLangRes();
    QMKTXTInitModule();
    RegisterTextStyleCategories();
    TEXTINITDATA data;
    m_info = QmkTxt::Text::Initialize(&data);
    if (!m_info) {
        DllMain(LibraryHandle(), DLL_PROCESS_DETACH, nullptr);
        throw std::runtime_error("the text engine does not start: are fonts installed?");
    }
}

Engine::~Engine()
{
    QmkTxt::Text::Shutdown(m_info);
    QMKTXTShutDownModule();
    DllMain(LibraryHandle(), DLL_PROCESS_DETACH, nullptr);
}

int FamilyTypeNum(std::u16string_view family, uint8_t charSet)
{
    const std::optional<NVKFACE> face = NVKGetFaceFromFamily(family, charSet);
    if (!face || !face->GetIsAvailable())
        throw std::runtime_error("no font is installed under the name " + BvnPlatform::ToUtf8(family));
    return face->typeNum;
}

Story::Story(QmkTxt::Text* text) : m_text(text)
{
    if (!m_text)
        throw std::runtime_error("the text engine made no text");
}

Story::Story(Story&&) noexcept = default;
Story& Story::operator=(Story&&) noexcept = default;
Story::~Story() = default;

Story Story::InColumns(const Engine& engine, int32_t width, int columns, int32_t gutter, POINT origin)
{
    const FRAMEDATA frame = ColumnFrame(width, columns, gutter, origin);
    return Story(CreateTEXT(engine.Info(), &frame, nullptr, nullptr, {}));
}

Story Story::Artistic(const Engine& engine, POINT origin)
{
    const FRAMEDATA frame = FrameAt(origin);
    return Story(CreateTEXT(engine.Info(), &frame, nullptr, nullptr, {.artistic = true}));
}

void Story::AddParagraph(std::u16string_view chars, const Look& look, const Setting& setting)
{
    const bool newParagraph = !m_empty;
    m_empty = false;
    AppendChars(chars, look.language, newParagraph);
    // The paragraph's own values are set over all of it.
    const QmkTxt::CharRange all = LastParagraphFrom(*m_text, 0);
    TXT_Attributes current;
    if (!m_text->GetTextAttributes(current, all) ||
        !m_text->SetTextAttributes(ParagraphRecord(look, setting, current), all))
        throw std::runtime_error("paragraph " + std::to_string(m_text->NumParagraphs()) + " could not be set");
}

void Story::Append(std::u16string_view chars, const Look& look)
{
    if (chars.empty())
        return;
    const int32_t first = m_text->NumCharacters(m_text->NumParagraphs() - 1);
    AppendChars(chars, look.language, false);
    TXT_Attributes record;
    Dress(record, look);
    record.SetUseLangID(true);
    record.SetGlbLang(look.language);
    if (!m_text->SetTextAttributes(record, LastParagraphFrom(*m_text, first)))
        throw std::runtime_error("paragraph " + std::to_string(m_text->NumParagraphs()) + " could not be set");
}

void Story::AppendChars(std::u16string_view chars, CGlbLang language, bool newParagraph)
{
    // The engine takes characters up to a null one.
    GlbString codes = CGlbChar::WStrToGlbStr(chars);
    codes.emplace_back();
    // What the engine would tell the user in a message box is told here with the error.
    const HostControl::MessageRecorder messages;
    if (m_text->AppendText(codes.data(), language, newParagraph, QmkTxt::kNoIndex))
        return;
    std::string error = "paragraph " + std::to_string(m_text->NumParagraphs()) + " does not go in whole";
    for (const HostControl::Message& message : messages.Messages())
        error += ": " + BvnPlatform::ToUtf8(message.text);
    throw std::runtime_error(error);
}

void Story::LayOut()
{
    if (!m_text->FormatFrame(kFrameID, true))
        throw std::runtime_error("the text could not be laid out");
    // A frame that grows with its text leaves text out only where a character is wider than a column.
    if (!m_text->TextIsFullyContained(false))
        throw std::runtime_error("some of the text does not fit in the columns");
}

void Story::FitToPath(const QmkCrv::Polycurve& path, const FITTEXTDATA& settings)
{
    if (!m_text->APIFitToPath().FitTextToPath(path, settings, false, kFrameID, nullptr))
        throw std::runtime_error("the text could not be fitted to its path");
}

std::vector<std::u16string> Story::Lines() const
{
    std::vector<std::u16string> lines;
    for (int32_t index = 0; index < m_text->NumLines(); ++index) {
        const QmkTxt::IFormattedLine& line = m_text->Line(index);
        std::vector<CGlbChar> chars;
        line.Paragraph().GetChars(chars, line.GetFirstCharIndex(), line.GetLastCharIndex());
        std::u16string text = CGlbChar::GlbStrToWStr(chars);
        if (text.ends_with(u'\r'))
            text.pop_back();
        lines.push_back(std::move(text));
    }
    return lines;
}

QmkTxt::Text& Story::Text() const
{
    return *m_text;
}

QmkTxt::FrameID Story::Frame() const
{
    return kFrameID;
}

int32_t Story::FrameDepth() const
{
    FRAMEDATA frame;
    if (!m_text->GetFrameData(kFrameID, frame))
        throw std::runtime_error("the text has lost its frame");
    return -frame.GetRectangleHeight();
}

} // namespace Typeset
