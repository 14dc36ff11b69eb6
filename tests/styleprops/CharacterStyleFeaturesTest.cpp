/*
 * Checks how a character style stores OpenType features, where a feature may be unset, stored as 0
 * (off) or stored with a positive value. Features share one style with other properties and
 * inherit through the styleset's parent. Setting one can change related ones at once, by
 * enforcement, or later, when the automatic ones are applied. The remaining tests cover merging,
 * visiting, comparing, copying and clearing, where off and unset must stay distinct.
 */
#include "CharacterRecord.h"
#include "support/StyleTest.h"

namespace {

namespace Feature = Styles::OpenType;
using Keys = std::vector<Styles::PropertyKey>;
using Records = std::vector<opentype_feature_record>;

opentype_feature_record Setting(std::u16string_view tag, int32_t value)
{
    return {MakeOpenTypeTag(tag), value};
}

class CharacterFeatures : public StyleTest
{
protected:
    CharacterRecord record;
    CharacterRecord other;
};

TEST_F(CharacterFeatures, EnforcementStoresWhatTheCatalogueExcludesAndImplies)
{
    record.SetOpenTypeFeature(Feature::lnum, 1, false);
    EXPECT_EQ(record.GetUsedOpenTypeFeatures(), Keys{Feature::lnum});

    // With enforcement, turning onum on stores lnum as 0 instead of removing it, so it still
    // counts as used. Without enforcement, as above, nothing but the named feature is stored.
    record.SetOpenTypeFeature(Feature::onum, 1, true);
    EXPECT_TRUE(record.UseOpenTypeFeature(Feature::lnum));
    EXPECT_EQ(record.GetOpenTypeFeature(Feature::lnum), 0);

    record.SetOpenTypeFeature(Feature::liga, 0, true);
    record.SetOpenTypeFeature(Styles::PropertyKey(u"dlig"), 1, true);
    EXPECT_EQ(record.GetOpenTypeFeature(Feature::liga), 1);
}

TEST_F(CharacterFeatures, AnAutomaticOneYieldsToThoseThatAreOn)
{
    const struct
    {
        Records before;
        bool sets;
        int32_t smallCaps;
    } cases[] = {{{}, true, 1},
                 {{Setting(u"smcp", 0)}, true, 1},
                 {{Setting(u"smcp", 3)}, false, 3},
                 {{Setting(u"pcap", 1)}, false, 0}};

    other.SetOpenTypeFeature(Feature::c2sc, 1, true);
    for (const auto& [before, sets, smallCaps] : cases) {
        // The record is reused, so this call has to drop the features of the case before.
        // Otherwise the smcp value 3 would survive into the pcap case, which expects 0. A stored
        // smcp of 0 does not block the automatic 1, but a value of 3 is kept.
        record.SetOpenTypeFeatureRecords(before);
        EXPECT_EQ(record.CheckAndApplyAutoOpenTypeFeaturesFrom(other), sets);
        EXPECT_EQ(record.GetOpenTypeFeature(Feature::smcp), smallCaps);
    }
}

TEST_F(CharacterFeatures, AnAutomaticOneStartsNoChain)
{
    // A c2sc set directly brings smcp with it, as the test above shows. One that is merely pending
    // is applied by the first call, but the second finds nothing to add and smcp stays 0.
    record.SetCheckAutoOpenTypeFeature(Feature::c2sc, 1);
    EXPECT_TRUE(record.CheckAndApplyAutoOpenTypeFeaturesFrom(record));
    EXPECT_FALSE(record.CheckAndApplyAutoOpenTypeFeaturesFromSelf());
    EXPECT_EQ(record.GetOpenTypeFeature(Feature::smcp), 0);
}

TEST_F(CharacterFeatures, RecordsListWhatIsOnAndTheOverridingStyleWins)
{
    record.SetOpenTypeFeatureRecords(Records{Setting(u"smcp", 1), Setting(u"salt", 1), Setting(u"frac", 1)});
    other.SetOpenTypeFeatureRecords(Records{Setting(u"smcp", 0), Setting(u"salt", 4), Setting(u"ss02", 1)});

    Records records{Setting(u"zero", 1)};
    record.GetOpenTypeFeatureRecords(other, records);
    // The earlier content of the list is replaced, so zero is gone. The overriding 0 removes smcp
    // and its 4 beats the 1 of salt. liga is listed although neither record sets it, until it is
    // stored as 0.
    EXPECT_EQ(records, (Records{Setting(u"frac", 1), Setting(u"liga", 1), Setting(u"salt", 4), Setting(u"ss02", 1)}));

    record.SetOpenTypeFeature(Feature::liga, 0, false);
    record.GetOpenTypeFeatureRecords(other, records);
    EXPECT_EQ(records, (Records{Setting(u"frac", 1), Setting(u"salt", 4), Setting(u"ss02", 1)}));
}

TEST_F(CharacterFeatures, AreToldFromOtherPropertiesAndVisitedInTagOrder)
{
    record.SetCharAngle(3);
    record.SetCharFill(UniformFill(kRed), nullptr);
    EXPECT_FALSE(record.AnyUsedOpenTypeFeatures());

    record.SetOpenTypeFeatureRecords(Records{Setting(u"tnum", 1), Setting(u"cv07", 0), Setting(u"liga", 1)});
    Keys visited;
    // Returning false stops the walk and becomes its result, so tnum is not reached. cv07 is
    // visited although it is off.
    EXPECT_FALSE(record.ForEachOpenTypeFeature([&](Styles::PropertyKey key) {
        visited.push_back(key);
        return key != Feature::liga;
    }));
    EXPECT_EQ(visited, (Keys{Feature::cv07, Feature::liga}));
}

TEST_F(CharacterFeatures, CopyCompareAndClearTellOffFromUnset)
{
    other.SetOpenTypeFeatureRecords(Records{Setting(u"frac", 0), Setting(u"salt", 2)});
    EXPECT_FALSE(record.DoOpenTypeFeaturesMatch(other) || other.DoOpenTypeFeaturesMatch(record));
    record.CopyUsedOpenTypeFeatures(other);
    EXPECT_TRUE(record.DoOpenTypeFeaturesMatch(other));

    record.SetOpenTypeFeature(Feature::salt, 3, false);
    EXPECT_FALSE(record.DoOpenTypeFeaturesMatch(other));
    record.SetOpenTypeFeature(Feature::tnum, 1, false);
    // salt goes because 3 differs from 2, while frac stays because both store 0. tnum is missing
    // from the other record, so it goes only when the second argument is true.
    record.ClearDifferingOpenTypeFeatures(other, false);
    EXPECT_EQ(record.GetUsedOpenTypeFeatures(), (Keys{Feature::frac, Feature::tnum}));
    record.ClearDifferingOpenTypeFeatures(other, true);
    EXPECT_EQ(record.GetUsedOpenTypeFeatures(), Keys{Feature::frac});
}

TEST_F(CharacterFeatures, CopyTakesWhatTheSourceInheritsAndNothingElse)
{
    // The source inherits through its styleset's parent; its own value hides the inherited one.
    CharacterRecord applied;
    other.styleset.SetParent(&applied.styleset);
    applied.SetOpenTypeFeature(Feature::smcp, 1, false);
    applied.SetOpenTypeFeature(Feature::salt, 5, false);
    other.SetOpenTypeFeature(Feature::salt, 2, false);
    other.SetCharAngle(3);

    // Values that the source inherits become the copy's own. For salt the source's 2 is taken, not
    // the 5 behind it, and the angle is left out because it is no feature.
    record.CopyUsedOpenTypeFeatures(other);
    EXPECT_EQ(record.GetUsedOpenTypeFeatures(), (Keys{Feature::salt, Feature::smcp}));
    EXPECT_EQ(record.GetOpenTypeFeature(Feature::salt), 2);
    EXPECT_EQ(record.GetOpenTypeFeature(Feature::smcp), 1);
    EXPECT_FALSE(record.style.DoesOverrideProperty(Character_Angle));
}

} // namespace
