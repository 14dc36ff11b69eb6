/*
 * Saves small texts through in-memory hosts, loads them back, and checks what the steps after
 * reading do to fields, fonts, fills and list settings. The fixture opens and closes the stream
 * state in m_info by hand, so a test can ask for a stream version directly. Save leaves that
 * version in m_info and Load reads under it, so a recording has to be loaded before another
 * version is saved. Load stops short of the remap; tests that need it call RemapAfterRead or
 * OnLoadedAndRemappedInternal themselves. The last test checks the font rule on a bare table,
 * without a text.
 */
#include <gtest/gtest.h>

#include <BvnClr/Color.h>
#include <BvnFOM/Fill.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/Style.h>
#include <Styles/StyleSheet.h>

#include <control/Fonts.h>
#include "persist/FontList.h"
#include "persist/TextStream.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

#include <map>

namespace {

using HostControl::TypeNumOf;

constexpr int kNewest = 14;
constexpr CGlbLang kEnglish{"ENU"};

/// Maps fonts by number, as a table that the test fills, and marks the fonts it replaced.
int MapByNumber(FONTREMAPDATA* font, void* context)
{
    // The context has to point to a map of exactly this type, since the cast from void cannot be
    // checked.
    const auto& map = *static_cast<const std::map<int32_t, int32_t>*>(context);
    const auto found = map.find(font->typeNum);
    // A font outside the table keeps its number and its result field, and the answer 0 tells the
    // caller that nothing was mapped.
    if (found == map.end())
        return 0;
    font->typeNum = found->second;
    font->result = 1;
    return 1;
}

// Shared by a test and KeepHandle through the context pointer: the test sets the answer beforehand
// and reads the count afterwards.
struct BindCalls
{
    int calls = 0;
    int answer = 1;
};

/// Keeps the loaded handle as it is, with the answer the test asks for.
int KeepHandle(void**, void* context)
{
    auto& calls = *static_cast<BindCalls*>(context);
    ++calls.calls;
    return calls.answer;
}

// The empty vector, without even a terminator, is how a host says that it has no text for the
// placeholder.
std::vector<CGlbChar> NoPlaceholderText(void*, const std::vector<CGlbChar>&)
{
    return {};
}

std::vector<CGlbChar> OneCharacter(void*, const std::vector<CGlbChar>&)
{
    return {CGlbChar(U'1')};
}

// The closing empty character is the terminator: three elements come back, and the field name read
// from the loaded text is the two characters PH.
std::vector<CGlbChar> PlaceholderText(void*, const std::vector<CGlbChar>&)
{
    return {CGlbChar(U'P'), CGlbChar(U'H'), CGlbChar()};
}

class Remapping : public TextTest
{
protected:
    // The answer of the text's own Save is checked here against `expected`, so a test of a refused
    // save passes 0 and can ignore the recording. A null placeholder function is enough for a text
    // without fields.
    RecordedTextStream Save(TextImp& text, int version, QmkTxt::PlaceholderTextFunction placeholder = nullptr,
                            int expected = 1)
    {
        // The stream is opened without BeginSave, which takes a document version and is paired
        // with a font list; here the integer version goes in as it is, and the recording holds the
        // text record alone.
        m_info->streamOpen = true;
        m_info->streamVersion = version;
        TextStreamWriterHost host;
        int count = 0;
        EXPECT_EQ(text.Save(host.Context(), &TextStreamWriterHost::Write, &count, placeholder, 1, m_sheet), expected);
        m_info->streamOpen = false;
        return host.Recorded();
    }

    // Reads under the version that the last Save left in m_info. The text comes back before any
    // font remap, so from a version 5 recording its paragraph is still empty.
    TextImp& Load(const RecordedTextStream& recorded)
    {
        m_info->streamOpen = true;
        TextStreamReaderHost host(recorded, {}, &CopyOfWrittenStyle);
        int count = 0;
        QmkTxt::Text* text =
            CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
        m_info->streamOpen = false;
        // EndLoad is not called here, so the list of texts waiting for it is emptied by hand;
        // otherwise a later end of a load would still find this text in it.
        m_info->loadedTexts.clear();
        return Keep(text);
    }

    /// Gives one character attributes of its own.
    static void Apply(PARAGRAPH& paragraph, int32_t index, const TXT_Attributes& record)
    {
        // A failed ASSERT leaves just this helper, not the test that called it, so the test runs
        // on with the character unchanged.
        ASSERT_TRUE(paragraph.Characters().ApplyAttributes(index, record, paragraph.GetAttributes()));
    }

    /// A character with a style entry of its own: a size that the paragraph does not have.
    static CHARINFO& OwnEntry(PARAGRAPH& paragraph, int32_t index)
    {
        TXT_Attributes record;
        record.SetTypeSize(kEnglish, kInch / 4);
        record.SetUseTypeSize(kEnglish, true);
        Apply(paragraph, index, record);
        // The reference leads to the entry that the character uses, so a loadedFill that a test
        // puts there is what RemapAfterRead finds.
        return paragraph.GetCharacter(index).GetOwnEntry();
    }

    /// A field of the type at the character, whose shown text is the `members` characters after it.
    static void MakeField(PARAGRAPH& paragraph, int32_t marker, int32_t members, FieldTypes type)
    {
        const CGlbChar name[] = {CGlbChar(U'n'), {}};
        FieldData field(type, name);
        TXT_Attributes record;
        record.SetUseFieldData(true);
        record.SetFieldData(&field);
        CHARACTERARRAY& characters = paragraph.Characters();
        characters.ApplyAttributes(marker, record, paragraph.GetAttributes());
        // With marker 1 and two members, a#xyb becomes Plain, FieldMarker, FieldMember,
        // FieldMember, Plain. With no members the loop does not run and the field is its marker
        // alone.
        characters.SetCharKind(marker, CharKind::FieldMarker);
        for (int32_t member = marker + 1; member <= marker + members; ++member)
            characters.SetCharKind(member, CharKind::FieldMember);
    }

    static std::vector<CharKind> KindsOf(const PARAGRAPH& paragraph)
    {
        std::vector<CharKind> kinds;
        for (int32_t index = 0; index < paragraph.NumCharacters(); ++index)
            kinds.push_back(paragraph.GetCharacter(index).Kind());
        return kinds;
    }

    Styles::StyleSheet m_sheet;
};

using enum CharKind;

/// Before stream version 9 an edit field is saved as the characters that it shows.
TEST_F(Remapping, AnEditFieldIsKeptFromVersion9AndOtherwiseSavedAsItsText)
{
    TextImp& text = ParagraphText({u"a#xyb"});
    PARAGRAPH& live = text._Paragraph(0);
    MakeField(live, 1, 2, FieldTypes::Edit);
    // Taken before the first save, so that it serves both as the expectation for version 9 and as
    // proof at the end that saving did not alter the live text.
    const std::vector<CharKind> liveKinds = KindsOf(live);

    TextImp& kept = Load(Save(text, 9, &PlaceholderText));
    EXPECT_EQ(ParagraphsOf(kept), std::vector<std::u16string>{u"a#xyb"});
    EXPECT_EQ(KindsOf(kept._Paragraph(0)), liveKinds);

    // At version 8 the marker is dropped and the two members lose their field kind: five
    // characters a#xyb come back as the four plain ones axyb.
    TextImp& plain = Load(Save(text, 8, &PlaceholderText));
    EXPECT_EQ(ParagraphsOf(plain), std::vector<std::u16string>{u"axyb"});
    EXPECT_EQ(KindsOf(plain._Paragraph(0)), std::vector<CharKind>(4, Plain));

    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"a#xyb"});
    EXPECT_EQ(KindsOf(live), liveKinds);
}

TEST_F(Remapping, APlaceholderFieldStaysWholeWhenTheHostHasNoTextForIt)
{
    TextImp& text = ParagraphText({u"a#xyb"});
    MakeField(text._Paragraph(0), 1, 2, FieldTypes::Placeholder);
    // An empty answer is not the same as a short one: the field keeps its marker and both members,
    // whereas an answer of one character would unwrap it.
    TextImp& loaded = Load(Save(text, kNewest, &NoPlaceholderText));
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"a#xyb"});
    EXPECT_EQ(KindsOf(loaded._Paragraph(0)), (std::vector<CharKind>{Plain, FieldMarker, FieldMember, FieldMember, Plain}));
}

TEST_F(Remapping, APlaceholderFieldTakesTheHostsTextAsItsNameAndKeepsWhatItShowed)
{
    TextImp& text = ParagraphText({u"a#xyb"});
    MakeField(text._Paragraph(0), 1, 2, FieldTypes::Placeholder);
    TextImp& loaded = Load(Save(text, kNewest, &PlaceholderText));
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"a#xyb"});
    EXPECT_EQ(KindsOf(loaded._Paragraph(0)), (std::vector<CharKind>{Plain, FieldMarker, FieldMember, FieldMember, Plain}));
    // Position {0, 1} is paragraph 0, character 1, the marker, which is the character that carries
    // the field data.
    const FieldData* field = loaded._Character({0, 1}).GetFieldData();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->GetName().has_value());
    EXPECT_EQ(CGlbChar::GlbStrToWStr(*field->GetName()), u"PH");
    // The host's text replaces the name in the stream alone; the live field is still called n
    // after the save.
    EXPECT_EQ(CGlbChar::GlbStrToWStr(*text._Character({0, 1}).GetFieldData()->GetName()), u"n");
}

/// An answer of one character makes the placeholder field its plain text; other fields stay whole.
TEST_F(Remapping, AOneCharacterAnswerUnwrapsThePlaceholderField)
{
    // The markers stand at 1 and 5. Unwrapping the first field removes its marker, so eight
    // characters become seven and the marker of the custom field moves from 5 to 4.
    TextImp& text = ParagraphText({u"a#xy-#zb"});
    MakeField(text._Paragraph(0), 1, 2, FieldTypes::Placeholder);
    MakeField(text._Paragraph(0), 5, 1, FieldTypes::Custom);
    TextImp& loaded = Load(Save(text, kNewest, &OneCharacter));
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"axy-#zb"});
    EXPECT_EQ(KindsOf(loaded._Paragraph(0)),
              (std::vector<CharKind>{Plain, Plain, Plain, Plain, FieldMarker, FieldMember, Plain}));
}

/// The value is not stored, so the members are what a loaded field shows; before version 9 a record holds only the
/// marker of a field that is not an edit field.
TEST_F(Remapping, FieldsKeepWhatTheyShowFromVersion9)
{
    struct Case
    {
        QmkTxt::PlaceholderTextFunction placeholder;
        int version;
        std::u16string loaded;
    };
    // At version 8 the custom field loses its members x and y in both rows. The placeholder field
    // loses its member z when the host answers with text, giving a#-#b, but keeps it when the host
    // has none, giving a#-#zb.
    const Case cases[] = {
        {&PlaceholderText, kNewest, u"a#xy-#zb"},
        {&PlaceholderText, 9, u"a#xy-#zb"},
        {&NoPlaceholderText, 9, u"a#xy-#zb"},
        {&PlaceholderText, 8, u"a#-#b"},
        {&NoPlaceholderText, 8, u"a#-#zb"},
    };
    // The binding takes the members in the order of their declaration, so `shown` is the member
    // `loaded`; reordering Case would change what these names mean.
    for (const auto& [placeholder, version, shown] : cases) {
        TextImp& text = ParagraphText({u"a#xy-#zb"});
        MakeField(text._Paragraph(0), 1, 2, FieldTypes::Custom);
        MakeField(text._Paragraph(0), 5, 1, FieldTypes::Placeholder);
        TextImp& loaded = Load(Save(text, version, placeholder));
        EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{shown}) << version;
        EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"a#xy-#zb"}) << "the text stays as it was";
    }
}

TEST_F(Remapping, AFieldCannotBeSavedWithoutAPlaceholderFunction)
{
    TextImp& text = ParagraphText({u"a#b"});
    MakeField(text._Paragraph(0), 1, 0, FieldTypes::Edit);
    // The expected answer 0 is checked inside Save. Even an edit field, which is not a
    // placeholder, needs the function to be present.
    Save(text, kNewest, nullptr, 0);
}

/// Characters of versions 2 to 5 can be decoded only once the fonts are known.
TEST_F(Remapping, CharactersOfVersion5WaitForTheRemap)
{
    TextImp& text = ParagraphText({u"waiting"});
    TextImp& loaded = Load(Save(text, 5));
    // The paragraph exists already but is empty, because its stored characters wait for the remap.
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u""});
    ASSERT_EQ(loaded.RemapAfterRead(nullptr, nullptr, KeepStoredFont, nullptr, nullptr, 1), 1);
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"waiting"});
    EXPECT_EQ(loaded.HasNonTrivialFontMapping(), 0);
}

TEST_F(Remapping, AReplacedFontMarksTheTextAndAKeptOneDoesNot)
{
    const int serif = TypeNumOf(u"Liberation Serif");
    const int mono = TypeNumOf(u"Liberation Mono");
    for (const int version : {7, kNewest}) {
        TextImp& text = ParagraphText({u"mapped"});
        TXT_Attributes record;
        record.SetTypeNum(kEnglish, serif);
        record.SetUseTypeNum(kEnglish, true);
        // Characters 0 to 2 get the serif font and the rest of the word keeps the paragraph's
        // font, so character 4 can show later that the mapping touches nothing else.
        for (int32_t index = 0; index < 3; ++index)
            Apply(text._Paragraph(0), index, record);
        // One recording serves both loads, so the two results differ by the remap alone.
        const RecordedTextStream recorded = Save(text, version);

        TextImp& same = Load(recorded);
        const std::map<int32_t, int32_t> identity{{serif, serif}};
        ASSERT_EQ(same.RemapAfterRead(const_cast<std::map<int32_t, int32_t>*>(&identity), nullptr, KeepStoredFont, nullptr,
                                      nullptr, 1),
                  1);
        EXPECT_EQ(same.HasNonTrivialFontMapping(), 0) << version;
        EXPECT_EQ(same._Character({0, 0}).GetTypeNum(LookMode::Stored), serif) << version;

        TextImp& replaced = Load(recorded);
        // Fonts other than the serif one are not in the map; MapByNumber answers 0 for them, and
        // the remap as a whole still succeeds.
        std::map<int32_t, int32_t> toMono{{serif, mono}};
        ASSERT_EQ(replaced.RemapAfterRead(&toMono, nullptr, MapByNumber, nullptr, nullptr, 1), 1);
        EXPECT_NE(replaced.HasNonTrivialFontMapping(), 0) << version;
        EXPECT_EQ(replaced._Character({0, 0}).GetTypeNum(LookMode::Stored), mono) << version;
        EXPECT_NE(replaced._Character({0, 4}).GetTypeNum(LookMode::Stored), mono) << version;
    }
}

TEST_F(Remapping, ALoadedUniformFillWithoutAColourBecomesBlack)
{
    TextImp& text = ParagraphText({u"fill"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    CHARINFO& entry = OwnEntry(paragraph, 0);
    ASSERT_GE(entry.refCount, 1);
    PLM_FILL uniform;
    uniform.type = PlmFillType::Uniform;
    // The fill is put where a load would leave it, with its type set and its colour not, so the
    // test needs no stream.
    entry.loadedFill.object = std::make_shared<WFillHandle>(uniform);

    BindCalls calls;
    TXT_Attributes scratch;
    ASSERT_EQ(paragraph.Characters().RemapAfterRead(&calls, nullptr, nullptr, &KeepHandle, &KeepHandle,
                                                    paragraph.GetAttributes(), scratch, nullptr, kNewest),
              1);
    // KeepHandle is given for both kinds of handle, but the entry holds a loaded fill and no
    // outline, so one call is expected.
    EXPECT_EQ(calls.calls, 1);
    EXPECT_TRUE(entry.loadedFill.IsEmpty());
    const WFillHandle* fill = text._Character({0, 0}).GetFill(LookMode::Stored);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetPLMFill()->color, CLR_COLORSPEC::MakeRGB(0, 0, 0));
}

/// A refused binding fails the remap, drops the loaded handle all the same, and leaves the array on its own attributes.
TEST_F(Remapping, ARefusedBindingFailsTheRemapAndLeavesNoOverride)
{
    TextImp& text = ParagraphText({u"fill"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    CHARINFO& entry = OwnEntry(paragraph, 0);
    // An identity without an object is enough for the binding callback to be asked, and its answer
    // 0 then fails the remap.
    entry.loadedFill.identity = 7;

    BindCalls calls{.answer = 0};
    TXT_Attributes scratch;
    EXPECT_EQ(paragraph.Characters().RemapAfterRead(&calls, nullptr, &KeepStoredFont, &KeepHandle, nullptr,
                                                    paragraph.GetAttributes(), scratch, nullptr, kNewest),
              0);
    EXPECT_TRUE(entry.loadedFill.IsEmpty());
    // Addresses are compared, not contents: scratch is a local of this test, and an array still
    // referring to it would be left with a dangling reference.
    EXPECT_EQ(&paragraph.Characters().GetParagraphAttributes(), &paragraph.GetAttributes());
}

TEST_F(Remapping, ASymbolFontCharacterIsReadAgainInItsCodePage)
{
    TextImp& text = ParagraphText({u"Ab"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    TXT_Attributes record;
    record.SetTypeNum(kEnglish, TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    record.SetUseTypeNum(kEnglish, true);
    Apply(paragraph, 0, record);
    // 42 is the Windows code page for symbols. The check makes sure that the font override took
    // effect, without which the remap would have no reason to read the character again.
    ASSERT_EQ(paragraph.GetCharacter(0).GetUnvalidatedCodePage(LookMode::Stored), 42u);

    TXT_Attributes scratch;
    ASSERT_EQ(paragraph.Characters().RemapAfterRead(nullptr, nullptr, &KeepStoredFont, nullptr, nullptr,
                                                    paragraph.GetAttributes(), scratch, nullptr, kNewest),
              1);
    // The expected character is built by the same route, from the byte A read in code page 42, so
    // the test does not depend on which symbol that gives.
    CGlbChar expected;
    expected.InputFromFileIO("A", 42);
    EXPECT_EQ(paragraph.GetCharacter(0).GetGlbChar(), expected);
    EXPECT_EQ(paragraph.GetCharacter(1).GetGlbChar(), CGlbChar(U'b'));
}

TEST_F(Remapping, AListParagraphThatLostItsBulletLeavesTheList)
{
    TextImp& text = ParagraphText({u"item", u"other"});
    TXT_Attributes list;
    list.SetLevelOn(true);
    list.SetUseLevelOn(true);
    text._Paragraph(0).SetParagraphAttributes(list);
    text._Paragraph(0).UpdateBulletCharacter();
    ASSERT_TRUE(text._Paragraph(0).HasBullet());
    // The bullet is the first character of the paragraph. Removing it directly leaves the list
    // level on in the attributes, which is the mismatch that the end of the load has to settle.
    text._Paragraph(0).Characters().RemoveAndFree(0);

    text.OnLoadedAndRemappedInternal(kNewest);
    EXPECT_FALSE(text._Paragraph(0).GetAttributes().GetLevelOn());
    EXPECT_FALSE(text._Paragraph(0).HasBullet());
}

TEST_F(Remapping, ArtisticTextKeepsItsListSettings)
{
    TextImp& text = ArtisticText(u"item");
    TXT_Attributes list;
    list.SetLevelOn(true);
    list.SetUseLevelOn(true);
    text._Paragraph(0).SetParagraphAttributes(list);
    // The setting is read back instead of being assumed, so the test holds whether or not artistic
    // text accepts a list level.
    const bool before = text._Paragraph(0).GetAttributes().GetLevelOn();
    text.OnLoadedAndRemappedInternal(kNewest);
    EXPECT_EQ(text._Paragraph(0).GetAttributes().GetLevelOn(), before);
}

/// Replaces a fill by a green one, made with `new` as the callback's contract asks.
int MakeGreen(void** handle, void*)
{
    PLM_FILL green;
    green.type = PlmFillType::Uniform;
    green.color = CLR_COLORSPEC::MakeRGB(0, 160, 0);
    *handle = new WFillHandle(green);
    return 1;
}

/// Frames of records before frame styles kept their fills as handles, which a host's callback may replace.
TEST_F(Remapping, AFramesLoadedFillIsReplacedByTheHostsOne)
{
    TextImp& text = ParagraphText({u"framed"});
    PLM_FILL red;
    red.type = PlmFillType::Uniform;
    red.color = CLR_COLORSPEC::MakeRGB(200, 0, 0);
    text._Frame(0).SetFrameFill(std::make_shared<WFillHandle>(red));
    TextImp& loaded = Load(Save(text, 11));
    // After the read the frame's fill waits in a list of its own, apart from the characters'
    // entries, until the remap hands it to the callback.
    ASSERT_EQ(loaded.LoadedFramePaints().size(), 1u);
    ASSERT_EQ(loaded.RemapAfterRead(nullptr, nullptr, nullptr, &MakeGreen, nullptr, 1), 1);
    const WFillHandle* fill = loaded.Frame(0).GetFrameFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetPLMFill()->color, CLR_COLORSPEC::MakeRGB(0, 160, 0));
}

} // namespace

namespace {

/// The rule of the end of a load: an entry of the same font and style gives the new font and style, wherever it
/// stands; failing that the first entry of the font gives the new font and its weight alone.
TEST(FontRemapRule, TakesTheExactEntryElseTheWeightOfTheFirstEntryOfTheFont)
{
    constexpr uint32_t kUnderlined = 1u << 18;
    constexpr uint32_t kReservedBit = 1u << 31;
    const FONTSTYLE asked = FONTSTYLE::FromWord(0x10 | kUnderlined);
    // The first entry for font 7 has another style, so a search that stopped at the first entry of
    // the font would answer 70 instead of 71.
    const FontMappingTable table{
        {.oldTypeNum = 7, .oldStyle = FONTSTYLE(0x20), .newTypeNum = 70, .newStyle = FONTSTYLE::FromWord(0x40 | 3u << 24)},
        // The reserved bit is not compared.
        {.oldTypeNum = 7, .oldStyle = FONTSTYLE::FromWord(asked.ToWord() | kReservedBit), .newTypeNum = 71,
         .newStyle = FONTSTYLE::FromWord(0x80)},
        {.oldTypeNum = 8, .oldStyle = FONTSTYLE(0x20), .newTypeNum = 80, .newStyle = FONTSTYLE::FromWord(0x100 | 2u << 21)},
    };
    struct Case
    {
        int32_t font;
        FONTSTYLE style;
        int answer;
        int32_t newFont;
        uint32_t newStyle;
    };
    // Font 7 matches exactly and takes the whole new style, so the underline is gone. Font 8 has
    // no exact entry: the weight 0x10 becomes 0x100, the asked underline stays, and the other bits
    // of the entry's new style are not taken over. Font 9 is absent, so the answer is 0 and the
    // record is unchanged.
    const Case cases[] = {
        {7, asked, 1, 71, 0x80},
        {8, asked, 1, 80, 0x100 | kUnderlined},
        {9, asked, 0, 9, asked.ToWord()},
    };
    for (const auto& [font, style, answer, newFont, newStyle] : cases) {
        FONTREMAPDATA record{.typeNum = font, .style = style};
        FontMappingTable copy = table;
        EXPECT_EQ(RemapFontByTable(&record, &copy), answer) << font;
        EXPECT_EQ(record.typeNum, newFont) << font;
        EXPECT_EQ(record.style.ToWord(), newStyle) << font;
    }

    FontMappingTable empty;
    FONTREMAPDATA record{.typeNum = 7, .style = asked};
    EXPECT_EQ(RemapFontByTable(&record, &empty), 0);
    EXPECT_EQ(record.typeNum, 7);
}

} // namespace
