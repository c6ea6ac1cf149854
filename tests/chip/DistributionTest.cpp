// How one bar's volume spreads over its price buckets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chip/AverageDistribution.h"
#include "chip/TriangelDistribution.h"

namespace {

// shares has count entries, each the fraction of the volume expected in bucket k of the range.
// name labels the instance.
struct ShareCase {
    const char* name;
    int count;
    std::vector<double> shares;  // of a volume of 1, worked by hand
};

class TriangleShares : public ::testing::TestWithParam<ShareCase> {};

// The range starts at bucket 2 of buckets that already hold 1 each, so a
// strategy writing outside its range or overwriting shows.
TEST_P(TriangleShares, SpreadOverTheRange) {
    const ShareCase& sc = GetParam();
    // There are two guard buckets before the range and two after it, so the range covers indices 2
    // .. 1 + count.
    std::vector<double> buckets(size_t(sc.count) + 4, 1.0);
    TriangelDistribution triangle;
    const double volume = 1200.0;
    // distribute returns the largest bucket in the range after adding. That largest value includes
    // the 1 already held, so expectedLargest adds it too.
    const double largest = triangle.distribute(volume, buckets, 2, sc.count);
    double expectedLargest = 0.0;
    EXPECT_EQ(buckets[0], 1.0);
    EXPECT_EQ(buckets[1], 1.0);
    for (int k = 0; k < sc.count; ++k) {
        const double expected = 1.0 + sc.shares[size_t(k)] * volume;
        EXPECT_NEAR(buckets[size_t(2 + k)], expected, 1e-9) << "bucket " << k;
        expectedLargest = std::max(expectedLargest, expected);
    }
    EXPECT_EQ(buckets[size_t(2 + sc.count)], 1.0);
    EXPECT_EQ(buckets[size_t(3 + sc.count)], 1.0);
    // With count 0 expectedLargest stays 0, so no value of the return is asserted.
    if (sc.count > 0)
        EXPECT_NEAR(largest, expectedLargest, 1e-9);
}

// For Seven, min(k, 6 - k) gives weights 0, 1, 2, 3, 2, 1, 0 over a sum of 9. The final lambda
// names each instance after its case so failures read as TriangleShares/Seven.
INSTANTIATE_TEST_SUITE_P(
    Counts, TriangleShares,
    ::testing::Values(ShareCase{"None", 0, {}}, ShareCase{"OneTakesAll", 1, {1.0}},
                      ShareCase{"TwoHalves", 2, {0.5, 0.5}}, ShareCase{"ThreeAllInTheMiddle", 3, {0.0, 1.0, 0.0}},
                      ShareCase{"Four", 4, {0.0, 0.5, 0.5, 0.0}},
                      ShareCase{"Five", 5, {0.0, 0.25, 0.5, 0.25, 0.0}},
                      ShareCase{"Six", 6, {0.0, 1 / 6.0, 2 / 6.0, 2 / 6.0, 1 / 6.0, 0.0}},
                      ShareCase{"Seven", 7, {0.0, 1 / 9.0, 2 / 9.0, 3 / 9.0, 2 / 9.0, 1 / 9.0, 0.0}}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST(TriangleDistribution, SharesDoNotDependOnTheAngle) {
    for (float angle : {45.0f, 30.0f, 80.0f, 0.0f}) {
        std::vector<double> buckets(5, 0.0);
        // A volume of 400 over five buckets gives the Five case's 0, 1/4, 1/2, 1/4, 0 for each
        // angle, including 0.
        TriangelDistribution(angle).distribute(400.0, buckets, 0, 5);
        EXPECT_EQ(buckets, (std::vector<double>{0.0, 100.0, 200.0, 100.0, 0.0})) << "angle " << angle;
    }
    EXPECT_EQ(TriangelDistribution().angle(), 45.0f);
}

// 100 over four buckets is 25 each, and the return is that largest value. A second call with count
// 0 adds nothing and returns 0.
TEST(AverageDistribution, EveryBucketGetsAnEqualShare) {
    AverageDistribution average;
    std::vector<double> buckets(6, 0.0);
    EXPECT_EQ(average.distribute(100.0, buckets, 1, 4), 25.0);
    EXPECT_EQ(buckets, (std::vector<double>{0.0, 25.0, 25.0, 25.0, 25.0, 0.0}));
    EXPECT_EQ(average.distribute(100.0, buckets, 1, 0), 0.0);
    EXPECT_EQ(buckets, (std::vector<double>{0.0, 25.0, 25.0, 25.0, 25.0, 0.0}));
}

// A range that does not fit the buckets adds nothing instead of writing
// past them.
TEST(Distributions, RangesOutsideTheBucketsAddNothing) {
    TriangelDistribution triangle;
    AverageDistribution average;
    // Both strategies are driven through the IDistribution<double> base so the same range checks
    // apply to each.
    for (const IDistribution<double>* d : {static_cast<const IDistribution<double>*>(&triangle),
                                           static_cast<const IDistribution<double>*>(&average)}) {
        std::vector<double> buckets(4, 0.0);
        // Start 2 with count 3 would reach index 4 of a four-bucket vector. The next two calls use
        // a negative start and a negative count.
        EXPECT_EQ(d->distribute(10.0, buckets, 2, 3), 0.0);
        EXPECT_EQ(d->distribute(10.0, buckets, -1, 2), 0.0);
        EXPECT_EQ(d->distribute(10.0, buckets, 0, -2), 0.0);
        EXPECT_EQ(buckets, std::vector<double>(4, 0.0));
    }
}

}  // namespace
