/*
 * Builds the stories that the benchmarks measure, from a source text that is read once and
 * repeated or cut to the length asked for. Engine, body style and source are each made on first
 * use and then shared, so the first caller pays for them. A story is filled paragraph by paragraph
 * with shaping put off, and only then given its pages, because their number comes from the
 * characters it holds. Laying it out is left to the caller.
 */
#include "Story.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <QmkTxt/StyleDefaults.h>
#include <control/Fonts.h>

#include "core/ParagraphArray.h"
#include "core/TextImp.h"

namespace {

// An inch is 254000 units, which makes a millimetre 10000.
constexpr int32_t kInch = 254000;
/// Well below what a page holds.
constexpr size_t kCharactersPerPage = 2000;
constexpr size_t kParagraphsPerPage = 40;

// Lines gather into the last paragraph until a blank one opens another. The lines "a  b", "c",
// blank, blank, "d" give "a b c", "" and "d", and the empty one is erased at the end.
std::vector<std::u16string> ReadParagraphs()
{
    const char* named = std::getenv("QMKTXT_BENCH_TEXT");
    const std::string path = named ? named : "/usr/share/common-licenses/GPL-3";
    std::ifstream file(path);

    std::vector<std::u16string> paragraphs(1);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        bool blank = true;
        // `blank` is cleared only after a word has been read, so a line of nothing but spaces also
        // ends a paragraph.
        for (std::string word; words >> word; blank = false)
            paragraphs.back() += (paragraphs.back().empty() ? u"" : u" ") + BvnPlatform::FromUtf8(word);
        if (blank)
            paragraphs.emplace_back();
    }
    std::erase(paragraphs, u"");
    // A file that could not be opened ends here as well, as it yields no lines. Prose divides by
    // the number of paragraphs and needs at least one.
    if (paragraphs.empty())
        throw std::runtime_error("no text in " + path);
    return paragraphs;
}

/// One engine serves the whole run.
TEXTINFO* Engine()
{
    static TEXTINFO* const info = [] {
        HostControl::UsePinnedFonts();
        RegisterTextStyleCategories();
        TEXTINITDATA data;
        return QmkTxt::Text::Initialize(&data);
    }();
    return info;
}

const Styles::Style& BodyStyle()
{
    // Static, so the address that MakeStory hands out stays good for the whole run.
    static const Styles::Style style = [] {
        TXT_Attributes attributes;
        GetDefaultParagraphTextAttribs(attributes, /*rgb=*/true);
        attributes.SetTypeNum(CharacterStyle::Latin, HostControl::TypeNumOf(BvnPlatform::FromUtf8(kStoryFamily)));
        attributes.SetJustify(TXT_Justify::Full);
        return attributes.GetStyleset();
    }();
    return style;
}

// Heights run downwards as negative numbers, hence the sign. The number becomes the frame's ID and
// must differ from page to page.
FRAMEDATA Page(uint64_t number)
{
    FRAMEDATA page(true);
    page.SetID(QmkTxt::FrameID{number});
    page.SetColumns({.count = 1, .equalWidth = true, .column = {{{6 * kInch, 0}}}});
    page.SetRectangleHeight(-9 * kInch);
    return page;
}

/// Enough pages for that much text, and two more.
void AddPages(TextImp& text, size_t characters, size_t paragraphs)
{
    // 100000 characters in 250 paragraphs take 50 + 6 + 2 = 58 pages. Both divisions round down,
    // and the two extra pages make up for what they drop.
    const size_t pages = characters / kCharactersPerPage + paragraphs / kParagraphsPerPage + 2;
    // Numbering goes on from the frames already there, so a second call repeats no ID and adds
    // only what is lacking: MakeEmptyStory starts from two pages and goes on at 3.
    for (auto number = static_cast<uint64_t>(text.NumFrames()) + 1; number <= pages; ++number)
        text.InsertFrame(Page(number), QmkTxt::FrameID::Null, /*after=*/true);
}

} // namespace

TEXTINFO& StoryEngine()
{
    return *Engine();
}

std::vector<std::u16string> Prose(size_t characters)
{
    static const std::vector<std::u16string> source = ReadParagraphs();
    std::vector<std::u16string> prose;
    while (characters > 0) {
        // The last paragraph is cut to fit: from a source of 60 and 50 characters, 130 come out as
        // 60, 50 and 20. No source paragraph is empty, so each round brings the count down and the
        // loop ends.
        prose.push_back(source[prose.size() % source.size()].substr(0, characters));
        characters -= prose.back().size();
    }
    return prose;
}

std::unique_ptr<TextImp> MakeStory(const std::vector<std::u16string>& paragraphs)
{
    TEXTINFO* const engine = Engine();
    const FRAMEDATA firstPage = Page(1);
    std::unique_ptr<TextImp> text(&TextImp::From(*CreateTEXT(engine, &firstPage, nullptr, &BodyStyle(), {})));

    const CGlbLang english = CharacterStyle::Latin;
    for (int32_t index = 0; const std::u16string& chars : paragraphs) {
        // A new text already has its first paragraph, so only the later ones are inserted. An
        // empty list leaves that one paragraph empty.
        if (index > 0) {
            const NewParagraphOptions options{.style = &BodyStyle()};
            text->_Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(*text, english, options));
        }
        PARAGRAPH& paragraph = text->_Paragraph(index++);
        for (const CGlbChar code : CGlbChar::WStrToGlbStr(chars))
            paragraph.InsertChar(paragraph.NumCharacters(), {.code = code, .language = english}, Reshape::Later);
    }

    AddPages(*text, static_cast<size_t>(text->NumCharacters()), paragraphs.size());
    return text;
}

std::unique_ptr<TextImp> MakeEmptyStory(size_t characters, size_t paragraphs)
{
    std::unique_ptr<TextImp> text = MakeStory({u""});
    AddPages(*text, characters, paragraphs);
    return text;
}
