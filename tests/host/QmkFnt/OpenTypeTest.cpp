/*
 * Checks the catalogue of OpenType features: which are on by default, and which others a feature
 * excludes, implies or may bring along when it is switched. The tests only query the one shared
 * instance.
 */
#include <QmkFnt/OpenType.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr auto Tag = MakeOpenTypeTag;

TEST(OpenTypeCatalogue, OnlyLigaturesAreOnByDefault)
{
    std::vector<std::u16string> on;
    for (const auto& [tag, feature] : GAPIOpenTypeFeatures::Instance().GetSupportedOpenTypeFeatures()) {
        // A name has to convert back to the tag it is listed under, or lookups by name and by tag
        // would disagree.
        EXPECT_EQ(GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(feature.name), tag);
        if (feature.defaultValue != 0)
            on.push_back(feature.name);
    }
    EXPECT_THAT(on, ElementsAre(u"liga"));
}

TEST(OpenTypeCatalogue, TurningAFeatureOnHasConsequencesAndTurningItOffHasNone)
{
    const GAPIOpenTypeFeatures& catalogue = GAPIOpenTypeFeatures::Instance();
    const auto consequences = [&](std::u16string_view name, bool on) {
        return catalogue.GetExcludedImpliedAndPossibleAutoActivatedElements(Tag(name), on);
    };
    EXPECT_THAT(consequences(u"titl", true).excluded,
                UnorderedElementsAre(Tag(u"smcp"), Tag(u"pcap"), Tag(u"c2sc"), Tag(u"c2pc"), Tag(u"unic")));
    EXPECT_THAT(consequences(u"titl", true).possible, ElementsAre(opentype_feature_record{Tag(u"cpsp"), 1}));
    EXPECT_THAT(consequences(u"dlig", true).implied, ElementsAre(opentype_feature_record{Tag(u"liga"), 1}));
    EXPECT_THAT(consequences(u"titl", false).excluded, IsEmpty());

    const OPENTYPE_TAG active[] = {Tag(u"liga"), Tag(u"smcp"), Tag(u"onum")};
    // Lining figures clash with the active old-style figures, onum. Asking for onum itself is no
    // clash, although it is in the list already, and c2sc gets along with smcp.
    EXPECT_TRUE(catalogue.AreFeaturesIncompatible(Tag(u"lnum"), active));
    EXPECT_FALSE(catalogue.AreFeaturesIncompatible(Tag(u"c2sc"), active));
    EXPECT_FALSE(catalogue.AreFeaturesIncompatible(Tag(u"onum"), active));
}

} // namespace
