#pragma once

#include <array>
#include <cstdint>

#include <BvnCharacter/GlbLang.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/Results.h>
#include <QmkTxt/TextCallbacks.h>

class WFillHandle;
class WOutlineHandle;
class WStyle;

// What a host asks of a text's characters, and what it is told.

/// The characters that a copy takes.
enum class TEXT_TYPE : int32_t
{
    Text = 1, ///< Plain ones from the space upwards.
    Marked = 2,
    All = 3,
};

/// A unit of text around a position.
enum class TEXT_RANGE : int32_t
{
    Word = 1,
    Sentence = 2,
    Paragraph = 3,
    WholeParagraph = 4, ///< The same as Paragraph.
    Selection = 5,
};

struct TXT_SegmentRequest
{
    /// Empty paragraphs from this one on are passed over.
    int32_t paragraph = 0;
    QmkTxt::SimpleCharRange characters;
    TEXT_TYPE type = TEXT_TYPE::All;
    bool stopAtLanguageChange = false;
    /// Stops where words that the user has chosen to ignore begin or end.
    bool stopAtIgnoredWords = false;
    /// Writes a dash for a non-breaking hyphen, and a space for a special one.
    bool normalize = false;
};

struct TXT_SampleRequest
{
    /// Raised to the start of the text's operating range.
    QmkTxt::CharIndex start{0, 0};
    TEXT_RANGE unit = TEXT_RANGE::Paragraph;
    TEXT_TYPE type = TEXT_TYPE::All;
    /// Puts CRETURN between paragraphs. Not with TEXT_TYPE::Text.
    bool joinParagraphs = false;
};

struct TXT_CopyResult
{
    /// BufferFull; MoreFollows at the end of what was asked for or at a stop; NothingDone for empty paragraphs;
    /// NotSupported for an unknown type or unit, and for a segment whose paragraph ends first.
    TXT_RESULT result = TXT_RESULT::MoreFollows;
    int32_t scanned = 0;
    /// Without the terminator.
    int32_t written = 0;
    /// Of a segment that stops at a change of language.
    CGlbLang language;
    /// Of a sample: the first paragraph that it has not finished.
    int32_t nextParagraph = 0;
};

struct TXT_SampleOptions
{
    /// Puts CRETURN after paragraphs, unless only printable characters are wanted.
    bool paragraphBreaks = false;
    /// While the text is edited, takes what is selected and no more. Otherwise the sample runs on to the end of the
    /// paragraph, and at a caret reaches back until it has five characters.
    bool exactSelection = false;
    bool printableOnly = false;
    bool stopAtLanguageChange = false;
    /// Leaves out formatting codes that show nothing, and writes the others in their simple form.
    bool simplifyFormatting = false;
};

/// The counts of words and characters are added to, so one record can sum up a document.
struct TXT_Statistics
{
    static constexpr int32_t kMaxLanguages = 50;

    struct LanguageCount
    {
        CGlbLang language;
        int32_t characters = 0;
    };

    bool artistic = false;
    bool paragraphText = false;
    /// These three are filled for paragraph text only.
    int32_t frames = 0;
    int32_t emptyFramesAtEnd = 0;
    int32_t paragraphs = 0;
    int32_t lines = 0;
    int32_t words = 0;
    int32_t characters = 0;
    /// In the order of their first appearance. Further languages are not listed.
    int32_t languageCount = 0;
    std::array<LanguageCount, kMaxLanguages> languages{};
    /// Some of the text does not fit into its frames.
    bool overflows = false;
};

/// The look that prevails in a frame. The pointers may be null, and hold until the text changes.
struct TXT_StatusInfo
{
    const WFillHandle* fill = nullptr;
    const WOutlineHandle* outline = nullptr;
    int typeNum = 0;
    FONTSTYLE typeStyle;
    int32_t typeSize = 0;
    int32_t largestTypeSize = 0;
    CGlbLang language;
    /// The first paragraph's.
    const WStyle* legacyStyle = nullptr;
    int32_t characters = 0;
    /// Those that leave ink.
    int32_t printableCharacters = 0;
};

/// Which of a paragraph's own fonts are reported.
enum class FontEnumeration
{
    /// That of each language category, where it really is a font of that script.
    AllScripts = 0,
    /// The Latin one and, in an East-Asian or right-to-left window, the East-Asian one.
    ForWindow = 1,
};
