/*
 * Lays out eight different texts on eight threads while a ninth keeps drawing another text, then
 * repeats the work one piece at a time and expects the same results. Layouts are compared as
 * strings that describe their lines, and drawings as raster bytes and counts of inked pixels. The
 * texts are made on the main thread before the others start, so only layout and drawing overlap.
 * The runs in turn have to come last, because they would otherwise fill the shared caches first.
 */
#include <atomic>
#include <functional>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include <BvnClr/ColorContext.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/GlyphRaster.h>
#include <QmkGfx/Port.h>
#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/GlyphRun.h>
#include <QmkTxt/IFitToPath.h>
#include <QmkTxt/RenderDevDVX.h>
#include <control/DeviceContexts.h>
#include <control/Fonts.h>

#include "format/PathShapes.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;

namespace {

constexpr CGlbLang kEnglish("ENU");
constexpr CGlbLang kHebrew("HEB");
constexpr CGlbLang kArabic("ARA");
constexpr CGlbLang kJapanese("JPN");
// The pages are filled with this colour, and pixels of any other colour count as ink.
constexpr COLORREF kPaper = RGB(255, 255, 255);
// Must equal the number of entries that EightLayouts returns, which the test asserts: it sizes the
// latch and ends the drawing loop.
constexpr int kFormattingThreads = 8;

// Describes only a typeface and a size, for one language category. Each value is set together with
// its use flag, which marks it as part of the record.
TXT_Attributes Look(std::u16string_view family, uint8_t charSet, int32_t size, CGlbLang category)
{
    TXT_Attributes record;
    record.SetUseFontProperty(category, FontProperty::TypeNum, true);
    record.SetTypeNum(category, HostControl::TypeNumOf(family, charSet));
    record.SetUseFontProperty(category, FontProperty::TypeSize, true);
    record.SetTypeSize(category, size);
    return record;
}

// Covers whole paragraphs; the last index is inclusive, hence the count less one.
void Dress(TextImp& text, const TXT_Attributes& look)
{
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        ApplyToChars(paragraph, 0, paragraph.NumCharacters() - 1, look);
}

/// Everything that the layout decides about a line: its characters, frame and column, where its baseline starts, its
/// width, and where each of its glyphs is drawn.
std::vector<std::string> LinesOfText(const Text& text)
{
    // Plain strings let two layouts be compared with one EXPECT_EQ, and a mismatch prints the line
    // that differs.
    std::vector<std::string> lines;
    for (int32_t index = 0; index < text.NumLines(); ++index) {
        const IFormattedLine& line = text.Line(index);
        std::ostringstream out;
        out << line.GetParagraphIndex() << ':' << line.GetFirstCharIndex() << '-' << line.GetLastCharIndex() << " in "
            << line.GetFrameIndex() << '.' << line.GetColumnIndex() << " at (" << line.GetPosition().x << ", "
            << line.GetPosition().y << ") width " << line.GetWidth() << " glyphs";
        std::vector<CGlbChar> glyphs;
        std::vector<POINT> positions;
        std::vector<std::shared_ptr<WGlyphCluster>> clusters;
        const IRunContainer& runs = line.GetRuns();
        for (int32_t run = 0; run < runs.GetCount(); ++run)
            runs.GetRun(run).ConvertToLegacyChars(glyphs, positions, clusters, IBvnGlyphRun::OtherDevice, true);
        // Raw glyph values are written beside their positions, so a different glyph at the same
        // place shows up as well.
        for (size_t i = 0; i < glyphs.size(); ++i)
            out << ' ' << glyphs[i].ToRaw() << '@' << positions[i].x << ',' << positions[i].y;
        lines.push_back(out.str());
    }
    return lines;
}

/// A family in the character set that it is looked up in.
struct Family
{
    std::u16string_view name;
    uint8_t charSet = ANSI_CHARSET;
};

/// A text, and how a host lays it out: by formatting its frame, or by fitting it to a path.
struct Layout
{
    // Called twice for each layout, once for the threads and once for the run alone, so it has to
    // build a new text every time.
    std::function<TextImp&()> make;
    // Runs on a thread of its own in the first round and returns whether the layout succeeded.
    std::function<bool(TextImp&)> layOut;
};

/// The bits of glyph rasters and the pixels of a drawn text, which another thread makes again and again.
struct Pictures
{
    std::vector<std::vector<uint8_t>> rasters;
    int64_t skiaPixels = 0;
    int64_t portPixels = 0;

    // Lets a whole round of drawing be compared at once.
    bool operator==(const Pictures&) const = default;
};

/// The texts come in sizes that no other test sets, so that they meet the engine's and the stand-in's shared caches
/// without the answers that they need: the threads add those at once, while others look them up.
class ConcurrentLayout : public TextTest
{
protected:
    static constexpr int32_t kColumnGap = kInch / 4;

    std::vector<Layout> EightLayouts()
    {
        // Copied into the returned entries. The other lambdas capture by reference but reach only
        // the fixture, so they can still be called after this function has returned.
        const auto format = [](TextImp& text) { return text.FormatFrame(0); };
        return {
            {[&]() -> TextImp& {
                 return Dressed(ParagraphText({Words(160), Words(90)}, 3 * kInch), u"Liberation Serif", 10163);
             },
             format},
            {[&]() -> TextImp& { return Dressed(ParagraphText({Words(220)}, 5 * kInch), u"Inter", 7621); }, format},
            {[&]() -> TextImp& {
                 return Dressed(ParagraphText({u"שלום עולם " + Words(60) + u" מה שלומך היום"}, 2 * kInch), u"Arial",
                                12707, kHebrew, HEBREW_CHARSET);
             },
             format},
            {[&]() -> TextImp& {
                 return InLanguage(u"مرحبا بالعالم كيف حالك اليوم يا صديقي العزيز ", 12, kArabic, u"Noto Naskh Arabic",
                                   ARABIC_CHARSET, 10159);
             },
             format},
            {[&]() -> TextImp& {
                 return InLanguage(u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。", 6, kJapanese,
                                   u"IPAGothic", SHIFTJIS_CHARSET, 10151);
             },
             format},
            {[&]() -> TextImp& {
                 // Three columns of two inches make the text flow from one column into the next,
                 // which the frame and column numbers in the compared strings reveal.
                 TextImp& text = MakeText({Words(400)}, ColumnsFrame(3, 2 * kInch, kColumnGap, 3 * kInch));
                 return Dressed(text, u"EB Garamond", 10169);
             },
             format},
            {[&]() -> TextImp& {
                 return Dressed(MakeText({Words(120)}, ShapedFrame(PathShapes::Circle(2 * kInch, false))),
                                u"Liberation Sans", 10177);
             },
             format},
            {[&]() -> TextImp& {
                 return Dressed(ArtisticText(u"Round and round the garden"), u"Liberation Serif", 20333);
             },
             [](TextImp& text) {
                 // Artistic text has no frame to wrap in here: it is fitted to the circle, and a
                 // nonzero result counts as success.
                 return text.APIFitToPath().FitTextToPath(PathShapes::Circle(2 * kInch, true), FITTEXTDATA{}, false,
                                                          text.GetFrameID(0), nullptr) != 0;
             }},
        };
    }

    // Returns the text that it was given, so that making and dressing fit into one expression.
    TextImp& Dressed(TextImp& text, std::u16string_view family, int32_t size, CGlbLang category = kEnglish,
                     uint8_t charSet = ANSI_CHARSET)
    {
        Dress(text, Look(family, charSet, size, category));
        return text;
    }

    /// A paragraph text of the phrase, typed that many times in the language.
    TextImp& InLanguage(std::u16string_view phrase, int times, CGlbLang language, std::u16string_view family,
                        uint8_t charSet, int32_t size)
    {
        // The paragraph starts empty so that its direction can be set before the first phrase
        // arrives, and so that the phrases are appended with their language.
        TextImp& text = ParagraphText({u""}, 2 * kInch);
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.Characters().SetRTLEnabled(language.IsRTL());
        paragraph.SetParaRTL(language.IsRTL());
        for (int i = 0; i < times; ++i)
            AppendChars(paragraph, phrase, language);
        // The look is set for the category of the same language, as a look for English would name
        // a face for other characters.
        return Dressed(text, family, size, language, charSet);
    }

    /// Glyph rasters of several fonts, and one text drawn on a Skia device and through a drawing port.
    Pictures Draw(TextImp& drawn) const
    {
        Pictures pictures;
        const std::pair<Family, std::u32string_view> glyphs[] = {
            {{u"Liberation Serif"}, U"gQ&"},
            {{u"Inter"}, U"gQ&"},
            {{u"Noto Naskh Arabic", ARABIC_CHARSET}, U"\u0628\u0645"}};
        for (const auto& [family, chars] : glyphs) {
            // One font serves all characters of its row and is released at the end of the
            // iteration.
            const ScopedFont font(
                {HostControl::TypeNumOf(family.name, family.charSet), FONTSTYLE(kWeightNormal), 300, nullptr, {}, 0});
            for (const char32_t ch : chars) {
                RECT rect{};
                HMEM block = nullptr;
                // The entry is added before the glyph is fetched. A failed fetch thus leaves an
                // empty raster in its place, which keeps the order of the others and is caught by
                // the check on the run alone.
                std::vector<uint8_t>& raster = pictures.rasters.emplace_back();
                if (!NVKGetFontBitmapFromRas(font, CGlbChar(ch), rect, block))
                    continue;
                const auto* bits = static_cast<const uint8_t*>(MEMMANLock(block));
                // The bytes are copied out because the block is freed right after.
                raster.assign(bits, bits + MEMMANGetSize(block));
                MEMMANFree(block);
            }
        }

        // The height is negative because y grows upwards and the page extends down from its top
        // edge.
        const RECT page{0, 0, 4 * kInch, -3 * kInch};
        {
            HostControl::PageBitmap bitmap(page, 72);
            bitmap.Fill(kPaper);
            const auto device =
                std::make_shared<WRenderDevSkia>(bitmap.DC(), PXRV_TE_PaletteDisplayData{},
                                                 ColorSystem::ColorContext::GetApplicationDefaultColorContext());
            const DISPATTRIB attributes;
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so
            // cannot be used in a function that returns Pictures.
            EXPECT_EQ(drawn.RenderFrameDisplayContent(device, {.attributes = &attributes}), TXT_RESULT::Done);
            pictures.skiaPixels = bitmap.CountInked(kPaper);
        }
        {
            // A new bitmap, so that ink from the Skia device is not counted again for the port.
            HostControl::PageBitmap bitmap(page, 72);
            bitmap.Fill(kPaper);
            const PLM_GRAPHICSTATE state = PLMInitGraphicState(bitmap.DC());
            UDIPort* port = UDICreatePort(UdiPortKind::Display, &state);
            const DISPATTRIB attributes;
            EXPECT_EQ(drawn.RenderToUdiPort(port, drawn.GetFrameID(0), &attributes), TXT_RESULT::Done);
            // The port is a plain pointer created in this block, so it is destroyed by hand. The
            // check above does not return early and so cannot skip this.
            UDIDestroyPort(port);
            pictures.portPixels = bitmap.CountInked(kPaper);
        }
        return pictures;
    }
};

TEST_F(ConcurrentLayout, EightTextsLaidOutAtOnceBesideDrawingComeOutAsEachAlone)
{
    const std::vector<Layout> layouts = EightLayouts();
    ASSERT_EQ(static_cast<int>(layouts.size()), kFormattingThreads);
    // The pointers are read again after the second round of texts has been made, so the fixture
    // has to keep both rounds alive.
    std::vector<TextImp*> texts;
    for (const Layout& layout : layouts) {
        texts.push_back(&layout.make());
        ASSERT_TRUE(texts.back()->CanFormatOnBackgroundThread());
    }
    // Laid out before the threads start, so the drawing thread does not have to format it first.
    TextImp& drawn = Formatted(ParagraphText({Words(80)}, 4 * kInch, 3 * kInch));

    // One more than the formatting threads, for the one that draws. All nine wait here, so that
    // none finishes before the others have begun.
    std::latch start(kFormattingThreads + 1);
    std::atomic<int> laidOut = 0;
    // Each thread writes its own element, so they are not packed bits.
    std::vector<char> succeeded(kFormattingThreads);
    // Only the drawing thread adds to this, and the test reads it after that thread has been
    // joined, so it needs no lock.
    std::vector<Pictures> drawnMeanwhile;
    {
        // The jthreads join when this block ends. Everything that they refer to is declared
        // outside it and outlives them.
        std::vector<std::jthread> threads;
        threads.emplace_back([&] {
            start.arrive_and_wait();
            // Draws at least once, even if all layouts finish first, and goes on until the eighth
            // is done.
            do
                drawnMeanwhile.push_back(Draw(drawn));
            while (laidOut < kFormattingThreads);
        });
        for (int i = 0; i < kFormattingThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                succeeded[i] = layouts[i].layOut(*texts[i]);
                // Counted whether or not the layout succeeded, because the drawing loop would
                // never end if a failure were left out.
                ++laidOut;
            });
    }

    // Then each alone, in turn.
    for (int i = 0; i < kFormattingThreads; ++i) {
        // A second text from the same recipe, laid out with no other thread running, gives the
        // expected lines.
        TextImp& text = layouts[i].make();
        ASSERT_TRUE(layouts[i].layOut(text)) << i;
        const std::vector<std::string> alone = LinesOfText(text);
        // Paragraph text wraps; the fitted text is one line along its path.
        EXPECT_GT(alone.size(), text.IsArtisticText() ? 0u : 1u) << i;
        EXPECT_TRUE(succeeded[i] != 0) << i;
        // A failure here means that the layout depended on what the other threads were doing.
        EXPECT_EQ(LinesOfText(*texts[i]), alone) << i;
    }
    // The reference for all drawings made meanwhile. It must show something itself, or blank
    // pictures would match each other and the test would pass without drawing anything.
    const Pictures drawnAlone = Draw(drawn);
    for (const std::vector<uint8_t>& raster : drawnAlone.rasters)
        ASSERT_FALSE(raster.empty());
    ASSERT_GT(drawnAlone.skiaPixels, 0);
    ASSERT_GT(drawnAlone.portPixels, 0);
    ASSERT_FALSE(drawnMeanwhile.empty());
    for (const Pictures& pictures : drawnMeanwhile)
        EXPECT_EQ(pictures, drawnAlone);
}

} // namespace
