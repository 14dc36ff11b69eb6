#pragma once

#include <BvnCharacter/GlbLang.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/Text.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TEXTINFO;

namespace Typeset {

inline constexpr int32_t kUnitsPerInch = 254000;
inline constexpr double kPointsPerInch = 72;

int32_t FromInches(double inches);
int32_t FromPoints(double points);

/// The engine, started for as long as this lives.
class Engine
{
public:
    /// Throws std::runtime_error when it cannot start.
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    TEXTINFO* Info() const { return m_info; }

private:
    TEXTINFO* m_info;
};

/// The type number of an installed family. Throws std::runtime_error when there is none of that name.
int FamilyTypeNum(std::u16string_view family, uint8_t charSet);

/// What some characters look like. Zeros keep what the text has.
struct Look
{
    /// For Latin letters; the other scripts keep their own fonts.
    int typeNum = 0;
    int32_t size = 0;
    uint32_t weight = 0;
    UNDERLINE underline = UNDERLINE::None;
    CGlbLang language = CGlbLang("ENU");
};

/// How a paragraph is set.
struct Setting
{
    TXT_Justify align = TXT_Justify::Left;
    /// Lines that a drop cap reaches down; 0 for none.
    int32_t dropCapLines = 0;
    /// An entry of a list numbered 1., 2., 3.
    bool numbered = false;
    int32_t firstLineIndent = 0;
    /// When set, a word that does not fit may be split where the writing tools' dictionary allows it.
    std::optional<TXT_Hyphenate> hyphenation;
};

/// A text in one frame, filled paragraph by paragraph, laid out and drawn.
class Story
{
public:
    /// A paragraph text whose frame is as high as its text needs, its top left corner at the origin on the page.
    static Story InColumns(const Engine& engine, int32_t width, int columns, int32_t gutter, POINT origin = {});
    /// Artistic text, which starts from the origin on its first baseline.
    static Story Artistic(const Engine& engine, POINT origin);

    Story(Story&&) noexcept;
    Story& operator=(Story&&) noexcept;
    ~Story();

    /// Adds a paragraph, in the look, set so. Pieces of other looks are added with Append.
    void AddParagraph(std::u16string_view chars, const Look& look, const Setting& setting);
    void Append(std::u16string_view chars, const Look& look);

    /// Throws std::runtime_error when the layout fails or leaves text out.
    void LayOut();
    /// Lays the text out along the path, which is in the page's space. Throws std::runtime_error when it cannot.
    void FitToPath(const QmkCrv::Polycurve& path, const FITTEXTDATA& settings);
    /// The characters of each laid-out line, without the paragraph's end.
    std::vector<std::u16string> Lines() const;

    QmkTxt::Text& Text() const;
    QmkTxt::FrameID Frame() const;
    /// How far below its top the frame ends, once laid out.
    int32_t FrameDepth() const;

private:
    explicit Story(QmkTxt::Text* text);
    /// At the end of the last paragraph, or of a new one after it.
    void AppendChars(std::u16string_view chars, CGlbLang language, bool newParagraph);

    std::unique_ptr<QmkTxt::Text> m_text;
    bool m_empty = true;
};

} // namespace Typeset
