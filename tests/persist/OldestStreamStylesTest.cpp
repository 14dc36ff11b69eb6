/*
 * Two documents are saved to separate recordings in the oldest stream form and then loaded one
 * after the other, to see that neither paragraph picks up the other's styles. A text goes from
 * TextWith through SaveDocument into a recording, and from there through LoadDocument to
 * ExpectValues. The loads and saves share the style list in m_info, so their order matters: both
 * recordings exist before the first load begins.
 */
#include <gtest/gtest.h>

#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>
#include <Windows/CodePages.h>

#include "support/TextStreamHost.h"
#include "support/TextTest.h"

namespace {

/// The document release whose texts keep the style list in its oldest form.
const WDocVersion kOldest{6, 10};

/// What a paragraph of each document holds of its own.
struct ParagraphValues
{
    int32_t size;
    int32_t spaceBefore;
    int32_t tabPosition;
};

class OldestStreamStyles : public TextTest
{
protected:
    /// A text whose one paragraph has those values.
    TextImp& TextWith(const ParagraphValues& values)
    {
        TextImp& text = ParagraphText({u"Some words"});
        TXT_Attributes record;
        record.SetTypeSize(CharacterStyle::Latin, values.size);
        record.SetUseTypeSize(CharacterStyle::Latin, true);
        record.SetBeforeParaSpacing(values.spaceBefore);
        record.SetUseBeforeParaSpacing(true);
        record.SetTabs({1, 0, CGlbChar(U'.'), {{{false, TXT_TabAlign::Left, values.tabPosition}}}});
        record.SetUseTabs(true);
        // The range runs over the ten characters of "Some words", so the values apply to the whole
        // paragraph.
        EXPECT_TRUE(text.SetTextAttributes(record, QmkTxt::CharRange{{0, 0}, {0, 10}}));
        return text;
    }

    RecordedTextStream SaveDocument(TextImp& text)
    {
        TextStreamWriterHost host;
        int count = 0;
        // The text is written between BeginSave and EndSave, with one running count through the
        // three calls. These checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count, kOldest), 1);
        EXPECT_EQ(text.Save(host.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, m_sheet), 1);
        EXPECT_EQ(QmkTxt::Text::EndSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count), 1);
        return host.Recorded();
    }

    TextImp* LoadDocument(const RecordedTextStream& recorded)
    {
        TextStreamReaderHost host(recorded);
        int count = 0;
        EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count), 1);
        QmkTxt::Text* text =
            CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, CP_WESTERN, 0);
        EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, host.Context(), &TextStreamReaderHost::Read, &count, 0, CP_WESTERN),
                  1);
        if (!text)
            return nullptr;
        // This comes after EndLoad and takes the release that the document was saved with. A text
        // that could not be created has already left as null, which stops the test at its
        // ASSERT_NE.
        text->OnLoadedAndRemapped(kOldest);
        return &Keep(text);
    }

    static void ExpectValues(const TextImp& text, const ParagraphValues& values)
    {
        const TXT_Attributes& attributes = text._Paragraph(0).GetAttributes();
        EXPECT_EQ(attributes.GetTypeSize(CharacterStyle::Latin), values.size);
        EXPECT_EQ(attributes.GetBeforeParaSpacing(), values.spaceBefore);
        EXPECT_EQ(attributes.GetTabs().Used().front().position, values.tabPosition);
    }

    Styles::StyleSheet m_sheet;
};

TEST_F(OldestStreamStyles, EachDocumentsParagraphsGetTheirOwnStylesBack)
{
    // The two sets differ in each field, so a style taken from the wrong document shows up
    // whichever value is compared.
    const ParagraphValues first{123456, 7000, 90000}, second{234567, 8000, 180000};
    const RecordedTextStream one = SaveDocument(TextWith(first));
    // The end of a load lets the next save number its styles from the start again, as another session would.
    m_info->styleList->EndLoad(0);
    const RecordedTextStream two = SaveDocument(TextWith(second));

    const TextImp* loadedOne = LoadDocument(one);
    ASSERT_NE(loadedOne, nullptr);
    ExpectValues(*loadedOne, first);
    const TextImp* loadedTwo = LoadDocument(two);
    ASSERT_NE(loadedTwo, nullptr);
    ExpectValues(*loadedTwo, second);
}

} // namespace
