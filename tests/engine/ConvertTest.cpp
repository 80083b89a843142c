// Text to number as the settings files, maps and the options dialog read it.
#include "engine/Convert.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct TCase {
    const char* Text;
    bool Valid;
    int32_t Value;
};

class StrToIntTest : public ::testing::TestWithParam<TCase> {};

TEST_P(StrToIntTest, Converts) {
    const TCase& c = GetParam();
    std::optional<int32_t> v = TryStrToInt(c.Text);
    ASSERT_EQ(v.has_value(), c.Valid) << "'" << c.Text << "'";
    if (c.Valid) {
        EXPECT_EQ(*v, c.Value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntTest,
    ::testing::Values(TCase{"12", true, 12}, TCase{" 12", true, 12}, TCase{"   -7", true, -7},
                      TCase{"+5", true, 5}, TCase{"12 ", false, 0}, TCase{"", false, 0},
                      TCase{" ", false, 0}, TCase{"-", false, 0}, TCase{"1.5", false, 0},
                      TCase{"1a", false, 0}, TCase{"--1", false, 0}, TCase{"+-1", false, 0},
                      TCase{"2147483647", true, 2147483647}, TCase{"-2147483648", true, INT32_MIN},
                      TCase{"2147483648", false, 0}, TCase{"-2147483649", false, 0},
                      TCase{"99999999999999999999", false, 0}, TCase{"$FF", true, 255},
                      TCase{"xff", true, 255}, TCase{"X1A", true, 26}, TCase{"0x10", true, 16},
                      TCase{"0X10", true, 16}, TCase{" $10", true, 16},
                      TCase{"$FFFFFFFF", true, -1}, TCase{"$100000000", false, 0},
                      TCase{"-$10", false, 0}, TCase{"$", false, 0}, TCase{"0x", false, 0},
                      TCase{"$G", false, 0}, TCase{"007", true, 7}, TCase{"\t1", false, 0}));

TEST(StrToInt, ErrorTextQuotesTheLine) {
    try {
        StrToInt("12 ");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12 ' is not a valid integer value");
    }
    try {
        StrToInt("");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

TEST(ErrorBox, FullStopAddedAfterCharactersBeyondTheFullStop) {
    EXPECT_EQ(WithFullStop("File not found"), "File not found.");
    EXPECT_EQ(WithFullStop("Level 7"), "Level 7.");
    EXPECT_EQ(WithFullStop("'x' is not a valid integer value"),
              "'x' is not a valid integer value.");
    EXPECT_EQ(WithFullStop("Done."), "Done.");
    EXPECT_EQ(WithFullStop("Really?"), "Really?."); // "?" comes after "." in character order
    EXPECT_EQ(WithFullStop("(at most 20)"), "(at most 20)");
    EXPECT_EQ(WithFullStop(""), "");
}

TEST(ErrorBox, ANulByteOfAFileIsShownAsASymbolNotTheEndOfTheText) {
    using namespace std::string_literals;
    try {
        StrToInt("1\0\0"s);
        ADD_FAILURE() << "converted";
    } catch (const ERuntimeError& e) {
        EXPECT_STREQ(e.what(), "'1\u2400\u2400' is not a valid integer value");
    }
    EXPECT_STREQ(EInOutError(5, "two\0parts"s).what(), "two\u2400parts");
}

TEST(Wrap32, ResultsOutsideThirtyTwoBitsKeepTheirLowBits) {
    constexpr int32_t Min = INT32_MIN, Max = INT32_MAX;
    EXPECT_EQ(Wrap32(int64_t(Max) + 1), Min);
    EXPECT_EQ(Wrap32(int64_t(Min) - 10), Max - 9);
    EXPECT_EQ(Wrap32(-5), -5);
    EXPECT_EQ(Negate32(Min), Min);
    EXPECT_EQ(Negate32(Max), Min + 1);
    EXPECT_EQ(Negate32(-7), 7);
    struct TCase {
        double Real;
        int32_t Value;
    } cases[] = {
        {0.5, 0},
        {-0.5, 0},
        {2147483647.9, Max},
        {-2147483648.9, Min},
        {2147483648.0, Min},
        {-2147483649.0, Max},
        {-4294967000.5, 296},
        {9007199254740998.0, 6}, // 2^53 + 6
        {1e19, -1981284352},     // beyond 64 bits too: 10^19 mod 2^32, as signed
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Trunc32(c.Real), c.Value) << c.Real;
}

} // namespace
