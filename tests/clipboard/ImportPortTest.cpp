#include <gmock/gmock.h>

#include <QmkGfx/TextStream.h>
#include <QmkTxt/EmbeddedFonts.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StyleAccess.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/TextStreamRecords.h>
#include <control/Document.h>
#include <control/Fonts.h>
#include <control/Messages.h>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "edit/UndoImp.h"
#include "support/EditedTextTest.h"

#include <string>

namespace {

using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;

constexpr int32_t kTwelvePoints = kInch / 6;
constexpr int32_t kTwentyFourPoints = kInch / 3;

/// Answers the import's format question, and keeps what was asked.
struct FormatHost
{
    static inline WTXTImpFormatData answer;
    static inline int32_t cancel = 0;
    static inline int asked = 0;

    static int Serve(HWND, UINT, TXT_HostRequest request, void* record)
    {
        if (request != TXT_HostRequest::GetImportFormat)
            return 0;
        ++asked;
        auto* format = static_cast<PXRV_TE_GetFormatAmtData*>(record);
        format->options = answer;
        format->cancel = cancel;
        return 1;
    }
};

class ImportPort : public EditedTextTest
{
protected:
    ImportPort()
    {
        FormatHost::answer = {};
        FormatHost::cancel = 0;
        FormatHost::asked = 0;
    }

    /// Plays the whole source into the target's caret as a paste does, in one undo group.
    static bool Paste(TextImp& source, TextImp& target)
    {
        LocalUndoGroup group(target.ImpUndo(), Operation::Paste);
        UDIPort* port = ImportPortCreate(target, false);
        if (!port)
            return false;
        const int written = source.RenderAsEditableText(port, false);
        UDIDestroyPort(port);
        return written == 1;
    }

    static void SetSize(TextImp& text, QmkTxt::CharRange range, int32_t size)
    {
        TXT_Attributes look;
        look.SetTypeSize(CharacterStyle::Latin, size);
        look.SetUseTypeSize(CharacterStyle::Latin, true);
        ASSERT_TRUE(text.SetTextAttributes(look, range));
    }

    static int32_t SizeAt(TextImp& text, QmkTxt::CharIndex index)
    {
        TXT_Attributes look;
        text._Paragraph(index.paragraph).GetAttributesAtChar(look, index.character, false, false);
        return look.GetTypeSize(CharacterStyle::Latin);
    }

    /// A stream of one paragraph, sent straight to a port.
    static void SendParagraph(UDIPort* port, std::u16string_view chars, std::vector<int32_t> styles = {})
    {
        const GlbString glb = CGlbChar::WStrToGlbStr(chars);
        styles.resize(glb.size(), -1);
        PLM_TXT_Attributes paragraph;
        EXPECT_EQ(UDITXTBeginParagraph(port, &paragraph), UDI_RC::Ok);
        EXPECT_EQ(UDITXTCharactersEx(port, static_cast<int>(glb.size()), glb.data(), styles.data(), nullptr),
                  UDI_RC::Ok);
        EXPECT_EQ(UDITXTEndParagraph(port), UDI_RC::Ok);
    }
};

TEST_F(ImportPort, ThreeParagraphsPastedInsideAParagraphJoinBothItsPartsAndOneUndoTakesThemOut)
{
    TextImp& source = ParagraphText({u"one", u"two", u"three"});
    SetSize(source, {{1, 0}, {1, 3}}, kTwentyFourPoints);
    SetSize(source, {{0, 0}, {0, 3}}, kTwelvePoints);

    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(source, target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"Aone", u"two", u"threeB"));
    EXPECT_EQ(SizeAt(target, {1, 1}), kTwentyFourPoints);
    EXPECT_EQ(SizeAt(target, {0, 2}), kTwelvePoints);
    EXPECT_FALSE(target.GetStreamInfo().importStream.open);
    EXPECT_FALSE(target.GetStreamInfo().formattingSuspended);

    Operation operation{};
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(ImportPort, WhereThePasteLandsDecidesWhatIsJoined)
{
    TextImp& source = ParagraphText({u"x", u"y"});

    TextImp& empty = Edited({u""});
    ASSERT_TRUE(Paste(source, empty));
    EXPECT_THAT(ParagraphsOf(empty), ElementsAre(u"x", u"y"));

    TextImp& atStart = Edited({u"AB"});
    Select(atStart, {0, 0}, {0, 0});
    ASSERT_TRUE(Paste(source, atStart));
    EXPECT_THAT(ParagraphsOf(atStart), ElementsAre(u"x", u"yAB"));

    TextImp& atEnd = Edited({u"AB"});
    Select(atEnd, {0, 2}, {0, 2});
    ASSERT_TRUE(Paste(source, atEnd));
    EXPECT_THAT(ParagraphsOf(atEnd), ElementsAre(u"ABx", u"y"));

    // A selection is replaced; a second paste in the same text works out its neighbours afresh.
    TextImp& selected = Edited({u"AxxB"});
    Select(selected, {0, 1}, {0, 3});
    ASSERT_TRUE(Paste(source, selected));
    EXPECT_THAT(ParagraphsOf(selected), ElementsAre(u"Ax", u"yB"));
    Select(selected, {1, 2}, {1, 2});
    ASSERT_TRUE(Paste(source, selected));
    EXPECT_THAT(ParagraphsOf(selected), ElementsAre(u"Ax", u"yBx", u"y"));
}

TEST_F(ImportPort, ArtisticTextTakesThePastedParagraphsAsOneWithAReturnBetween)
{
    TextImp& source = ParagraphText({u"x", u"y"});
    TextImp& target = ArtisticText(u"AB");
    ASSERT_TRUE(target.BeginEdit(EditMode::TextTool, nullptr, false));
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(source, target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"Ax\ryB"));
}

TEST_F(ImportPort, ALongPastedParagraphKeepsOnlyWhatFitsOfTheTailWithOneWarning)
{
    TextImp& source = ParagraphText({std::u16string(31990, u'x')});
    TextImp& target = Edited({std::u16string(20, u't')});
    Select(target, {0, 0}, {0, 0});
    HostControl::MessageRecorder messages;
    ASSERT_TRUE(Paste(source, target));
    const std::vector<std::u16string> result = ParagraphsOf(target);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], std::u16string(31990, u'x') + std::u16string(10, u't'));
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(ImportPort, AStreamCutOffMidwayIsFinishedWhenThePortGoes)
{
    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    UDIPort* port = ImportPortCreate(target, false);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    PLM_TXT_Attributes paragraph;
    ASSERT_EQ(UDITXTBeginParagraph(port, &paragraph), UDI_RC::Ok);
    const GlbString chars = CGlbChar::WStrToGlbStr(u"xyz");
    // Style 7 was never sent: the paragraph's own attributes stand in for it.
    const std::vector<int32_t> styles{-1, 7, 0};
    ASSERT_EQ(UDITXTCharactersEx(port, 3, chars.data(), styles.data(), nullptr), UDI_RC::Ok);
    UDIDestroyPort(port);

    const STREAMINFO& stream = target.GetStreamInfo();
    EXPECT_FALSE(stream.importStream.open);
    EXPECT_FALSE(stream.formattingSuspended);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AxyzB"));
    EXPECT_EQ(target.FormatAndRender(nullptr, false), TXT_RESULT::Done);
    EXPECT_GT(target.NumLines(), 0);

    // A stream that began its own edit session ends it, even when cut off.
    TextImp& idle = ParagraphText({u"AB"});
    port = ImportPortCreate(idle, false);
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    EXPECT_EQ(idle.GetEditMode(), EditMode::TextTool);
    UDIDestroyPort(port);
    EXPECT_EQ(idle.GetEditMode(), EditMode::None);
}

TEST_F(ImportPort, CallsOutsideAStreamAreRefusedAndOtherDrawingIsIgnored)
{
    TextImp& target = Edited({u"AB"});
    ImportImp& import = target.ImpImport();
    WTXTImpFormatData options;
    const TXT_Attributes base;
    const PLM_TXT_Attributes paragraph;
    EXPECT_EQ(import.InsertUDI_BeginParagraph(&paragraph, nullptr, options, base), UDI_RC::Refused);
    EXPECT_EQ(import.InsertUDI_EndParagraph(), UDI_RC::Refused);
    EXPECT_EQ(import.InsertUDI_EndTextStream(nullptr), UDI_RC::Refused);
    EXPECT_EQ(ImportPortDispatch(nullptr, 3, nullptr), UDI_RC::Ok);
    EXPECT_EQ(ImportPortDispatch(nullptr, UdiOpcode::kEndParagraph, nullptr), UDI_RC::Refused);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(ImportPort, TheHostChoosesTheFormattingOrCallsThePasteOff)
{
    m_info->initData.callback = FormatHost::Serve;
    TextImp& target = Edited({u"AB"});

    FormatHost::cancel = 1;
    bool cancelled = false;
    EXPECT_EQ(ImportPortCreate(target, true, &cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(FormatHost::asked, 1);

    FormatHost::cancel = 0;
    FormatHost::answer.formatType = WTXTImpFormatData::UseDestination;
    WTXTImpFormatData used;
    UDIPort* port = ImportPortCreate(target, true, nullptr, &used);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(used.formatType, WTXTImpFormatData::UseDestination);
    UDIDestroyPort(port);
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, FormattingAmountsKeepTheSourcesLookOrTakeTheDestinations)
{
    m_info->initData.callback = FormatHost::Serve;
    TextImp& source = ParagraphText({u"big"});
    SetSize(source, {{0, 0}, {0, 3}}, kTwentyFourPoints);

    const auto pasteWith = [&](int amount) {
        FormatHost::answer.formatType = amount;
        TextImp& target = Edited({u"AB"});
        SetSize(target, {{0, 0}, {0, 2}}, kTwelvePoints);
        Select(target, {0, 1}, {0, 1});
        UDIPort* port = ImportPortCreate(target, true);
        EXPECT_NE(port, nullptr);
        source.RenderAsEditableText(port, false);
        UDIDestroyPort(port);
        EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AbigB"));
        return SizeAt(target, {0, 2});
    };
    EXPECT_EQ(pasteWith(WTXTImpFormatData::KeepSource), kTwentyFourPoints);
    EXPECT_EQ(pasteWith(WTXTImpFormatData::UseDestination), kTwelvePoints);
    EXPECT_EQ(pasteWith(WTXTImpFormatData::KeepSourceWithDestinationFonts), kTwentyFourPoints);
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, AFieldArrivesAsAMarkerWithItsData)
{
    TextImp& target = Edited({u""});
    UDIPort* port = ImportPortCreate(target, false);
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    PLM_TXT_Attributes paragraph;
    ASSERT_EQ(UDITXTBeginParagraph(port, &paragraph), UDI_RC::Ok);
    PLM_TXT_CharInfo field;
    field.use = PlmCharInfoUse::kField;
    field.fieldType = static_cast<int32_t>(FieldTypes::Custom);
    field.fieldName = u"Name";
    field.fieldWritten = 1;
    ASSERT_EQ(UDITXTCharInfo(port, &field), UDI_RC::Ok);
    const GlbString chars = CGlbChar::WStrToGlbStr(u"a\u00A0b");
    const std::vector<int32_t> styles{-1, 0, -1};
    ASSERT_EQ(UDITXTCharactersEx(port, 3, chars.data(), styles.data(), nullptr), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndParagraph(port), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndTextStream(port, nullptr), UDI_RC::Ok);
    UDIDestroyPort(port);

    const CHARACTER* marker = nullptr;
    const PARAGRAPH& result = target._Paragraph(0);
    for (int32_t i = 0; i < result.NumCharacters(); ++i)
        if (result.GetCharacter(i).IsFieldMarker())
            marker = &result.GetCharacter(i);
    ASSERT_NE(marker, nullptr);
    TXT_Attributes look;
    marker->GetAttributes(look, false);
    ASSERT_NE(look.GetFieldData(), nullptr);
    EXPECT_EQ(look.GetFieldData()->GetType(), FieldTypes::Custom);
}

TEST_F(ImportPort, ImportedFontsThatTheDocumentCarriesAreTiedToIt)
{
    HostControl::Document document;
    m_info->initData.document = &document;
    TextImp& text = ParagraphText({u"words"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    EXPECT_FALSE(text.ImpImport().AssignParagraphEmbeddedFontsDoc(paragraph)) << "the document carries no font yet";

    std::vector<std::shared_ptr<EmbeddedFontHandle>> carried;
    for (const EmbeddedFontDescriptor& font : GetUsedFontDescriptors(text, false, false))
        carried.push_back(HostControl::EmbedFont(&document, font, kEmbeddingEditable));
    ASSERT_FALSE(carried.empty());
    EXPECT_TRUE(text.ImpImport().AssignParagraphEmbeddedFontsDoc(paragraph));
    bool tied = false;
    for (const Styles::Style* font : ExtractFontStylesFrom(std::as_const(paragraph).GetStyleset(), false, true))
        tied |= QmkTxt::GetValue(*font, Font_SubstitutionDoc) == &document;
    EXPECT_TRUE(tied);
    m_info->initData.document = nullptr;
}

} // namespace
