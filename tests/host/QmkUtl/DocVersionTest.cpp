/*
 * Checks that a lookup finds the latest living registration of a stream, returns to the earlier
 * one when the inner scope ends, and gives a default version for an unregistered stream.
 */
#include <BvnUtils/Stream.h>
#include <QmkUtl/DocVersion.h>

#include <gtest/gtest.h>

TEST(DocVersions, AStreamHasItsNewestRegistration)
{
    const BvnUtils::Stream stream = BvnUtils::MemStream::Open({});
    const BvnUtils::Stream other = BvnUtils::MemStream::Open({});
    const WDocVersionRegistry::Registration outer(*stream, {12, 50});
    {
        const WDocVersionRegistry::Registration inner(*stream, {8, 0, 1});
        EXPECT_EQ(WDocVersionRegistry::LookUp(*stream), WDocVersion(8, 0, 1));
    }
    EXPECT_EQ(WDocVersionRegistry::LookUp(*stream), WDocVersion(12, 50));
    EXPECT_EQ(WDocVersionRegistry::LookUp(*other), WDocVersion());
}
