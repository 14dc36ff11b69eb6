/*
 * Builds the texts in a fixed order: the styled story, the artistic banner, then the empty text.
 * Each goes through NewText, and one that cannot be made is left out, so callers must allow for a
 * shorter list.
 */
#include "support/Samples.h"

#include <QmkTxt/Attributes.h>
#include <QmkTxt/Ranges.h>

#include <string_view>

#include "core/TextImp.h"
#include "support/Engine.h"

namespace fuzzing {

namespace {

// In units of 254000 to the inch, with 72 points to the inch: 18 * 254000 / 72 = 63500.
constexpr int32_t kEighteenPoints = 18 * 254000 / 72;

// Expects at least two paragraphs, the first of five characters and the second of four: the ranges
// cover "Title" and "Body".
void Style(TextImp& text)
{
    TXT_Attributes centred;
    centred.SetJustify(TXT_Justify::Centre);
    centred.SetUseJustify(true);
    centred.SetBeforeParaSpacing(4321);
    centred.SetUseBeforeParaSpacing(true);
    text.SetTextAttributes(centred, QmkTxt::CharRange{{0, 0}, {0, 5}});

    TXT_Attributes large;
    const CGlbLang english("ENU");
    large.SetTypeSize(english, kEighteenPoints);
    large.SetUseTypeSize(english, true);
    text.SetTextAttributes(large, QmkTxt::CharRange{{1, 0}, {1, 4}});
}

} // namespace

std::vector<std::unique_ptr<TextImp>> SampleTexts()
{
    std::vector<std::unique_ptr<TextImp>> texts;
    const std::u16string_view story[] = {u"Title", u"Body text\twith a tab, a well-known word and \u05E9\u05DC\u05D5\u05DD.",
                                         u"\u65E5\u672C\u8A9E \uFB01 e\u0301"};
    if (std::unique_ptr<TextImp> text = NewText(story)) {
        Style(*text);
        texts.push_back(std::move(text));
    }
    const std::u16string_view banner[] = {u"Artistic"};
    if (std::unique_ptr<TextImp> text = NewText(banner, true))
        texts.push_back(std::move(text));
    if (std::unique_ptr<TextImp> text = NewText({}))
        texts.push_back(std::move(text));
    return texts;
}

} // namespace fuzzing
