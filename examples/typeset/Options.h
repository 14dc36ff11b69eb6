#pragma once

#include <QmkTxt/ParagraphRecords.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Typeset {

/// What the command line asks for.
struct Options
{
    /// None typesets the sample page.
    std::optional<std::filesystem::path> input;
    std::filesystem::path output = "page.png";
    std::string font = "Liberation Serif";
    double points = 11;
    double inches = 6;
    int columns = 1;
    TXT_Justify align = TXT_Justify::Left;
    /// Prints the lines in place of the picture.
    bool lines = false;
};

/// Exits for --help; throws std::invalid_argument with a line for the user for anything it cannot take.
Options ReadOptions(int argc, char** argv);

} // namespace Typeset
