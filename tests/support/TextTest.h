#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "support/Printers.h"
#include "support/StyleTest.h"

inline constexpr int32_t kInch = 254000;

/// A rectangular frame of one column.
FRAMEDATA RectangleFrame(int32_t width, int32_t height, uint64_t id = 1);

/// Every character of a paragraph, whatever its kind.
std::u16string CharsOf(const PARAGRAPH& paragraph);
std::vector<std::u16string> ParagraphsOf(const TextImp& text);

/// Adds characters at the end of a paragraph, as typing them in that language would.
void AppendChars(PARAGRAPH& paragraph, std::u16string_view chars, CGlbLang language = CGlbLang("ENU"));

/// The base of every test that needs texts: a started engine, and texts that live until the test ends.
class TextTest : public StyleTest
{
protected:
    using Paragraphs = std::initializer_list<std::u16string_view>;

    TextTest();
    ~TextTest() override;

    /// In the default style, with one frame whose identity is 1.
    TextImp& ParagraphText(Paragraphs paragraphs, int32_t width = 6 * kInch, int32_t height = 9 * kInch);
    TextImp& ArtisticText(std::u16string_view chars);
    TextImp& MakeText(Paragraphs paragraphs, const FRAMEDATA& frame, const TXT_CreateOptions& options = {},
                      const Styles::Style* style = nullptr);

    /// Takes over a text that the test has made itself.
    TextImp& Keep(QmkTxt::Text* text);
    void Delete(TextImp& text);

    /// Its `initData` may be changed, to give the engine a callback or a document.
    TEXTINFO* m_info;

private:
    std::vector<std::unique_ptr<TextImp>> m_texts;
};
