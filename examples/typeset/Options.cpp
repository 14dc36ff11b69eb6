#include "Options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <map>
#include <stdexcept>

namespace Typeset {

namespace {

// What the example can set; the engine takes more.
constexpr double kSmallestPoints = 1, kLargestPoints = 1000;
constexpr double kNarrowestInches = 0.5, kWidestInches = 100;
constexpr int kMostColumns = 8;

const std::map<std::string, TXT_Justify> kAlignments = {
    {"left", TXT_Justify::Left},
    {"centre", TXT_Justify::Centre},
    {"right", TXT_Justify::Right},
    {"justify", TXT_Justify::Full},
};

} // namespace

Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::string input;
    CLI::App app("Typesets a UTF-8 file, a paragraph a line, or a sample page, into a picture.", "typeset");
    app.add_option("file", input, "The text to typeset; without one, a sample page");
    app.add_option("-o,--output", options.output, "The picture to write")->capture_default_str();
    app.add_option("--font", options.font, "The family of the text")->capture_default_str();
    app.add_option("--size", options.points, "The type size in points")
        ->capture_default_str()
        ->check(CLI::Range(kSmallestPoints, kLargestPoints));
    app.add_option("--width", options.inches, "The width of the frame in inches")
        ->capture_default_str()
        ->check(CLI::Range(kNarrowestInches, kWidestInches));
    app.add_option("--columns", options.columns, "How many columns the frame has")
        ->capture_default_str()
        ->check(CLI::Range(1, kMostColumns));
    app.add_option("--align", options.align, "How lines are aligned: left, centre, right or justify")
        ->transform(CLI::CheckedTransformer(kAlignments, CLI::ignore_case));
    app.add_flag("--lines", options.lines, "Print the characters of each line instead of drawing");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        std::exit(EXIT_SUCCESS);
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }
    if (!input.empty())
        options.input = input;
    return options;
}

} // namespace Typeset
