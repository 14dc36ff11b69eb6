#include "support/TextTest.h"

#include <stdexcept>

FRAMEDATA RectangleFrame(int32_t width, int32_t height, uint64_t id)
{
    FRAMEDATA frame(true);
    frame.SetID(QmkTxt::FrameID{id});
    frame.SetColumns({.count = 1, .equalWidth = true, .column = {{{width, 0}}}});
    frame.SetRectangleHeight(-height);
    return frame;
}

std::u16string CharsOf(const PARAGRAPH& paragraph)
{
    GlbString chars;
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
        chars.push_back(paragraph.GetCharacter(i).GetGlbChar());
    return CGlbChar::GlbStrToWStr(chars);
}

std::vector<std::u16string> ParagraphsOf(const TextImp& text)
{
    std::vector<std::u16string> paragraphs;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All())
        paragraphs.push_back(CharsOf(paragraph));
    return paragraphs;
}

void AppendChars(PARAGRAPH& paragraph, std::u16string_view chars, CGlbLang language)
{
    for (CGlbChar code : CGlbChar::WStrToGlbStr(chars))
        paragraph.InsertChar(paragraph.NumCharacters(), {.code = code, .language = language}, Reshape::Later);
}

TextTest::TextTest()
{
    TEXTINITDATA data;
    m_info = QmkTxt::Text::Initialize(&data);
    if (!m_info)
        throw std::runtime_error("the engine does not start");
}

TextTest::~TextTest()
{
    m_texts.clear();
    QmkTxt::Text::Shutdown(m_info);
}

TextImp& TextTest::ParagraphText(Paragraphs paragraphs, int32_t width, int32_t height)
{
    return MakeText(paragraphs, RectangleFrame(width, height));
}

TextImp& TextTest::ArtisticText(std::u16string_view chars)
{
    return MakeText({chars}, RectangleFrame(0, 0), {.artistic = true});
}

TextImp& TextTest::MakeText(Paragraphs paragraphs, const FRAMEDATA& frame, const TXT_CreateOptions& options,
                            const Styles::Style* style)
{
    TextImp& text = Keep(CreateTEXT(m_info, &frame, nullptr, style, options));
    for (int32_t index = 0; std::u16string_view chars : paragraphs) {
        if (index > 0) {
            const NewParagraphOptions inStyle{.style = style};
            text._Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(text, CGlbLang("ENU"), inStyle));
        }
        AppendChars(text._Paragraph(index++), chars);
    }
    return text;
}

TextImp& TextTest::Keep(QmkTxt::Text* text)
{
    if (!text)
        throw std::runtime_error("no text was made");
    return *m_texts.emplace_back(&TextImp::From(*text));
}

void TextTest::Delete(TextImp& text)
{
    std::erase_if(m_texts, [&](const auto& kept) { return kept.get() == &text; });
}
