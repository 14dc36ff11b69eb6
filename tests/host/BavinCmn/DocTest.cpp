/*
 * Checks that documents can be looked up by identity or pointer while they live, and that the
 * active one supplies the colour context.
 */
#include <control/Document.h>

#include <gtest/gtest.h>

namespace {

using ColorSystem::ColorContext;

TEST(Document, IsFoundOnlyWhileItLives)
{
    // A second document that stays alive throughout, so the lookups are not made with just one
    // document present.
    const HostControl::Document other;
    auto document = std::make_unique<HostControl::Document>();
    // The identity is a plain number taken while the document lives, so it can still be looked up
    // after the object is destroyed.
    const uint64_t identity = BavinCmn::GetDocumentIdentity(document.get());

    EXPECT_EQ(BavinCmn::FindLiveDocument(identity), document.get());
    EXPECT_EQ(BavinCmn::FindLiveDocument(identity + 1), nullptr);
    document.reset();
    EXPECT_EQ(BavinCmn::FindLiveDocument(identity), nullptr);
    EXPECT_EQ(BavinCmn::LiveDocumentOrNull(&other), &other);
}

TEST(Document, TheActiveOneGivesTheColorContext)
{
    {
        // The inner block ends the document's life while it is active, after which the
        // application's default context must apply again.
        HostControl::Document document;
        document.colorContext.rgbProfile = u"Wide gamut";
        document.Activate();
        EXPECT_EQ(ColorContext::GetActiveColorContext().rgbProfile, u"Wide gamut");
    }
    EXPECT_EQ(ColorContext::GetActiveColorContext(), ColorContext::GetApplicationDefaultColorContext());
}

} // namespace
