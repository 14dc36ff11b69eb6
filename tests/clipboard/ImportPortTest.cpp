/*
 * Plays text streams into texts through an import port and checks what arrives. The usual path is
 * to create a port, begin a stream, begin a paragraph, send character records and then characters
 * that refer to them by index, and end everything in reverse; destroying the port finishes
 * whatever is still open. Other tests go through the clipboard or call the import object directly.
 * Host questions are answered by FormatHost, whose static state is reset for each test. Several
 * tests end on the same demand: no open stream, no suspended formatting, and a text that still
 * formats.
 */
#include <gmock/gmock.h>

#include <QmkGfx/TextStream.h>
#include <BvnFOM/Fill.h>
#include <QmkTxt/EmbeddedFonts.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StyleAccess.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/TextStreamRecords.h>
#include <control/Clipboard.h>
#include <control/Document.h>
#include <control/Fonts.h>
#include <control/Messages.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/OpenType.h>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "clipboard/ClipBoardImp.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "edit/UndoImp.h"
#include "support/EditedTextTest.h"
#include "support/Paragraphs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;

// An inch has 72 points, so a sixth of it is 12 points and a third is 24.
constexpr int32_t kTwelvePoints = kInch / 6;
constexpr int32_t kTwentyFourPoints = kInch / 3;

/// Answers the import's format question, and keeps what was asked.
struct FormatHost
{
    // The host callback is a plain function without an object, so its answers and counters are
    // static and the fixture's constructor must reset them. The address of this one also serves as
    // a recognisable callback context.
    static inline WTXTImpFormatData answer;
    static inline int32_t cancel = 0;
    static inline int asked = 0;

    static inline std::vector<std::u16string> linksAsked;
    // Zero keeps the host out of the state in which graphics callbacks are handed out and fills
    // are converted; tests that need those set it.
    static inline int state = 0;
    static inline int fillsConverted = 0;

    // Answers the requests it knows through the record and returns 1; GetState returns its value
    // directly. Everything else gets 0.
    static int Serve(HWND, UINT, TXT_HostRequest request, void* record)
    {
        if (request == TXT_HostRequest::RegisterHyperlink) {
            auto* link = static_cast<TXT_HyperlinkRequest*>(record);
            linksAsked.emplace_back(link->url);
            // The number is worked out after the address has joined the list, so the first link is
            // answered with 41 and the second with 42.
            link->link = 40 + static_cast<int32_t>(linksAsked.size());
            return 1;
        }
        if (request == TXT_HostRequest::GetState)
            return state;
        if (request == TXT_HostRequest::ConvertFill) {
            ++fillsConverted;
            // This colour differs from the 9, 9, 9 that the tests send in, which shows whether a
            // fill came back from the host.
            static_cast<TXT_ConvertFillRequest*>(record)->answer =
                std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(1, 2, 3)));
            return 1;
        }
        if (request == TXT_HostRequest::GetPortCallbacks) {
            auto* callbacks = static_cast<PLM_CALLBACK_DATA*>(static_cast<TXT_PortCallbacksRequest*>(record)->callbacks);
            callbacks->context = &answer;
            return 1;
        }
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
        FormatHost::linksAsked.clear();
        FormatHost::state = 0;
        FormatHost::fillsConverted = 0;
    }

    /// Begins a stream and its one paragraph at the caret.
    static UDIPort* OpenParagraph(TextImp& target, const PLM_TXT_Attributes& paragraph = {})
    {
        // Tests in which the host's answer on the format counts create their port with true
        // instead.
        UDIPort* port = ImportPortCreate(target, false);
        EXPECT_NE(port, nullptr);
        EXPECT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
        EXPECT_EQ(UDITXTBeginParagraph(port, &paragraph), UDI_RC::Ok);
        return port;
    }

    static void CloseParagraph(UDIPort* port)
    {
        // The order mirrors OpenParagraph. Call this once for each port, as it also destroys it.
        EXPECT_EQ(UDITXTEndParagraph(port), UDI_RC::Ok);
        EXPECT_EQ(UDITXTEndTextStream(port, nullptr), UDI_RC::Ok);
        UDIDestroyPort(port);
    }

    static void SendChars(UDIPort* port, std::u16string_view chars, const std::vector<int32_t>& styles)
    {
        // Each character needs one style index. An index counts the character records sent for the
        // open paragraph, from 0; -1 means that the character has none and takes the paragraph's
        // look.
        const GlbString glb = CGlbChar::WStrToGlbStr(chars);
        ASSERT_EQ(glb.size(), styles.size());
        EXPECT_EQ(UDITXTCharactersEx(port, static_cast<int>(glb.size()), glb.data(), styles.data(), nullptr),
                  UDI_RC::Ok);
    }

    /// Plays the whole source into the target's caret as a paste does, in one undo group.
    static bool Paste(TextImp& source, TextImp& target)
    {
        // The group is declared first so that it closes last. Destroying the port may still finish
        // a stream, and that work has to fall into the same undo step.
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
        // A value counts only together with its use flag, so this changes the size and leaves the
        // rest of the look alone.
        TXT_Attributes look;
        look.SetTypeSize(CharacterStyle::Latin, size);
        look.SetUseTypeSize(CharacterStyle::Latin, true);
        ASSERT_TRUE(text.SetTextAttributes(look, range));
    }

    static void SetFont(TextImp& text, QmkTxt::CharRange range, int font)
    {
        TXT_Attributes look;
        look.SetTypeNum(CharacterStyle::Latin, font);
        look.SetUseTypeNum(CharacterStyle::Latin, true);
        ASSERT_TRUE(text.SetTextAttributes(look, range));
    }

    static int32_t SizeAt(TextImp& text, QmkTxt::CharIndex index)
    {
        TXT_Attributes look;
        text._Paragraph(index.paragraph).GetAttributesAtChar(look, index.character, false, false);
        return look.GetTypeSize(CharacterStyle::Latin);
    }

    /// Style 0 of the open paragraph: its characters are in a right-to-left language.
    static void SendRightToLeftStyle(UDIPort* port)
    {
        PLM_TXT_CharInfo style;
        // Only what the use mask names is taken from a record, so the other members may stay as
        // they are.
        style.use = PlmCharInfoUse::kLanguage;
        style.language = CharacterStyle::RTL;
        EXPECT_EQ(UDITXTCharInfo(port, &style), UDI_RC::Ok);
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
    // The middle paragraph gets another size than the first, so the checks below show that each
    // keeps its own. The first pasted paragraph joins "A", the last one joins "B".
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

    // An empty paragraph disappears into what is pasted. At a paragraph's start the last pasted
    // one joins the text behind the caret, and at its end the first joins the text before it.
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
    // The caret goes behind "yB", so only the first pasted paragraph has something to join: "yB"
    // becomes "yBx" and "y" stays by itself.
    Select(selected, {1, 2}, {1, 2});
    ASSERT_TRUE(Paste(source, selected));
    EXPECT_THAT(ParagraphsOf(selected), ElementsAre(u"Ax", u"yBx", u"y"));
}

TEST_F(ImportPort, ArtisticTextTakesThePastedParagraphsAsOneWithAReturnBetween)
{
    TextImp& source = ParagraphText({u"x", u"y"});
    // Artistic text is a single paragraph, so where the stream starts a new one a carriage return
    // goes in. Both ends still join: "A" with "x", "y" with "B".
    TextImp& target = ArtisticText(u"AB");
    ASSERT_TRUE(target.BeginEdit(EditMode::TextTool, nullptr, false));
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(source, target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"Ax\ryB"));
}

TEST_F(ImportPort, ALongPastedParagraphKeepsOnlyWhatFitsOfTheTailWithOneWarning)
{
    // A paragraph holds 32000 characters. After the 31990 pasted ones there is room for 10 of the
    // 20 that stood behind the caret, and the rest is lost with a single message.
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
    // Neither the paragraph nor the stream was ended. Destroying the port has to do both, which
    // includes joining the "B" behind the caret again.
    UDIDestroyPort(port);

    const STREAMINFO& stream = target.GetStreamInfo();
    EXPECT_FALSE(stream.importStream.open);
    EXPECT_FALSE(stream.formattingSuspended);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AxyzB"));
    EXPECT_EQ(target.FormatAndRender(nullptr, false), TXT_RESULT::Done);
    EXPECT_GT(target.NumLines(), 0);

    // A stream that began its own edit session ends it, even when cut off.
    TextImp& idle = ParagraphText({u"AB"});
    // Edited has already begun the session in the other texts; ParagraphText has not, so here it
    // falls to the stream.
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
    // No port has begun a stream, so the import object itself has to refuse these and leave the
    // text untouched.
    EXPECT_EQ(import.InsertUDI_BeginParagraph(&paragraph, nullptr, options, base), UDI_RC::Refused);
    EXPECT_EQ(import.InsertUDI_EndParagraph(), UDI_RC::Refused);
    EXPECT_EQ(import.InsertUDI_EndTextStream(nullptr), UDI_RC::Refused);
    // Without a port, an opcode that is not one of the text's is passed over with Ok, while a text
    // opcode is refused.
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
    // A null port alone does not tell a cancel from a failure, so the flag reports it.
    EXPECT_EQ(ImportPortCreate(target, true, &cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(FormatHost::asked, 1);

    FormatHost::cancel = 0;
    FormatHost::answer.formatType = WTXTImpFormatData::UseDestination;
    WTXTImpFormatData used;
    // The format that the host chose comes back through the last argument for the caller to use.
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

    const int sourceFont = HostControl::TypeNumOf(u"Liberation Serif");
    const int targetFont = HostControl::TypeNumOf(u"Liberation Sans");
    SetFont(source, {{0, 0}, {0, 3}}, sourceFont);

    struct Look
    {
        int32_t size;
        int font;
        // The comparison covers both members, so each expectation pins size and font at once.
        bool operator==(const Look&) const = default;
    };
    // Every run builds a new target in 12 points and the destination font, pastes "big" in 24
    // points and the source font, and reads character 2 of "AbigB", the "i".
    const auto pasteWith = [&](int amount) {
        FormatHost::answer.formatType = amount;
        // The look comes first: an edit takes what is typed next from the text as it begins.
        TextImp& target = ParagraphText({u"AB"});
        SetSize(target, {{0, 0}, {0, 2}}, kTwelvePoints);
        SetFont(target, {{0, 0}, {0, 2}}, targetFont);
        EXPECT_TRUE(target.BeginEdit(EditMode::TextTool, nullptr, false));
        Select(target, {0, 1}, {0, 1});
        UDIPort* port = ImportPortCreate(target, true);
        EXPECT_NE(port, nullptr);
        source.RenderAsEditableText(port, false);
        UDIDestroyPort(port);
        EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AbigB"));
        TXT_Attributes look;
        target._Paragraph(0).GetAttributesAtChar(look, 2, false, false);
        return Look{look.GetTypeSize(CharacterStyle::Latin), look.GetTypeNum(CharacterStyle::Latin)};
    };
    // The third amount mixes the two: the size comes from the source and the font from the
    // destination.
    EXPECT_EQ(pasteWith(WTXTImpFormatData::KeepSource), (Look{kTwentyFourPoints, sourceFont}));
    EXPECT_EQ(pasteWith(WTXTImpFormatData::UseDestination), (Look{kTwelvePoints, targetFont}));
    EXPECT_EQ(pasteWith(WTXTImpFormatData::KeepSourceWithDestinationFonts), (Look{kTwentyFourPoints, targetFont}));
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, AParagraphRecordKeepsAsMuchOfItsLookAsTheAmountSaysAndAlwaysItsDirectionAndLanguage)
{
    const CGlbLang arabic("ARA");
    TextImp& target = ParagraphText({u"AB"});
    TXT_Attributes base = target._Paragraph(0).GetAttributes();
    base.SetRTL(false);
    base.SetJustify(TXT_Justify::Left);
    // Source and destination share their spacing except for the space before the paragraph, a
    // quarter against a tenth of an inch, so that one value tells whose spacing was taken.
    TXT_Spacing destinationSpacing = base.GetSpacing();
    destinationSpacing.beforeParaSpacing = kInch / 10;
    base.SetSpacing(destinationSpacing);
    // If the destination already had this language, the check on it below could not fail.
    ASSERT_NE(base.GetGlbLang(), arabic);

    PLM_TXT_Attributes source;
    source.rightToLeft = 1;
    source.language = arabic;
    source.justify = static_cast<int32_t>(TXT_Justify::Right);
    source.spacing = destinationSpacing;
    source.spacing.beforeParaSpacing = kInch / 4;

    struct Case
    {
        WTXTImpFormatData::TXTFormatType amount;
        TXT_Justify justify;
        int32_t before;
    };
    // For a paragraph's settings the third amount works like the first, since it differs in the
    // fonts. Direction and language are checked outside the table because they come from the
    // source in all three.
    const Case cases[] = {
        {WTXTImpFormatData::KeepSource, TXT_Justify::Right, kInch / 4},
        {WTXTImpFormatData::UseDestination, TXT_Justify::Left, kInch / 10},
        {WTXTImpFormatData::KeepSourceWithDestinationFonts, TXT_Justify::Right, kInch / 4},
    };
    for (const auto& [amount, justify, before] : cases) {
        WTXTImpFormatData options;
        options.formatType = amount;
        TXT_Attributes converted;
        EXPECT_EQ(target.ConvertPLMAttributesToTXTAttributes(&converted, &source, nullptr, options, base), 1);
        EXPECT_TRUE(converted.GetRTL()) << amount;
        EXPECT_EQ(converted.GetGlbLang(), arabic) << amount;
        EXPECT_EQ(converted.GetJustify(), justify) << amount;
        EXPECT_EQ(converted.GetSpacing().beforeParaSpacing, before) << amount;
    }
}

TEST_F(ImportPort, PastedCharactersStayUnderTheStyleWhereTheyGoAndGetTheirAutomaticFeatures)
{
    // The style outlives the text that applies it.
    static const TXT_Attributes named = [] {
        TXT_Attributes style;
        style.SetTypeSize(CharacterStyle::Latin, kTwelvePoints);
        style.SetUseTypeSize(CharacterStyle::Latin, true);
        return style;
    }();
    TextImp& target = Edited({u"AB"});
    TXT_Attributes applied;
    // The text keeps a pointer to the style, as the comparison of addresses below shows, so the
    // style must not go away before the text.
    applied.SetAppliedCharacterStyle(&named.GetCharacterStyle());
    applied.SetUseAppliedCharacterStyle(true);
    ASSERT_TRUE(target.SetTextAttributes(applied, {{0, 0}, {0, 2}}));
    Select(target, {0, 1}, {0, 1});

    UDIPort* port = OpenParagraph(target);
    PLM_TXT_CharInfo style;
    // Size and one feature are sent; smcp is not, so finding it on afterwards shows that c2sc
    // brought it along. The applied style has 12 points against the 24 sent here.
    style.use = PlmCharInfoUse::kTypeSize | PlmCharInfoUse::kOpenType;
    style.typeSize = kTwentyFourPoints;
    style.features = {{GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(u"c2sc"), 1}};
    ASSERT_EQ(UDITXTCharInfo(port, &style), UDI_RC::Ok);
    SendChars(port, u"x", {0});
    CloseParagraph(port);

    ASSERT_THAT(ParagraphsOf(target), ElementsAre(u"AxB"));
    const CHARINFO& entry = target._Character({0, 1}).GetOwnEntry();
    EXPECT_EQ(entry.GetAppliedCharacterStyle(), &named.GetCharacterStyle());
    EXPECT_EQ(SizeAt(target, {0, 1}), kTwentyFourPoints) << "its own look wins over the style's";
    EXPECT_EQ(entry.GetOpenTypeFeature(Styles::OpenType::c2sc), 1);
    EXPECT_EQ(entry.GetOpenTypeFeature(Styles::OpenType::smcp), 1) << "switched on by the one it came with";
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
    field.fieldValue = u"Val";
    field.fieldWritten = 1;
    ASSERT_EQ(UDITXTCharInfo(port, &field), UDI_RC::Ok);
    const GlbString chars = CGlbChar::WStrToGlbStr(u"a\u00A0b");
    // Only the no-break space refers to the field record. It becomes the marker, and the three
    // characters of the value go in behind it, before the "b".
    const std::vector<int32_t> styles{-1, 0, -1};
    ASSERT_EQ(UDITXTCharactersEx(port, 3, chars.data(), styles.data(), nullptr), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndParagraph(port), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndTextStream(port, nullptr), UDI_RC::Ok);
    UDIDestroyPort(port);

    const CHARACTER* marker = nullptr;
    const PARAGRAPH& result = target._Paragraph(0);
    // The marker is searched for and not assumed at a fixed index; the assertion after the loop
    // catches a field that left none.
    for (int32_t i = 0; i < result.NumCharacters(); ++i)
        if (result.GetCharacter(i).IsFieldMarker())
            marker = &result.GetCharacter(i);
    ASSERT_NE(marker, nullptr);
    TXT_Attributes look;
    marker->GetAttributes(look, false);
    ASSERT_NE(look.GetFieldData(), nullptr);
    EXPECT_EQ(look.GetFieldData()->GetType(), FieldTypes::Custom);
    ASSERT_TRUE(look.GetFieldData()->GetName());
    EXPECT_EQ(CGlbChar::GlbStrToWStr(*look.GetFieldData()->GetName()), u"Name");
    // The value shows as the field's members, after its marker.
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"a\u00A0Valb"));
}

TEST_F(ImportPort, HotLinksThatAreAddressesAreRegisteredWithTheHost)
{
    m_info->initData.callback = FormatHost::Serve;
    TextImp& target = Edited({u""});
    UDIPort* port = OpenParagraph(target);
    // The last is no number, though its units end in the codes of "17".
    for (const char16_t* link : {u"https://example.org", u"17", u"0", u"\u0931\u0937"}) {
        PLM_TXT_CharInfo entry;
        entry.use = PlmCharInfoUse::kHotLink;
        entry.hotLink = link;
        ASSERT_EQ(UDITXTCharInfo(port, &entry), UDI_RC::Ok);
    }
    SendChars(port, u"abcd", {0, 1, 2, 3});
    CloseParagraph(port);

    // Links that are written as numbers stay as they are; the others are replaced by the number
    // that the host answers. The last one is U+0931 U+0937, whose low bytes are 0x31 and 0x37, the
    // digits 1 and 7, so a check that looked at single bytes would take it for 17.
    EXPECT_THAT(FormatHost::linksAsked, ElementsAre(u"https://example.org", u"\u0931\u0937"));
    const PARAGRAPH& result = target._Paragraph(0);
    ASSERT_EQ(result.NumCharacters(), 4);
    EXPECT_EQ(std::u16string(result.GetCharacter(3).GetHotLink(LookMode::Stored)), u"42");
    EXPECT_EQ(std::u16string(result.GetCharacter(0).GetHotLink(LookMode::Stored)), u"41");
    EXPECT_EQ(std::u16string(result.GetCharacter(1).GetHotLink(LookMode::Stored)), u"17");
    EXPECT_EQ(std::u16string(result.GetCharacter(2).GetHotLink(LookMode::Stored)), u"0");
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, ATabRecordThatClaimsTooManyStopsGivesThoseAParagraphHolds)
{
    TextImp& target = Edited({u""});
    PLM_TXT_Attributes paragraph;
    // The count goes beyond what a paragraph holds. The slots that do exist are filled with rising
    // positions, and the import must bring the count down to kMaxTabs instead of believing the
    // record.
    paragraph.tabs.count = 1000;
    for (size_t i = 0; i < paragraph.tabs.tab.size(); ++i)
        paragraph.tabs.tab[i].position = static_cast<int32_t>(i + 1) * kInch;
    UDIPort* port = OpenParagraph(target, paragraph);
    SendChars(port, u"a\tb", {-1, -1, -1});
    CloseParagraph(port);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"a\tb"));
    EXPECT_EQ(target._Paragraph(0).GetAttributes().GetNumberOfTabs(), TXT_Tabs::kMaxTabs);
}

TEST_F(ImportPort, SimpleTextGoesInAtTheCaretInItsOwnLook)
{
    TextImp& target = Edited({u""});
    UDIPort* port = ImportPortCreate(target, false);
    ASSERT_NE(port, nullptr);
    const GlbString chars = CGlbChar::WStrToGlbStr(u"plain");
    const DISPATTRIB look;
    // Simple text needs no stream or paragraph around it and brings its font, style and size as
    // arguments instead of records. Inside an open stream the same call is refused.
    EXPECT_EQ(UDITXTSimpleText(port, look, NVKGetDefaultFontNum(), FONTSTYLE(kWeightBold), kTwentyFourPoints, 0,
                               chars.data(), static_cast<int32_t>(chars.size())),
              UDI_RC::Ok);
    UDIDestroyPort(port);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"plain"));
    EXPECT_EQ(SizeAt(target, {0, 3}), kTwentyFourPoints);
}

TEST_F(ImportPort, TheHostHandsOutItsGraphicsCallbacksOnlyInItsFullState)
{
    m_info->initData.callback = FormatHost::Serve;
    TextImp& text = ParagraphText({u""});
    PLM_CALLBACK_DATA callbacks;
    // The record keeps its null context while the state is 0. After the state is raised, the same
    // call lets the host fill it in with the address that FormatHost uses as a mark.
    text.GetPLMCallbackFunctions(&callbacks);
    EXPECT_EQ(callbacks.context, nullptr);
    FormatHost::state = TXT_PortCallbacksRequest::kPortCallbacksState;
    text.GetPLMCallbackFunctions(&callbacks);
    EXPECT_EQ(callbacks.context, &FormatHost::answer);
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, FillsThatOnlyTheHostCanRebuildAreHandedToIt)
{
    m_info->initData.callback = FormatHost::Serve;
    TextImp& text = ParagraphText({u""});
    PLM_FILL texture;
    texture.type = PlmFillType::Texture;
    const PLM_FILL uniform = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(9, 9, 9));

    // Outside the host's full state every fill is taken as it stands.
    EXPECT_NE(text.ImportFillResource(&texture, nullptr), nullptr);
    EXPECT_EQ(FormatHost::fillsConverted, 0);

    // From here on the texture is rebuilt by the host and comes back in its colour 1, 2, 3. The
    // uniform fill is kept and leaves the counter at 1. A null fill still yields a handle.
    FormatHost::state = TXT_PortCallbacksRequest::kPortCallbacksState;
    const std::shared_ptr<WFillHandle> converted = text.ImportFillResource(&texture, nullptr);
    EXPECT_EQ(FormatHost::fillsConverted, 1);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetPLMFill()->color, CLR_COLORSPEC::MakeRGB(1, 2, 3));
    const std::shared_ptr<WFillHandle> kept = text.ImportFillResource(&uniform, nullptr);
    EXPECT_EQ(FormatHost::fillsConverted, 1);
    EXPECT_EQ(kept->GetPLMFill()->color, uniform.color);
    EXPECT_NE(text.ImportFillResource(nullptr, nullptr), nullptr);
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, OnlyVectorPatternsTexturesAndPostScriptFillsGoToTheHost)
{
    m_info->initData.callback = FormatHost::Serve;
    FormatHost::state = TXT_PortCallbacksRequest::kPortCallbacksState;
    TextImp& text = ParagraphText({u""});
    const std::pair<PlmFillType, bool> cases[] = {
        {PlmFillType::Fountain, false},    {PlmFillType::TwoColorPattern, false}, {PlmFillType::FullColorPattern, false},
        {PlmFillType::VectorPattern, true}, {PlmFillType::Texture, true},          {PlmFillType::PostScript, true},
        {PlmFillType::Hatch, false}};
    for (const auto& [type, byHost] : cases) {
        PLM_FILL fill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(9, 9, 9));
        fill.type = type;
        // The counter runs on through the loop, so each case looks at its own difference.
        const int before = FormatHost::fillsConverted;
        const std::shared_ptr<WFillHandle> imported = text.ImportFillResource(&fill, nullptr);
        EXPECT_EQ(FormatHost::fillsConverted - before, byHost ? 1 : 0) << static_cast<int>(type);
        ASSERT_NE(imported, nullptr);
        // A fill that stays here must arrive equal to the one sent, not just in its type.
        if (!byHost) {
            EXPECT_EQ(*imported->GetPLMFill(), fill) << static_cast<int>(type);
        }
    }
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, ASpaceAfterRightToLeftTextTakesItsLanguage)
{
    TextImp& target = Edited({u""});
    UDIPort* port = OpenParagraph(target);
    SendRightToLeftStyle(port);
    // Only the first letter is sent with the right-to-left style. The space has no style and takes
    // the language of the letter before it; the "x" has none either but is a letter of its own and
    // does not.
    SendChars(port, u"\u0627 x", {0, -1, -1});
    CloseParagraph(port);

    const PARAGRAPH& result = target._Paragraph(0);
    ASSERT_EQ(result.NumCharacters(), 3);
    EXPECT_TRUE(result.Characters().IsRTLEnabled());
    EXPECT_EQ(result.GetCharacter(0).GetGlbLang(), CharacterStyle::RTL);
    EXPECT_EQ(result.GetCharacter(1).GetGlbLang(), CharacterStyle::RTL) << "the space follows the letter before it";
    EXPECT_NE(result.GetCharacter(2).GetGlbLang(), CharacterStyle::RTL);
}

TEST_F(ImportPort, ARightToLeftCharacterRunsSoWhenItWasSentSoOrItsFontIsRightToLeft)
{
    const int rightToLeftFont = NVKGetDefaultRTLFontNum();
    const int latinFont = HostControl::TypeNumOf(u"Liberation Sans");
    // The cases depend on which way these fonts run, so that is made sure of first.
    ASSERT_TRUE(NVKIsRTLFont(rightToLeftFont));
    ASSERT_FALSE(NVKIsRTLFont(latinFont));
    struct Case
    {
        int font;
        bool sentRightToLeft;
        bool runsRightToLeft;
    };
    // The language is right-to-left in each case and does not decide alone: the third character,
    // with neither the flag nor such a font, does not run so. Either of the two is enough.
    for (const Case& c : {Case{rightToLeftFont, false, true}, Case{latinFont, true, true}, Case{latinFont, false, false}}) {
        TextImp& target = Edited({u""});
        UDIPort* port = OpenParagraph(target);
        PLM_TXT_CharInfo style;
        style.use = PlmCharInfoUse::kLanguage | PlmCharInfoUse::kTypeNum;
        style.language = CharacterStyle::RTL;
        style.typeNum = c.font;
        ASSERT_EQ(UDITXTCharInfo(port, &style), UDI_RC::Ok);
        CGlbChar letter = CGlbChar::WStrToGlbStr(u"\u0627").front();
        // The flag travels in the character's code. The import reads it from there, and the stored
        // code no longer has it, since the direction is kept with the character.
        letter.ExtraData().SetRTLFlag(c.sentRightToLeft);
        const int32_t index = 0;
        ASSERT_EQ(UDITXTCharactersEx(port, 1, &letter, &index, nullptr), UDI_RC::Ok);
        CloseParagraph(port);

        const PARAGRAPH& result = target._Paragraph(0);
        ASSERT_EQ(result.NumCharacters(), 1);
        EXPECT_TRUE(result.Characters().IsRTLEnabled());
        EXPECT_EQ(result.GetCharacter(0).IsRTL(), c.runsRightToLeft) << c.font << " " << c.sentRightToLeft;
        EXPECT_FALSE(result.GetCharacter(0).GetGlbChar().ExtraData().GetRTLFlag()) << "the code keeps no direction";
    }
}

TEST_F(ImportPort, AtTheParagraphLimitTheRestOfTheStreamIsDroppedWithOneWarning)
{
    constexpr int32_t kLimit = 32000;
    TextImp& target = Edited({u"a"});
    // With the paragraph that is there already, indexes 1 to 31998 bring the text to 31999
    // paragraphs. That is one below the limit, so the "x" still fits while "y" and "z" do not.
    for (int32_t index = 1; index < kLimit - 1; ++index)
        target._Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(target, CharacterStyle::Latin,
                                                                         NewParagraphOptions{}));
    const int32_t last = target.NumParagraphs() - 1;
    Select(target, {last, 0}, {last, 0});
    TextImp& source = ParagraphText({u"x", u"y", u"z"});
    HostControl::MessageRecorder messages;
    ASSERT_TRUE(Paste(source, target));
    // The text reached the limit with "x", which then joined the empty paragraph that the caret was in.
    EXPECT_EQ(target.NumParagraphs(), kLimit - 1);
    EXPECT_EQ(ParagraphsOf(target).back(), u"x");
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST(ImportFormat, OnlyTheKnownAmountsAreTakenAndShown)
{
    WTXTImpFormatData options;
    // Each pair is what is set and what is shown: 0, 1 and 2 pass, anything else in the list falls
    // back to 0.
    for (const auto& [set, shown] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 0}, {7, 0}, {-1, 0}}) {
        options.SetIniFormattingValue(set);
        EXPECT_EQ(options.GetIniFormattingValue(), shown) << set;
    }
    // The member can be written past the setter's check, so the getter has to check it too.
    options.formatType = 9;
    EXPECT_EQ(options.GetIniFormattingValue(), 0) << "an amount the host answered";

    WTXTImpFormatData other;
    other.formatType = 2;
    other.playerOption = 0;
    other.SetConvertTableToText(true);
    other.SetColumnDelimeter(u";");
    options.SetData(other);
    EXPECT_EQ(options.formatType, 2);
    EXPECT_EQ(options.playerOption, 0);
    EXPECT_TRUE(options.GetConvertTableToText());
    EXPECT_EQ(options.GetColumnDelimeter(), u";");
}

TEST_F(ImportPort, ImportedFontsThatTheDocumentCarriesAreTiedToIt)
{
    HostControl::Document document;
    // The text reaches the document through this shared data, so the pointer is cleared again
    // before the local document goes out of scope.
    m_info->initData.document = &document;
    TextImp& text = ParagraphText({u"words"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    EXPECT_FALSE(text.ImpImport().AssignParagraphEmbeddedFontsDoc(paragraph)) << "the document carries no font yet";

    // The fonts that the text uses are embedded one by one and their handles held until the test
    // ends; the same call that answered false above then answers true.
    std::vector<std::shared_ptr<EmbeddedFontHandle>> carried;
    for (const EmbeddedFontDescriptor& font : GetUsedFontDescriptors(text, false, false))
        carried.push_back(HostControl::EmbedFont(&document, font, kEmbeddingEditable));
    ASSERT_FALSE(carried.empty());
    EXPECT_TRUE(text.ImpImport().AssignParagraphEmbeddedFontsDoc(paragraph));
    // One font style whose substitution document is this one is enough.
    bool tied = false;
    for (const Styles::Style* font : ExtractFontStylesFrom(std::as_const(paragraph).GetStyleset(), false, true))
        tied |= QmkTxt::GetValue(*font, Font_SubstitutionDoc) == &document;
    EXPECT_TRUE(tied);
    m_info->initData.document = nullptr;
}


TEST_F(ImportPort, EachStreamWorksOutWhatLiesAroundItsInsertionPoint)
{
    TextImp& source = ParagraphText({u"x"});
    // Centring marks the source's paragraph settings, so the last check can tell whose settings
    // the joined paragraph has.
    TXT_Attributes centred;
    centred.SetJustify(TXT_Justify::Centre);
    centred.SetUseJustify(true);
    ASSERT_TRUE(source.SetTextAttributes(centred, QmkTxt::CharRange({0, 0}, {0, 1})));

    // The first paste has text on both sides; the second, at the very start, has none before it, so the pasted
    // paragraph lends its settings to the paragraph that it starts.
    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(source, target));
    Select(target, {0, 0}, {0, 0});
    ASSERT_TRUE(Paste(source, target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"xAxB"));
    EXPECT_EQ(target._Paragraph(0).GetAttributes().GetJustify(), TXT_Justify::Centre);
}

TEST_F(ImportPort, AnUnreadablePictureLeavesItsCharacterPlain)
{
    TextImp& target = Edited({u""});
    UDIPort* port = OpenParagraph(target);
    // Seven bytes that form no picture. The no-break space that refers to them stays in the text
    // as an ordinary character, without a graphic and without the picture kind.
    std::vector<uint8_t> damaged{1, 2, 3, 4, 5, 6, 7};
    PLM_TXT_CharInfo picture;
    picture.use = PlmCharInfoUse::kGraphic;
    picture.graphic = BvnUtils::MemStream::Create(damaged);
    ASSERT_EQ(UDITXTCharInfo(port, &picture), UDI_RC::Ok);
    SendChars(port, u"a\u00A0b", {-1, 0, -1});
    CloseParagraph(port);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"a\u00A0b"));
    EXPECT_FALSE(target._Paragraph(0).GetCharacter(1).GetGraphic());
    EXPECT_FALSE(target._Paragraph(0).GetCharacter(1).IsKind(CharKind::EmbeddedGraphic));
}

TEST_F(ImportPort, OnlyAParagraphHandedInDirectlyTurnsTheTextVertical)
{
    // The same record is used twice: first through the port, then straight on the import object.
    // The base handed in the second time is the text's own look.
    PLM_TXT_Attributes vertical;
    vertical.verticalText = 1;

    TextImp& played = Edited({u""});
    UDIPort* port = OpenParagraph(played, vertical);
    SendChars(port, u"a", {-1});
    CloseParagraph(port);
    EXPECT_FALSE(played.GetSharedData().IsVerticalText());

    TextImp& handed = Edited({u""});
    port = ImportPortCreate(handed, false);
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    WTXTImpFormatData options;
    TXT_Attributes base;
    handed.GetTextAttributes(base, false);
    EXPECT_EQ(handed.ImpImport().InsertUDI_BeginParagraph(&vertical, nullptr, options, base), UDI_RC::Ok);
    // The port can end a paragraph that was begun on the import object, because both work on the
    // text's one open stream.
    CloseParagraph(port);
    EXPECT_TRUE(handed.GetSharedData().IsVerticalText());
}

// Shifts run parallel to the characters sent, not to those kept: after the control character is
// left out, "b" is character 1 but must keep the third shift. The literal is split because "\x01b"
// would be read as one escape.
TEST_F(ImportPort, FittedShiftsStayWithTheirCharacters)
{
    TextImp& target = Edited({u""});
    UDIPort* port = OpenParagraph(target);
    // The control character is dropped, and its shift with it.
    const GlbString chars = CGlbChar::WStrToGlbStr(u"a\x01" u"b");
    const std::vector<int32_t> styles{-1, -1, -1};
    const PLM_TXT_FITTEXTSHIFT shifts[] = {{10, 20, 3000000}, {99, 99, 99}, {-5, -6, -7000000}};
    EXPECT_EQ(UDITXTCharactersEx(port, 3, chars.data(), styles.data(), shifts), UDI_RC::Ok);
    CloseParagraph(port);
    ASSERT_THAT(ParagraphsOf(target), ElementsAre(u"ab"));

    const PARAGRAPH& result = target._Paragraph(0);
    const auto shiftOf = [&](int32_t index) {
        const CHARACTER& character = result.GetCharacter(index);
        return std::array{character.GetCharHShift(ShiftPart::Total, LookMode::Stored),
                          character.GetCharVShift(ShiftPart::Total, LookMode::Stored),
                          character.GetCharAngle(ShiftPart::Total, LookMode::Stored)};
    };
    EXPECT_EQ(shiftOf(0), (std::array{10, 20, 3000000}));
    EXPECT_EQ(shiftOf(1), (std::array{-5, -6, -7000000}));
    EXPECT_FALSE(result.Characters().HasFittedKernInfo()) << "the shifts became the characters' own";
}

TEST_F(ImportPort, MarksAfterRightToLeftTextTakeItsLanguageAcrossBatches)
{
    TextImp& target = Edited({u""});
    UDIPort* port = OpenParagraph(target);
    SendRightToLeftStyle(port);
    // An Arabic comma, then a space that starts the next batch.
    SendChars(port, u"\u0627\u060C", {0, -1});
    // The first call ended with the comma, so the language to carry on must be remembered between
    // calls. The "x" ends the run again.
    SendChars(port, u" x", {-1, -1});
    CloseParagraph(port);

    const PARAGRAPH& result = target._Paragraph(0);
    ASSERT_EQ(result.NumCharacters(), 4);
    EXPECT_EQ(result.GetCharacter(1).GetGlbLang(), CharacterStyle::RTL);
    EXPECT_EQ(result.GetCharacter(2).GetGlbLang(), CharacterStyle::RTL);
    EXPECT_NE(result.GetCharacter(3).GetGlbLang(), CharacterStyle::RTL);
}

TEST_F(ImportPort, AStreamBegunInsideAnOpenOneIsRefusedAndTheFirstIsFinished)
{
    TextImp& idle = ParagraphText({u"AB"});
    UDIPort* port = ImportPortCreate(idle, false);
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    // The refusal must not disturb the stream already open, which is still finished when the port
    // goes.
    EXPECT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Refused);
    UDIDestroyPort(port);
    // The edit session that the first stream began ends with it.
    EXPECT_EQ(idle.GetEditMode(), EditMode::None);
    EXPECT_THAT(ParagraphsOf(idle), ElementsAre(u"AB"));
}

TEST_F(ImportPort, ColoursBulletsAndTabStopsTravelThroughTheClipboard)
{
    HostControl::EmptyClipboard();
    TextImp& source = ParagraphText({u"red", u"item", u"a\tb"});
    TXT_Attributes red;
    red.SetCharFill(std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0))), nullptr);
    red.SetUseCharFill(true);
    ASSERT_TRUE(source.SetTextAttributes(red, QmkTxt::CharRange({0, 0}, {0, 3})));
    // The bullet is a character of the paragraph, as the first check on the target shows. A copy
    // that sent it as text and also let the list make it anew would show it twice.
    MakeListItem(source._Paragraph(1));
    TXT_Tabs stops;
    stops.count = 2;
    stops.tab[0].position = kInch;
    stops.tab[1].position = 2 * kInch;
    TXT_Attributes tabbed;
    tabbed.SetTabs(stops);
    tabbed.SetUseTabs(true);
    ASSERT_TRUE(source.SetTextAttributes(tabbed, QmkTxt::CharRange({2, 0}, {2, 3})));
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);

    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    // An empty data pointer makes the paste read the clipboard itself.
    ASSERT_TRUE(target.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
    // The list item shows its bullet, once.
    ASSERT_THAT(ParagraphsOf(target), ElementsAre(u"Ared", u"\u2022item", u"a\tbB"));
    EXPECT_TRUE(target._Paragraph(1).GetCharacter(0).IsBullet());

    TXT_Attributes look;
    // Character 1 is the "r": the "A" in front of it belonged to the target.
    target._Paragraph(0).GetAttributesAtChar(look, 1, false, false);
    ASSERT_NE(look.GetCharFill(), nullptr);
    EXPECT_EQ(look.GetCharFill()->GetPLMFill()->color, CLR_COLORSPEC::MakeRGB(255, 0, 0));
    const TXT_Attributes& item = target._Paragraph(1).GetAttributes();
    EXPECT_TRUE(item.GetLevelOn());
    EXPECT_EQ(item.GetBulletLevelListStyle(0)->GetLevelListType(), TXT_LevelListType::Legal);
    EXPECT_EQ(target._Paragraph(2).GetAttributes().GetNumberOfTabs(), 2);

    Operation operation{};
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
    HostControl::EmptyClipboard();
}

TEST_F(ImportPort, ARichTextPasteThatTheHostCallsOffInsertsNothing)
{
    m_info->initData.callback = FormatHost::Serve;
    FormatHost::cancel = 1;
    const std::string rtf = R"({\rtf1\ansi copied})";
    HostControl::SetClipboardData({{&BvnClip::formats::RTF, std::vector<uint8_t>(rtf.begin(), rtf.end())}});
    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    EXPECT_FALSE(target.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
    EXPECT_EQ(FormatHost::asked, 1);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));

    FormatHost::cancel = 0;
    // The caret and the clipboard are as before, so the same paste now goes in between "A" and
    // "B".
    EXPECT_TRUE(target.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AcopiedB"));
    HostControl::EmptyClipboard();
    m_info->initData.callback = nullptr;
}

TEST_F(ImportPort, ABlockCutOffAnywhereLeavesTheTextWholeAndFormattable)
{
    TextImp& source = ParagraphText({u"one", u"two", u"three"});
    HostControl::EmptyClipboard();
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    const std::optional<std::vector<uint8_t>> block = HostControl::ClipboardBytes(&BvnClip::formats::BUDI64);
    ASSERT_TRUE(block);
    // About forty cuts are tried, from an empty block up. The step is at least 1, since a block of
    // fewer than 40 bytes would otherwise give a step of 0 and an endless loop.
    for (size_t kept = 0; kept < block->size(); kept += std::max<size_t>(block->size() / 40, 1)) {
        HostControl::SetClipboardData({{&BvnClip::formats::BUDI64, {block->begin(), block->begin() + kept}}});
        TextImp& target = Edited({u"AB"});
        Select(target, {0, 1}, {0, 1});
        // The answer is left unchecked: depending on the cut, something or nothing is inserted.
        // Either way the "A" and the "B" around the caret must survive.
        target.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr());
        const STREAMINFO& stream = target.GetStreamInfo();
        EXPECT_FALSE(stream.importStream.open) << kept;
        EXPECT_FALSE(stream.formattingSuspended) << kept;
        const std::vector<std::u16string> result = ParagraphsOf(target);
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result.front().front(), u'A') << kept;
        EXPECT_EQ(result.back().back(), u'B') << kept;
        EXPECT_EQ(target.FormatAndRender(nullptr, false), TXT_RESULT::Done) << kept;
    }
    HostControl::EmptyClipboard();
}

TEST_F(ImportPort, CallsOutOfTheirOrderAreRefusedAndTheTextStaysWholeAndFormattable)
{
    // One name for each port call, so that a case can list a sequence together with the answer to
    // each call and the text that results in either kind of text.
    enum Call { Begin, End, BeginParagraph, EndParagraph, Style, Chars, Simple };
    struct Case
    {
        std::vector<Call> calls;
        std::vector<UDI_RC> answers;
        std::vector<std::u16string> paragraphText;
        std::vector<std::u16string> artisticText;
    };
    constexpr UDI_RC ok = UDI_RC::Ok;
    constexpr UDI_RC no = UDI_RC::Refused;
    const Case cases[] = {
        // Characters, their styles and a paragraph's end need a paragraph that has begun.
        {{Begin, Chars, Style, EndParagraph, End}, {ok, no, no, no, ok}, {u"AB"}, {u"AB"}},
        // A paragraph or a stream does not begin inside another; simple text does not come inside a stream.
        {{Begin, BeginParagraph, Chars, BeginParagraph, Begin, Simple, End}, {ok, ok, ok, no, no, no, ok},
         {u"AxB"}, {u"AxB"}},
        // The end of a stream finishes the paragraph left open, and closing the port finishes the stream.
        {{Begin, BeginParagraph, Chars, End}, {ok, ok, ok, ok}, {u"AxB"}, {u"AxB"}},
        {{Begin, BeginParagraph, Chars, EndParagraph, BeginParagraph, Chars}, {ok, ok, ok, ok, ok, ok},
         {u"Ax", u"xB"}, {u"Ax\rxB"}},
    };
    // A record that names no font is laid out in the engine's default one.
    const PLM_TXT_Attributes paragraph;
    const PLM_TXT_CharInfo style;
    const GlbString chars = CGlbChar::WStrToGlbStr(u"x");
    // Passed by its address as an array of one index.
    const int32_t noStyle = -1;
    for (const Case& test : cases) {
        // Each sequence runs on a fresh paragraph text and a fresh artistic one; the answers must
        // be the same, while a second paragraph shows as a carriage return in artistic text.
        for (const bool artistic : {false, true}) {
            TextImp& target = artistic ? ArtisticText(u"AB") : Edited({u"AB"});
            if (artistic) {
                ASSERT_TRUE(target.BeginEdit(EditMode::TextTool, nullptr, false));
            }
            Select(target, {0, 1}, {0, 1});
            UDIPort* port = ImportPortCreate(target, false);
            ASSERT_NE(port, nullptr);
            std::vector<UDI_RC> answers;
            for (const Call call : test.calls) {
                switch (call) {
                case Begin: answers.push_back(UDITXTBeginTextStream(port, 0, nullptr)); break;
                case End: answers.push_back(UDITXTEndTextStream(port, nullptr)); break;
                case BeginParagraph: answers.push_back(UDITXTBeginParagraph(port, &paragraph)); break;
                case EndParagraph: answers.push_back(UDITXTEndParagraph(port)); break;
                case Style: answers.push_back(UDITXTCharInfo(port, &style)); break;
                case Chars: answers.push_back(UDITXTCharactersEx(port, 1, chars.data(), &noStyle, nullptr)); break;
                case Simple:
                    answers.push_back(UDITXTSimpleText(port, DISPATTRIB(), NVKGetDefaultFontNum(), FONTSTYLE(),
                                                       kTwelvePoints, 0, chars.data(), 1));
                    break;
                }
            }
            // The port goes before the checks because the last case leaves its stream for this
            // call to finish.
            UDIDestroyPort(port);
            const auto kind = artistic ? "artistic" : "paragraph";
            EXPECT_EQ(answers, test.answers) << kind;
            EXPECT_EQ(ParagraphsOf(target), artistic ? test.artisticText : test.paragraphText) << kind;
            EXPECT_FALSE(target.GetStreamInfo().importStream.open) << kind;
            EXPECT_EQ(target.FormatAndRender(nullptr, false), TXT_RESULT::Done) << kind;
        }
    }
}

TEST_F(ImportPort, RandomCallsLeaveTheTextWholeAndFormattable)
{
    // A fixed sequence of pseudo-random calls, records and characters, as a damaged block might hold them.
    std::minstd_rand random(777);
    // Gives 0 up to below - 1; below must not be 0. The seed is fixed, so the number of a failing
    // round leads to the same calls when the test runs again.
    const auto pick = [&](uint32_t below) { return static_cast<uint32_t>(random() % below); };
    // Eight characters, among them a return, a tab, a control character that the import drops and
    // an Arabic letter whose language a following mark may take.
    const GlbString chars = CGlbChar::WStrToGlbStr(u"a\r\t\x01 \u0627\u00A0z");
    for (int round = 0; round < 200; ++round) {
        const bool artistic = round % 2 == 1;
        TextImp& target = artistic ? ArtisticText(u"AB") : Edited({u"AB", u"CD"});
        if (artistic) {
            ASSERT_TRUE(target.BeginEdit(EditMode::TextTool, nullptr, false));
        }
        // Both ends lie between 0 and 2, which fits "AB", and are drawn apart, so the selection
        // may be empty, forward or backward.
        Select(target, {0, static_cast<int32_t>(pick(3))}, {0, static_cast<int32_t>(pick(3))});
        UDIPort* port = ImportPortCreate(target, false);
        ASSERT_NE(port, nullptr);
        // The number of calls, 1 to 12, is drawn once before the loop.
        for (uint32_t call = 0, calls = 1 + pick(12); call < calls; ++call) {
            switch (pick(7)) {
            case 0: UDITXTBeginTextStream(port, 0, nullptr); break;
            case 1: UDITXTEndTextStream(port, nullptr); break;
            case 2: {
                PLM_TXT_Attributes paragraph;
                // The cast can give a negative count as well as one far too large.
                paragraph.tabs.count = static_cast<int16_t>(random());
                UDITXTBeginParagraph(port, &paragraph);
                break;
            }
            case 3: UDITXTEndParagraph(port); break;
            case 4: {
                PLM_TXT_CharInfo style;
                // Random bits claim members that the record has not filled in, a picture among
                // them.
                style.use = static_cast<uint32_t>(random());
                style.fieldName = u"F";
                style.hotLink = u"http://x";
                style.language = CharacterStyle::RTL;
                UDITXTCharInfo(port, &style);
                break;
            }
            case 5: {
                // The indexes run from -2 to 2: below the -1 that means no style, and possibly
                // above the records sent so far.
                std::vector<int32_t> styles(chars.size());
                for (int32_t& index : styles)
                    index = static_cast<int32_t>(pick(5)) - 2;
                UDITXTCharactersEx(port, static_cast<int>(chars.size()), chars.data(), styles.data(), nullptr);
                break;
            }
            default:
                UDITXTSimpleText(port, DISPATTRIB(), NVKGetDefaultFontNum(), FONTSTYLE(), kTwelvePoints, 0,
                                 chars.data(), 3);
                break;
            }
        }
        UDIDestroyPort(port);
        // The answers of the calls are ignored, as a refusal is as good as an Ok here; what counts
        // is the state after the port has gone.
        EXPECT_FALSE(target.GetStreamInfo().importStream.open) << round;
        EXPECT_FALSE(target.GetStreamInfo().formattingSuspended) << round;
        if (artistic) {
            // Returns in the characters and further paragraphs must not split artistic text.
            EXPECT_EQ(target.NumParagraphs(), 1) << round;
        }
        EXPECT_EQ(target.FormatAndRender(nullptr, false), TXT_RESULT::Done) << round;
    }
}

} // namespace
