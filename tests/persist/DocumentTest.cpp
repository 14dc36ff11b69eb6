#include <gtest/gtest.h>

#include <QmkFnt/FontManager.h>
#include <QmkTxt/Formatter.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>
#include <BvnUtils/Stream.h>
#include <QmkUtl/DocVersion.h>
#include <Styles/StyleSheet.h>
#include <control/Fonts.h>

#include "support/Layout.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

#include <algorithm>
#include <memory>
#include <vector>

// Whole documents: the texts of a save between its brackets, and a load that maps the fonts and remaps every text.

namespace {

using QmkTxt::EFormatterID;

/// A document version of each stream version from -1 to 14.
const std::pair<WDocVersion, int> kDocumentVersions[] = {
    {{5, 0}, -1},  {{6, 0}, 0},   {{6, 10}, 1},  {{6, 20}, 2},  {{8, 0}, 3},   {{9, 0}, 4},
    {{10, 0}, 5},  {{12, 0}, 6},  {{12, 50}, 7}, {{13, 0}, 8},  {{14, 0}, 9},  {{14, 10}, 10},
    {{15, 0}, 11}, {{16, 0}, 12}, {{16, 20}, 13}, {{22, 0}, 14},
};

class Documents : public TextTest
{
protected:
    RecordedTextStream SaveDocument(const std::vector<TextImp*>& texts, const WDocVersion& version)
    {
        TextStreamWriterHost host;
        int count = 0;
        EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count, version), 1);
        m_textEnds.clear();
        for (TextImp* text : texts) {
            EXPECT_EQ(text->Save(host.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, m_sheet), 1);
            m_textEnds.push_back(host.Recorded().bytes.size());
        }
        m_endSave = QmkTxt::Text::EndSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count);
        return host.Recorded();
    }

    /// Reads as many texts as were saved, ends the load and lets each text adapt itself, as a host does.
    std::vector<TextImp*> LoadDocument(const RecordedTextStream& recorded, size_t texts, const WDocVersion& version,
                                       bool sixteenBit)
    {
        TextStreamReaderHost host(recorded, {}, &CopyOfWrittenStyle);
        int count = 0;
        EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count), 1);
        std::vector<TextImp*> loaded;
        for (size_t index = 0; index < texts; ++index) {
            QmkTxt::Text* text = CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr,
                                            0, sixteenBit ? 1 : 0);
            EXPECT_NE(text, nullptr);
            if (!text)
                return loaded;
            loaded.push_back(&Keep(text));
            // Each text takes exactly the bytes that its save wrote, so the next one starts where it should.
            if (index < m_textEnds.size()) {
                EXPECT_EQ(host.BytesRead(), m_textEnds[index]) << "text " << index;
            }
        }
        m_endLoad = QmkTxt::Text::EndLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count, 0, m_codePage);
        for (TextImp* text : loaded)
            text->OnLoadedAndRemapped(version);
        // A load of 16-bit texts alone leaves the font list unread.
        EXPECT_EQ(host.AtEnd(), !sixteenBit);
        return loaded;
    }

    static void SetSizeOfWord(TextImp& text, int32_t first, int32_t end, int32_t size)
    {
        PARAGRAPH& paragraph = text._Paragraph(0);
        TXT_Attributes record;
        record.SetTypeSize(CharacterStyle::Latin, size);
        record.SetUseTypeSize(CharacterStyle::Latin, true);
        for (int32_t index = first; index < end; ++index)
            ASSERT_TRUE(paragraph.Characters().ApplyAttributes(index, record, paragraph.GetAttributes()));
    }

    static void SetFontOfAll(TextImp& text, int typeNum)
    {
        TXT_Attributes record;
        record.SetTypeNum(CharacterStyle::Latin, typeNum);
        record.SetUseTypeNum(CharacterStyle::Latin, true);
        for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
            for (int32_t index = 0; index < paragraph.NumCharacters(); ++index)
                ASSERT_TRUE(paragraph.Characters().ApplyAttributes(index, record, paragraph.GetAttributes()));
        }
    }

    static std::u16string FaceAt(const TextImp& text, QmkTxt::CharIndex index)
    {
        const std::optional<NVKFACE> face = NVKGetFace(text._Character(index).GetTypeNum(LookMode::Stored));
        return face ? face->name : u"";
    }

    Styles::StyleSheet m_sheet;
    /// What the host says the names of the oldest font lists are written in.
    unsigned m_codePage = 0;
    int m_endSave = -1;
    int m_endLoad = -1;
    /// Where each text of the last save ended in its stream.
    std::vector<size_t> m_textEnds;
};

constexpr int32_t k36Points = 36 * kInch / 72;

/// Every stream version brings a Latin text back through a whole save and load, with a word of 36 points, and the
/// load takes exactly what the save wrote. Only a load of 32-bit texts maps fonts, so only it ends with 1.
TEST_F(Documents, ATextWithALargerWordComesBackInEveryStreamVersion)
{
    for (const auto& [version, streamVersion] : kDocumentVersions) {
        TextImp& text = ParagraphText({u"a larger word here"});
        text.UseFormatter(EFormatterID::Version17);
        SetSizeOfWord(text, 2, 8, k36Points);
        const RecordedTextStream recorded = SaveDocument({&text}, version);
        EXPECT_EQ(m_endSave, 1) << streamVersion;

        const std::vector<TextImp*> loaded = LoadDocument(recorded, 1, version, streamVersion < 0);
        ASSERT_EQ(loaded.size(), 1u) << streamVersion;
        EXPECT_EQ(m_endLoad, streamVersion < 0 ? 0 : 1) << streamVersion;
        const TextImp& back = *loaded[0];
        EXPECT_EQ(ParagraphsOf(back), std::vector<std::u16string>{u"a larger word here"}) << streamVersion;
        EXPECT_EQ(back._Character({0, 4}).GetTypeSize(LookMode::Stored), k36Points) << streamVersion;
        EXPECT_NE(back._Character({0, 0}).GetTypeSize(LookMode::Stored), k36Points) << streamVersion;
        const EFormatterID formatter = streamVersion < 0     ? EFormatterID::Version18
                                       : streamVersion >= 12 ? EFormatterID::Version17
                                                             : EFormatterID::Version15;
        EXPECT_EQ(back.Formatter().GetFormatterID(), formatter) << streamVersion;
    }
}

/// Characters of document 10.0 wait for the fonts of the whole document.
TEST_F(Documents, CharactersOfOldStreamsArriveWithTheEndOfTheLoad)
{
    TextImp& text = ParagraphText({u"late"});
    const RecordedTextStream recorded = SaveDocument({&text}, {10, 0});
    TextStreamReaderHost host(recorded, {}, &CopyOfWrittenStyle);
    int count = 0;
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count), 1);
    TextImp& loaded = Keep(CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0));
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u""});
    ASSERT_EQ(QmkTxt::Text::EndLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 1);
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"late"});
}

/// In a process that numbers faces otherwise and lacks one family, faces are found again by their names, the missing
/// one gives way to a face of the process, and only the text that had it says so.
TEST_F(Documents, LoadedFontsKeepTheirFacesByNameAndAMissingOneIsReplaced)
{
    for (const auto& [version, streamVersion] : {std::pair{WDocVersion{13, 0}, 8}, std::pair{WDocVersion{22, 0}, 14}}) {
        TextImp& kept = ParagraphText({u"kept"});
        SetFontOfAll(kept, HostControl::TypeNumOf(u"Liberation Serif"));
        TextImp& missing = ParagraphText({u"missing"});
        SetFontOfAll(missing, HostControl::TypeNumOf(u"EB Garamond"));
        const RecordedTextStream recorded = SaveDocument({&kept, &missing}, version);

        const HostControl::ScopedFontMapping elsewhere({.numberShift = 1000, .hiddenFamilies = {u"EB Garamond"}});
        const std::vector<TextImp*> loaded = LoadDocument(recorded, 2, version, false);
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(m_endLoad, 1) << streamVersion;
        EXPECT_EQ(FaceAt(*loaded[0], {0, 0}), u"Liberation Serif") << streamVersion;
        EXPECT_NE(FaceAt(*loaded[1], {0, 0}), u"EB Garamond") << streamVersion;
        EXPECT_EQ(FaceAt(*loaded[1], {0, 0}), NVKGetFace(NVKGetDefaultFontNum())->name)
            << streamVersion << ": the face the process puts in place of a missing one";
        EXPECT_EQ(loaded[0]->HasNonTrivialFontMapping(), 0) << streamVersion;
        EXPECT_NE(loaded[1]->HasNonTrivialFontMapping(), 0) << streamVersion;
    }
}

/// The host's file stream carries the same document, styles as archived objects included.
TEST_F(Documents, ATextComesBackThroughAFileStream)
{
    TextImp& text = ParagraphText({u"through a stream", u"second"});
    SetSizeOfWord(text, 0, 7, k36Points);
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    const WDocVersion version{22, 0};
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *out, version), 1);
    ASSERT_EQ(text.Save(*out, 1), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *out), 1);

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *in), 1);
    TextImp& loaded = Keep(CreateTEXT(m_info, *in, 0));
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, *in, 0, 0), 1);
    loaded.OnLoadedAndRemapped(version);
    EXPECT_EQ(in->GetPosition(), bytes.size());
    EXPECT_TRUE(in->IsGood());
    EXPECT_EQ(ParagraphsOf(loaded), (std::vector<std::u16string>{u"through a stream", u"second"}));
    EXPECT_EQ(loaded._Character({0, 3}).GetTypeSize(LookMode::Stored), k36Points);
}

/// Streams of version 6 know no en space: it goes as a space that is kerned to its width. Version 7 keeps it.
TEST_F(Documents, AnEnSpaceIsLoweredOnlyForDocumentsOf12)
{
    for (const auto& [version, lowered] : {std::pair{WDocVersion{12, 0}, true}, std::pair{WDocVersion{12, 50}, false}}) {
        TextImp& text = ParagraphText({u"en\u2002space"});
        Formatted(text);
        const std::vector<TextImp*> loaded = LoadDocument(SaveDocument({&text}, version), 1, version, false);
        ASSERT_EQ(loaded.size(), 1u);
        const CHARACTER& space = loaded[0]->_Character({0, 2});
        EXPECT_EQ(space.GetGlbChar(), lowered ? SPACE : GLBCHAR_ENSPACE);
        EXPECT_EQ(space.GetKerning() != 0, lowered);
        EXPECT_EQ(text._Character({0, 2}).GetGlbChar(), GLBCHAR_ENSPACE) << "the saved text keeps its en space";
    }
}

/// When the fonts cannot be mapped the load fails, but the characters of old streams are decoded with the stored fonts
/// rather than lost.
TEST_F(Documents, AFailedMappingStillDecodesTheWaitingCharacters)
{
    TextImp& text = ParagraphText({u"kept anyway"});
    const RecordedTextStream recorded = SaveDocument({&text}, {10, 0});
    const HostControl::ScopedFontMapping failing({.failMapping = true});
    const std::vector<TextImp*> loaded = LoadDocument(recorded, 1, {10, 0}, false);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(m_endLoad, 0);
    EXPECT_EQ(ParagraphsOf(*loaded[0]), std::vector<std::u16string>{u"kept anyway"});
}

/// In version 3 the paragraph's font alone said that its text was right to left.
TEST_F(Documents, AHebrewParagraphFontOfVersion3GivesARightToLeftEntry)
{
    // The font list of version 3 keeps no character sets: the code page of the load stands for them.
    const auto loadedWith = [&](uint8_t charSet, unsigned codePage) -> const CHARACTERARRAY& {
        m_codePage = codePage;
        TextImp& text = ParagraphText({u"text"});
        TXT_Attributes font;
        font.SetTypeNum(CharacterStyle::Latin, HostControl::TypeNumOf(u"Liberation Sans", charSet));
        font.SetUseTypeNum(CharacterStyle::Latin, true);
        text._Paragraph(0).SetParagraphAttributes(font);
        text._Paragraph(0).RebuildLegacyStyle();
        const std::vector<TextImp*> loaded = LoadDocument(SaveDocument({&text}, {8, 0}), 1, {8, 0}, false);
        if (loaded.size() != 1)
            throw std::runtime_error("the text did not load");
        return loaded[0]->_Paragraph(0).Characters();
    };
    const CHARACTERARRAY& latin = loadedWith(ANSI_CHARSET, 1252);
    const CHARACTERARRAY& hebrew = loadedWith(HEBREW_CHARSET, 1255);
    EXPECT_FALSE(latin.IsRTLEnabled());
    EXPECT_TRUE(hebrew.IsRTLEnabled());
    ASSERT_EQ(hebrew.GetCharInfoCount(), latin.GetCharInfoCount() + 1);
    const CHARINFO& added = hebrew.GetCharInfo(hebrew.GetCharInfoCount() - 1);
    EXPECT_TRUE(added.UseLangID());
    EXPECT_TRUE(added.GetGlbLang().IsRTL());
}

} // namespace

namespace {

/// A text that the host drops before the load ends takes no part in the end of the load; the others still do.
TEST_F(Documents, ATextDroppedBeforeTheEndOfTheLoadIsLeftOut)
{
    const WDocVersion version{10, 0};
    const RecordedTextStream recorded =
        SaveDocument({&ParagraphText({u"dropped"}), &ParagraphText({u"kept"})}, version);
    TextStreamReaderHost host(recorded, {}, &CopyOfWrittenStyle);
    int count = 0;
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count), 1);
    delete CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
    TextImp& kept = Keep(CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0));
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 1);
    EXPECT_EQ(ParagraphsOf(kept), std::vector<std::u16string>{u"kept"});
}

/// A paragraph bound to a loaded style holds one use of it, which it gives back when it goes: a style that only a
/// dropped text used leaves the list.
TEST_F(Documents, ATextBoundToALoadedStyleGivesItsUseBack)
{
    const WDocVersion version{6, 10};
    TextImp& text = ParagraphText({u"own style"});
    TXT_Attributes record;
    record.SetTypeSize(CharacterStyle::Latin, 123456);
    record.SetUseTypeSize(CharacterStyle::Latin, true);
    ASSERT_TRUE(text.SetTextAttributes(record, QmkTxt::CharRange{{0, 0}, {0, 9}}));
    const std::vector<TextImp*> loaded = LoadDocument(SaveDocument({&text}, version), 1, version, false);
    ASSERT_EQ(loaded.size(), 1u);
    const WStyle* style = loaded[0]->_Paragraph(0).GetLegacyStyle();
    ASSERT_NE(style, nullptr);
    const WInnerStyle* inner = style->GetInnerStyle();
    ASSERT_EQ(loaded[0]->_Paragraph(0).GetAttributes().GetTypeSize(CharacterStyle::Latin), 123456);
    const auto listed = [&] { return std::ranges::count(m_info->styleList->GetInnerStyles(), inner) > 0; };
    ASSERT_TRUE(listed());

    Delete(*loaded[0]);
    EXPECT_FALSE(listed());
}

} // namespace
