/*
 * Turns the command line into an Options whose values are already checked. The parser writes
 * straight into the fields, and their initial values serve as the defaults that the help shows.
 * Validators refuse a bad number or alignment during parsing, with a message that quotes what was
 * typed. Whatever the parser throws, other than the call for help, leaves as
 * std::invalid_argument, so callers need to know nothing of CLI11.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Typeset {

namespace {

// What the example can set; the engine takes more.
constexpr double kSmallestPoints = 1, kLargestPoints = 1000;
// The help texts below spell these limits out by hand, so a change here must be made there too.
constexpr double kNarrowestInches = 0.5, kWidestInches = 100;
constexpr int kMostColumns = 8;

// AlignmentName looks up lower-cased input here, so the keys must be in lower case.
const std::map<std::string, TXT_Justify> kAlignments = {
    {"left", TXT_Justify::Left},
    {"centre", TXT_Justify::Centre},
    {"right", TXT_Justify::Right},
    {"justify", TXT_Justify::Full},
};

/// The whole of the text as a number, read the same whatever the locale.
template <typename Number>
bool ReadNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Anything left unread refuses the text: "12pt" stops at the "p". from_chars skips no leading
    // space and takes no plus sign, so " 12" and "+12" fail too.
    return error == std::errc{} && stop == end;
}

/// Takes a number from `low` to `high`, and says which it wants otherwise.
template <typename Number>
CLI::Validator Between(Number low, Number high)
{
    std::ostringstream wanted;
    wanted << (std::is_integral_v<Number> ? "a whole number" : "a number") << " from " << low << " to " << high;
    // The wording is captured by value because the parser calls this after Between has returned.
    // An empty answer means the input is accepted.
    const auto check = [=, wanted = wanted.str()](std::string& input) -> std::string {
        Number value{};
        // "nan" reads as a floating-point number but fails both comparisons, so it is refused.
        if (ReadNumber(input, value) && value >= low && value <= high)
            return {};
        return "'" + input + "' is not " + wanted;
    };
    return CLI::Validator(check, "");
}

/// Takes one of the alignments' names in any case, and leaves it in lower case.
CLI::Validator AlignmentName()
{
    const auto check = [](std::string& input) -> std::string {
        // The parameter is unsigned because tolower is undefined for the negative values that a
        // plain char can hold.
        std::ranges::transform(input, input.begin(), [](unsigned char c) { return std::tolower(c); });
        if (kAlignments.contains(input))
            return {};
        return "'" + input + "' is not left, centre, right or justify";
    };
    return CLI::Validator(check, "");
}

} // namespace

Options ReadOptions(int argc, char** argv)
{
    // The parser keeps references to these variables, so they must outlive the call to parse.
    Options options;
    std::string input;
    std::string align = "left";
    CLI::App app("Typesets a UTF-8 file, a paragraph a line, or a sample page, into a picture.", "typeset");
    app.add_option("file", input, "The text to typeset; without one, a sample page")->type_name("FILE");
    app.add_option("-o,--output", options.output, "The picture to write")->type_name("OUT.png")->capture_default_str();
    app.add_option("--font", options.font, "The family of the text")->type_name("NAME")->capture_default_str();
    app.add_option("--size", options.points, "The type size in points, from 1 to 1000")
        ->type_name("POINTS")
        ->capture_default_str()
        ->check(Between(kSmallestPoints, kLargestPoints));
    app.add_option("--width", options.inches, "The width of the frame in inches, from 0.5 to 100")
        ->type_name("INCHES")
        ->capture_default_str()
        ->check(Between(kNarrowestInches, kWidestInches));
    app.add_option("--columns", options.columns, "How many columns the frame has, from 1 to 8")
        ->type_name("N")
        ->capture_default_str()
        ->check(Between(1, kMostColumns));
    app.add_option("--align", align, "How lines are aligned: left, centre, right or justify")
        ->type_name("HOW")
        ->capture_default_str()
        ->transform(AlignmentName());
    app.add_flag("--lines", options.lines, "Print the characters of each line instead of drawing");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        std::exit(EXIT_SUCCESS);
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }
    // Left unset when no file is named, which is what selects the sample page.
    if (!input.empty())
        options.input = input;
    // Cannot miss: the value is either the initial "left" or a name that the validator found in
    // this map.
    options.align = kAlignments.at(align);
    return options;
}

} // namespace Typeset
