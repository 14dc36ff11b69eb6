// Typesets a UTF-8 file, a paragraph a line, or a sample page, and draws it into a PNG file or lists its lines. It
// shows how a host starts the text engine, fills a text, lays it out and draws it on a device context of its own.

#include "Options.h"
#include "Paragraphs.h"
#include "Picture.h"
#include "Story.h"

#include <BvnPlatform/String.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace Typeset;

/// Between columns.
constexpr double kGutterInches = 0.25;

/// Columns of no width would take no text at all.
void CheckColumnsHaveRoom(const Options& options)
{
    if (options.inches > kGutterInches * (options.columns - 1))
        return;
    std::ostringstream message;
    message << "--width " << options.inches << " leaves no room for " << options.columns << " columns "
            << kGutterInches << " inch apart";
    throw std::invalid_argument(message.str());
}

Story TypesetFile(const Engine& engine, const Options& options)
{
    CheckColumnsHaveRoom(options);
    const std::vector<std::u16string> paragraphs = ReadParagraphs(*options.input);
    const Look look{.typeNum = FamilyTypeNum(BvnPlatform::FromUtf8(options.font), ANSI_CHARSET),
                    .size = FromPoints(options.points)};
    Story story = Story::InColumns(engine, FromInches(options.inches), options.columns, FromInches(kGutterInches));
    for (const std::u16string& paragraph : paragraphs)
        story.AddParagraph(paragraph, look, {.align = options.align});
    story.LayOut();
    return story;
}

void PrintLines(const Story& story)
{
    for (const std::u16string& line : story.Lines())
        std::cout << BvnPlatform::ToUtf8(line) << '\n';
}

int Run(const Options& options)
{
    const Engine engine;
    if (!options.input) {
        const SamplePage page(engine);
        if (options.lines) {
            PrintLines(page.heading);
            PrintLines(page.body);
            return EXIT_SUCCESS;
        }
        DrawPage(page, options.output);
        return EXIT_SUCCESS;
    }

    const Story story = TypesetFile(engine, options);
    if (options.lines)
        PrintLines(story);
    else
        DrawStory(story, options.output);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(ReadOptions(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "typeset: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
