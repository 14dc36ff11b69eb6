/*
 * Gives access to a text's paragraphs, characters and lines by index, and to the document and its
 * views. Paragraphs come from the paragraph array and lines from the line array, of which only
 * those up to lastValidLine count as valid. Lines that continue a row are stepped over together,
 * so moving between lines here means moving between rows.
 */
#include <algorithm>
#include <stdexcept>

#include <BavinCmn/Doc.h>
#include <BvnClr/ColorContext.h>
#include <BvnMath/Rect.h>
#include <QmkTxt/Style.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/LineArray.h"

using namespace QmkTxt;

const IFormatter& TextImp::Formatter() const
{
    return *m_formatter;
}

int32_t TextImp::NumParagraphs() const
{
    return m_paragraphs->GetSize();
}

const IParagraph& TextImp::Paragraph(int32_t index) const
{
    return _Paragraph(index);
}

PARAGRAPH& TextImp::_Paragraph(int32_t index) const
{
    return m_paragraphs->GetAt(index);
}

int32_t TextImp::ParagraphIndex(const PARAGRAPH& paragraph, bool mustExist) const
{
    return m_paragraphs->IndexOf(paragraph, mustExist);
}

int32_t TextImp::NumCharacters(int32_t paragraph) const
{
    // A negative index asks for the total of all paragraphs, and one past the end gives kNoIndex.
    if (paragraph >= 0)
        return paragraph < NumParagraphs() ? _Paragraph(paragraph).NumCharacters() : kNoIndex;
    // Summed in 64 bits so that the total cannot overflow before it is clamped.
    int64_t total = 0;
    for (const PARAGRAPH& each : m_paragraphs->All())
        total += each.NumCharacters();
    return BvnMath::ClampToInt32(total);
}

const ICharacter& TextImp::Character(CharIndex index) const
{
    return _Character(index);
}

CHARACTER& TextImp::_Character(CharIndex index) const
{
    // Throws on a bad index, so callers get a reference to an existing character or none.
    if (index.character < 0 || !IsValid(index, false))
        throw std::runtime_error("");
    return _Paragraph(index.paragraph).GetCharacter(index.character);
}

int32_t TextImp::NumLines() const
{
    // Lines beyond the last valid one may still be stored but are not counted: with 10 stored and
    // lastValidLine at 6, the result is 7.
    return std::min(m_lines->Count(), m_stream->lastValidLine + 1);
}

const IFormattedLineContainer& TextImp::Lines() const
{
    return *m_lines;
}

const IFormattedLine& TextImp::Line(int32_t index) const
{
    return _Line(index);
}

WLine& TextImp::_Line(int32_t index) const
{
    return m_lines->GetLine(index);
}

int32_t TextImp::CurLine(int32_t line) const
{
    while (line > 0 && _Line(line).continuesRow)
        --line;
    return line;
}

int32_t TextImp::PrevLine(int32_t line) const
{
    if (line < 0)
        return kNoIndex;
    return line >= m_lines->Count() ? m_lines->Count() - 1 : CurLine(CurLine(line) - 1);
}

int32_t TextImp::NextLine(int32_t line) const
{
    do
        ++line;
    while (line < m_lines->Count() && _Line(line).continuesRow);
    // Equals the number of stored lines when no row follows, so check it before passing it to
    // _Line.
    return line;
}

const IBavinCmn_Doc* TextImp::GetDocument() const
{
    return m_info->initData.document;
}

ColorSystem::ColorContext TextImp::GetColorContext() const
{
    return GetDocument() ? GetDocument()->GetColorContext() : ColorSystem::ColorContext::GetActiveColorContext();
}

std::shared_ptr<Transient::IObjectMgr> TextImp::GetTransientObjectMgr() const
{
    const IBavinCmn_View* view = GetDocument() ? GetDocument()->GetActiveView() : nullptr;
    return view ? view->GetTransientObjectMgr() : nullptr;
}

std::vector<std::shared_ptr<Transient::IObjectMgr>> TextImp::GetAllTransientObjectManagers() const
{
    std::vector<std::shared_ptr<Transient::IObjectMgr>> managers;
    if (!GetDocument())
        return managers;
    for (const IBavinCmn_View* view : GetDocument()->GetViews()) {
        if (view)
            managers.push_back(view->GetTransientObjectMgr());
    }
    return managers;
}

int TextImp::FarEastSupportEnabled() const
{
    return m_info->initialised ? kAllBitsTrue : 0;
}

bool TextImp::IsVerticalText() const
{
    return FarEastSupportEnabled() && m_shared->IsVerticalText();
}

bool TextImp::HasBullets(int32_t paragraph) const
{
    if (paragraph < 0)
        return std::ranges::any_of(m_paragraphs->All(), &PARAGRAPH::HasBullet);
    // An index past the end is answered by the last paragraph.
    return NumParagraphs() > 0 && _Paragraph(std::min(paragraph, NumParagraphs() - 1)).HasBullet();
}

int TextImp::HasNonTrivialFontMapping()
{
    bool& mapped = m_stream->nonTrivialFontMapping;
    // Once found, the result stays true in the stream state and the paragraphs are not searched
    // again.
    mapped = mapped || std::ranges::any_of(m_paragraphs->All(), [](const PARAGRAPH& paragraph) {
                 const WStyle* style = paragraph.GetLegacyStyle();
                 return style && style->HasNonTrivialFontMapping();
             });
    return mapped ? kAllBitsTrue : 0;
}

void TextImp::ClearRenderedRectCache()
{
    BvnMath::InitializeEmpty(m_renderedRect);
}
