#include "Picture.h"

#include <QmkFnt/FontManager.h>

#include <cmath>

namespace Typeset {

namespace {

constexpr double kColumnsWidthInches = 6.5;
/// From the top of the heading's line to the top of the columns, in heading sizes.
constexpr double kHeadingLineFactor = 1.6;
constexpr double kGutterInches = 0.3;
constexpr double kBodyPoints = 10.5;
constexpr double kHeadingPoints = 30;
constexpr int32_t kDropCapLines = 3;
/// A word at the end of a line is split only when it would leave a gap wider than this.
constexpr double kHyphenationZonePoints = 6;

/// The arch under the columns: its radius, the room above it for the letters that stand on it, and below it.
constexpr double kArchRadiusInches = 2.2;
constexpr double kArchGapInches = 0.6;
constexpr double kArchFootInches = 0.2;
constexpr double kArchPoints = 20;
/// The control distance, over the radius, that makes a cubic follow a quarter circle.
constexpr double kQuarterCircleControl = 0.5522847498;

constexpr std::u16string_view kHeading = u"Type on the Page";

constexpr std::u16string_view kOpening =
    u"Setting type is the patient craft of turning a stream of characters into lines that a reader can follow "
    u"without noticing the work. Each line is measured against its column, broken where a word ends, and spread "
    u"until both edges stand straight, while the eye is kept from rivers of white down the page.";

constexpr std::u16string_view kMiddle =
    u"A good engine keeps several promises at once. It remembers the font that every character asks for, finds "
    u"another when a script is missing, and measures the shaped glyphs rather than the letters behind them. ";

constexpr std::u16string_view kUnderlined = u"Every line is laid out before it is drawn";

constexpr std::u16string_view kMiddleEnd = u", so the picture and the layout never disagree.";

constexpr std::u16string_view kSteps[] = {
    u"Shape each run of one font into glyphs.",
    u"Break the paragraph into lines that fit.",
    u"Justify, then draw glyphs and decorations.",
};

constexpr std::u16string_view kScripts = u"Some scripts run the other way, or need no spaces:";
constexpr std::u16string_view kArabic = u"\u0627\u0644\u0646\u0635 \u0627\u0644\u0639\u0631\u0628\u064A "
                                        u"\u064A\u064F\u0643\u062A\u0628 \u0645\u0646 \u0627\u0644\u064A\u0645\u064A"
                                        u"\u0646 \u0625\u0644\u0649 \u0627\u0644\u064A\u0633\u0627\u0631.";
constexpr std::u16string_view kHebrew = u"\u05D2\u05DD \u05E2\u05D1\u05E8\u05D9\u05EA \u05E0\u05DB\u05EA\u05D1\u05EA "
                                        u"\u05DE\u05D9\u05DE\u05D9\u05DF \u05DC\u05E9\u05DE\u05D0\u05DC.";
constexpr std::u16string_view kJapanese = u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u306F\u3001\u5358\u8A9E\u306E"
                                          u"\u9593\u306B\u7A7A\u767D\u3092\u5165\u308C\u305A\u306B\u66F8\u304B\u308C"
                                          u"\u307E\u3059\u3002";

constexpr std::u16string_view kClosing =
    u"When the last line of a column is full, the text flows on into the next, and the frame grows only as high "
    u"as the story needs.";

Story MakeHeading(const Engine& engine)
{
    Story heading = Story::Artistic(engine, {kMargin, -(kMargin + FromPoints(kHeadingPoints))});
    heading.AddParagraph(kHeading,
                         {.typeNum = FamilyTypeNum(u"Liberation Sans", ANSI_CHARSET),
                          .size = FromPoints(kHeadingPoints),
                          .weight = kWeightBold},
                         {});
    heading.LayOut();
    return heading;
}

/// Words of six letters or more may be split, leaving two letters before the hyphen and three after it.
TXT_Hyphenate BodyHyphenation()
{
    return {.autoHyphenate = true,
            .minWordLength = 6,
            .minCharsBefore = 2,
            .minCharsAfter = 3,
            .hotZone = FromPoints(kHyphenationZonePoints)};
}

Story MakeBody(const Engine& engine)
{
    const Look body{.typeNum = FamilyTypeNum(u"Liberation Serif", ANSI_CHARSET), .size = FromPoints(kBodyPoints)};
    // Justified English lines split words by the dictionary, so that the spaces between words stay even.
    const TXT_Hyphenate hyphenation = BodyHyphenation();
    const Setting justified{.align = TXT_Justify::Full, .hyphenation = hyphenation};
    // A paragraph that follows another is told by its indent.
    const Setting following{
        .align = TXT_Justify::Full, .firstLineIndent = FromPoints(kBodyPoints), .hyphenation = hyphenation};

    const int32_t top = kMargin + FromPoints(kHeadingPoints * kHeadingLineFactor);
    Story story =
        Story::InColumns(engine, FromInches(kColumnsWidthInches), 2, FromInches(kGutterInches), {kMargin, -top});
    story.AddParagraph(kOpening, body,
                       {.align = TXT_Justify::Full, .dropCapLines = kDropCapLines, .hyphenation = hyphenation});
    story.AddParagraph(kMiddle, body, following);
    Look underlined = body;
    underlined.underline = UNDERLINE::Thin;
    story.Append(kUnderlined, underlined);
    story.Append(kMiddleEnd, body);
    for (const std::u16string_view step : kSteps)
        story.AddParagraph(step, body, {.align = TXT_Justify::Left, .numbered = true});
    story.AddParagraph(kScripts, body, justified);

    Look arabic = body;
    arabic.language = CGlbLang("ARA");
    story.AddParagraph(kArabic, arabic, {.align = TXT_Justify::Right});
    Look hebrew = body;
    hebrew.language = CGlbLang("HEB");
    story.AddParagraph(kHebrew, hebrew, {.align = TXT_Justify::Right});
    Look japanese = body;
    japanese.language = CGlbLang("JPN");
    story.AddParagraph(kJapanese, japanese, {.align = TXT_Justify::Full});
    story.AddParagraph(kClosing, body, following);
    story.LayOut();
    return story;
}

constexpr std::u16string_view kArch = u"Text may also follow a path, over and round";

int32_t BodyBottom(const Story& body)
{
    return kMargin + FromPoints(kHeadingPoints * kHeadingLineFactor) + body.FrameDepth();
}

/// Where the arch stands: the middle of its base, in the page's space.
POINT ArchBase(const Story& body)
{
    const int32_t middle = kMargin + FromInches(kColumnsWidthInches) / 2;
    return {middle, -(BodyBottom(body) + FromInches(kArchGapInches + kArchRadiusInches))};
}

/// Half a circle over the base, from its left end over the top to its right end.
QmkCrv::Polycurve Arch(POINT base)
{
    const int32_t r = FromInches(kArchRadiusInches);
    const auto k = static_cast<int32_t>(std::lround(r * kQuarterCircleControl));
    const auto at = [&](int32_t dx, int32_t dy) { return POINT{base.x + dx, base.y + dy}; };
    QmkCrv::Polycurve path;
    path.MoveTo(at(-r, 0));
    path.CurveTo(at(-r, k), at(-k, r), at(0, r));
    path.CurveTo(at(k, r), at(r, k), at(r, 0));
    return path;
}

Story MakeArch(const Engine& engine, const Story& body)
{
    const POINT base = ArchBase(body);
    Story arch = Story::Artistic(engine, base);
    arch.AddParagraph(kArch,
                      {.typeNum = FamilyTypeNum(u"Liberation Sans", ANSI_CHARSET),
                       .size = FromPoints(kArchPoints),
                       .weight = kWeightBold},
                      {});
    arch.LayOut();
    constexpr int32_t kCentred = 3;
    arch.FitToPath(Arch(base), {.verticalPlacement = FitPlacement::Baseline, .alignment = kCentred});
    return arch;
}

} // namespace

SamplePage::SamplePage(const Engine& engine)
    : heading(MakeHeading(engine)), body(MakeBody(engine)), arch(MakeArch(engine, body))
{}

RECT SamplePage::Page() const
{
    const int32_t right = kMargin + FromInches(kColumnsWidthInches) + kMargin;
    const int32_t bottom = -ArchBase(body).y + FromInches(kArchFootInches) + kMargin;
    return {0, 0, right, -bottom};
}

} // namespace Typeset
