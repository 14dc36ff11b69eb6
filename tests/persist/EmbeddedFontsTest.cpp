/*
 * Checks which fonts a text reports as used, and which embedded fonts it finds in its document.
 * Used fonts are told apart by face and weight, with bold italic expected as a weight value of its
 * own, and are mostly compared after filtering to the Western character set. Embedded fonts are
 * first registered with the document of the fixture, which the texts reach through the shared init
 * data, and then queried with different permission limits.
 */
#include <gmock/gmock.h>

#include <QmkTxt/EmbeddedFonts.h>
#include <QmkTxt/StreamData.h>
#include <control/Document.h>
#include <control/Fonts.h>

#include "support/Paragraphs.h"
#include "support/TextTest.h"

using QmkTxt::CharRange;

namespace {

const CGlbLang kEnglish("ENU");

TXT_Attributes Weighted(uint32_t weight, bool italic)
{
    TXT_Attributes record;
    record.SetWeight(kEnglish, weight);
    record.SetUseWeight(kEnglish, true);
    record.SetItalic(kEnglish, italic);
    record.SetUseItalic(kEnglish, true);
    return record;
}

TXT_Attributes Sized(int32_t size)
{
    TXT_Attributes record;
    record.SetTypeSize(kEnglish, size);
    record.SetUseTypeSize(kEnglish, true);
    return record;
}

struct Font
{
    std::u16string face;
    uint32_t weight = 0;

    friend bool operator==(const Font&, const Font&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Font& font)
    {
        // Each UTF-16 unit is narrowed to one char, so only ASCII face names come out readable in
        // a failure message.
        return out << std::string(font.face.begin(), font.face.end()) << " weight " << std::hex << font.weight;
    }
};

/// Those of the Western character set, in their order: the other language categories bring fonts of their own.
std::vector<Font> WesternFontsOf(const std::vector<EmbeddedFontDescriptor>& descriptors)
{
    std::vector<Font> fonts;
    for (const EmbeddedFontDescriptor& descriptor : descriptors) {
        if (descriptor.charSet == ANSI_CHARSET)
            fonts.push_back({descriptor.faceName, descriptor.weight});
    }
    return fonts;
}

} // namespace

class EmbeddedFonts : public TextTest
{
protected:
    // The body runs once m_document is constructed and before a test makes its texts, so texts
    // created from m_info find the document there.
    EmbeddedFonts() { m_info->initData.document = &m_document; }

    /// "plain bold italic": the second word bold, the third bold italic.
    TextImp& Styled()
    {
        TextImp& text = ParagraphText({u"plain bold italic"});
        // The end of a range is exclusive: the second word covers characters 6 to 9, and the third
        // 11 to 16.
        EXPECT_TRUE(text.SetTextAttributes(Weighted(kWeightBold, false), CharRange(0, 6, 0, 10)));
        EXPECT_TRUE(text.SetTextAttributes(Weighted(kWeightBold, true), CharRange(0, 11, 0, 17)));
        return text;
    }

    HostControl::Document m_document;
};

TEST_F(EmbeddedFonts, TellBoldAndBoldItalicApartButNotSizes)
{
    TextImp& text = Styled();
    const std::u16string face = NVKGetFace(NVKGetDefaultFontNum())->name;
    const std::vector<EmbeddedFontDescriptor> used = GetUsedFontDescriptors(text, false, false);
    // The fonts are expected in the order in which the words use them. Bold italic shows as
    // kWeightBold shifted left by one, so the descriptor needs no separate mark for the slant.
    EXPECT_EQ(WesternFontsOf(used),
              (std::vector<Font>{{face, kWeightNormal}, {face, kWeightBold}, {face, kWeightBold << 1}}));

    ASSERT_TRUE(text.SetTextAttributes(Sized(kInch / 4), CharRange(0, 0, 0, 2)));
    EXPECT_EQ(GetUsedFontDescriptors(text, false, false), used) << "a size makes no other font";

    // Characters 12 to 14 lie inside the third word. With the last argument true only the
    // selection counts, so the normal and bold fonts drop out.
    text.GetStreamInfo().selection = SELECTION(0, 12, 0, 14);
    EXPECT_EQ(WesternFontsOf(GetUsedFontDescriptors(text, false, true)), (std::vector<Font>{{face, kWeightBold << 1}}));
}

TEST_F(EmbeddedFonts, AreThoseTheDocumentCarriesUpToTheLimit)
{
    TextImp& text = Styled();
    const std::u16string face = NVKGetFace(NVKGetDefaultFontNum())->name;
    const auto bold = HostControl::EmbedFont(&m_document, {.faceName = face, .weight = kWeightBold},
                                             kEmbeddingInstallable);
    const auto italic = HostControl::EmbedFont(&m_document, {.faceName = face, .weight = kWeightBold << 1},
                                               kEmbeddingPreviewAndPrint);
    using testing::UnorderedElementsAre;

    EXPECT_THAT(text.GetEmbeddedFonts(), UnorderedElementsAre(bold, italic));
    // The bold font was embedded as installable and the bold italic one for preview and print
    // only, so a limit of 0 lets just the bold one through.
    EXPECT_THAT(text.GetEmbeddedFonts(0), UnorderedElementsAre(bold));
    // The frame identity is made up, yet both fonts come back, just as for the call without
    // arguments.
    EXPECT_THAT(text.GetEmbeddedFonts(QmkTxt::FrameID{12345}, kEmbeddingPreviewAndPrint),
                UnorderedElementsAre(bold, italic));
    EXPECT_TRUE(GetEmbeddedFontHandles(nullptr, text, false, QmkTxt::Text::kAnyEmbeddingPermission).empty())
        << "another document carries none";
}

TEST_F(EmbeddedFonts, OfAListIncludeTheBulletFontsOfAllLevels)
{
    TextImp& text = ParagraphText({u"item"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    // The bullet fonts are set while the paragraph is still no list item. The same attributes thus
    // serve both checks: ignored before MakeListItem, counted after it.
    paragraph.GetAttributes().SetBulletTypeNum(4, HostControl::TypeNumOf(u"EB Garamond"));
    paragraph.GetAttributes().SetBulletTypeNum(8, HostControl::TypeNumOf(u"Courier New"));
    const auto faces = [&] {
        std::set<std::u16string> names;
        for (const EmbeddedFontDescriptor& font : GetUsedFontDescriptors(text, false, false))
            names.insert(font.faceName);
        return names;
    };
    EXPECT_FALSE(faces().contains(u"EB Garamond")) << "the list is off";
    EXPECT_FALSE(faces().contains(u"Courier New"));

    MakeListItem(paragraph);
    EXPECT_TRUE(faces().contains(u"EB Garamond"));
    EXPECT_TRUE(faces().contains(u"Courier New")) << "the last level counts too";
}
