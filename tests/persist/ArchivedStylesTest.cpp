/*
 * Sends texts with paragraph styles through a memory stream and checks that the styles read back
 * belong to the style list of the loading document. Saving runs through BeginSave, a Save for each
 * text and EndSave; loading runs through BeginLoad, a CreateTEXT for each text in the same order,
 * and EndLoad. Both streams need document version {22, 0} registered for as long as they are in
 * use. The second test destroys one text between its reading and EndLoad.
 */
#include <gtest/gtest.h>

#include <BvnUtils/Stream.h>
#include <QmkTxt/StyleList.h>
#include <QmkUtl/DocVersion.h>
#include <Windows/CodePages.h>

#include "stylelist/InnerStyle.h"
#include "support/TextTest.h"

namespace {

using ArchivedStyles = TextTest;

/// A document of one text through a file stream, whose paragraphs keep their styles as archived objects.
TEST_F(ArchivedStyles, AParagraphsStyleComesBackThroughAFileStreamAndJoinsTheList)
{
    TextImp& text = ParagraphText({u"Styled words"});
    TXT_Attributes record;
    // The value and its use flag are set separately. 4321 is an unusual figure, so finding it
    // again points to the stored style and not to a default.
    record.SetBeforeParaSpacing(4321);
    record.SetUseBeforeParaSpacing(true);
    // "Styled words" has 12 characters, so the range takes in the whole paragraph.
    ASSERT_TRUE(text.SetTextAttributes(record, QmkTxt::CharRange{{0, 0}, {0, 12}}));

    std::vector<uint8_t> bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    const WDocVersionRegistry::Registration registered(*out, {22, 0});
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *out), 1);
    ASSERT_EQ(text.Save(*out, 1), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *out), 1);

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    const WDocVersionRegistry::Registration read(*in, {22, 0});
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *in), 1);
    QmkTxt::Text* loaded = CreateTEXT(m_info, *in, CP_WESTERN);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, *in, 0, CP_WESTERN), 1);
    EXPECT_TRUE(in->IsGood());
    TextImp& back = Keep(loaded);

    const WStyle* style = back._Paragraph(0).GetLegacyStyle();
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->GetInnerStyle(), nullptr);
    // The style must hang in the list of this document and be counted as used, not stand alone as
    // a loose copy from the stream.
    EXPECT_EQ(style->GetInnerStyle()->GetOwner(), m_info->styleList);
    EXPECT_GT(style->GetInnerStyle()->GetUseCount(), 0);
    const TXT_Attributes* attributes = style->GetTextAttributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->GetBeforeParaSpacing(), 4321);
}

/// A host may drop a text that it read before the load ends, as when the object around it fails to load.
TEST_F(ArchivedStyles, ATextDroppedBeforeTheLoadEndsLeavesTheLoadAndTheOtherTextWhole)
{
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    const WDocVersionRegistry::Registration registered(*out, {22, 0});
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *out), 1);
    ASSERT_EQ(ParagraphText({u"dropped"}).Save(*out, 1), 1);
    ASSERT_EQ(ParagraphText({u"kept"}).Save(*out, 1), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *out), 1);

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    const WDocVersionRegistry::Registration read(*in, {22, 0});
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *in), 1);
    // Texts come back in the order they were saved, so this is "dropped" and the next one is
    // "kept".
    std::unique_ptr<TextImp> dropped(&TextImp::From(*CreateTEXT(m_info, *in, CP_WESTERN)));
    QmkTxt::Text* loaded = CreateTEXT(m_info, *in, CP_WESTERN);
    ASSERT_NE(loaded, nullptr);
    TextImp& kept = Keep(loaded);
    // The moment matters: the text goes while the load is still open, so EndLoad has to finish
    // without it and still settle the style of the other text.
    dropped.reset();
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, *in, 0, CP_WESTERN), 1);

    EXPECT_EQ(ParagraphsOf(kept), std::vector<std::u16string>{u"kept"});
    const WStyle* style = kept._Paragraph(0).GetLegacyStyle();
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->GetInnerStyle(), nullptr);
    EXPECT_EQ(style->GetInnerStyle()->GetOwner(), m_info->styleList);
    EXPECT_GT(style->GetInnerStyle()->GetUseCount(), 0);
}

} // namespace
