// The game's own sine and cosine: correctly rounded on the arguments where rounding is easy to
// get wrong (tiny, near multiples of pi/2, huge, at the unreduced range's edge, close to a
// rounding midpoint), odd and even, NaN where no value exists, and equal to the quadruple
// precision reference on random arguments of the game's ranges.
#include "game/exact_trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/trig_reference.h"

namespace {

// An argument and its correctly rounded sine and cosine (computed with 3000-bit arithmetic).
struct TrigCase {
    // Names the row in a failure, through SCOPED_TRACE. Two rows may hold the same argument under
    // different names, as "pi/2" and "heading 90 degrees" do.
    const char* what;
    // One sign is enough here, because the test also feeds -x and derives what it expects from the
    // same row.
    double x;
    double sine;
    double cosine;
};

// Hexadecimal literals give the exact doubles, so no decimal conversion can shift an expected last
// bit. The double for pi/2 lies slightly below the true value, so its cosine is
// 0x1.1a62633145c07p-54 and not zero. At x = 2^-26 the cosine is about 1 - 2^-53, the last double
// below 1; at 2^-27 it is about 1 - 2^-55, which rounds to 1.
constexpr TrigCase kCases[] = {
    {"zero", 0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0},
    {"smallest subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1.0000000000000p+0},
    {"smallest normal", 0x1.0000000000000p-1022, 0x1.0000000000000p-1022, 0x1.0000000000000p+0},
    {"below the sine's x limit", 0x1.fffffffffffffp-27, 0x1.fffffffffffffp-27,
     0x1.fffffffffffffp-1},
    {"the sine's x limit", 0x1.0000000000000p-26, 0x1.0000000000000p-26, 0x1.fffffffffffffp-1},
    {"below the cosine's 1 limit", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28,
     0x1.0000000000000p+0},
    {"the cosine's 1 limit", 0x1.0000000000000p-27, 0x1.0000000000000p-27, 0x1.0000000000000p+0},
    {"pi/4, unreduced", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {"above pi/4, reduced", 0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
    {"pi/2", 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},
    {"pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},
    {"2 pi", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.0000000000000p+0},
    {"heading 90 degrees", 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},
    {"heading 180 degrees", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},
    {"heading 270 degrees", 0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, -0x1.a79394c9e8a0ap-53},
    {"heading 360 degrees", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.0000000000000p+0},
    {"heading 450 degrees", 0x1.f6a7a2955385ep+2, 0x1.0000000000000p+0, 0x1.60fafbfd97309p-52},
    {"heading 89910 degrees", 0x1.884e6f17582fep+10, -0x1.0000000000000p+0, -0x1.bb7d7c4551cc8p-44},
    {"heading 368640 degrees", 0x1.921fb54442d18p+12, -0x1.1a62633145c07p-42, 0x1.0000000000000p+0},
    {"heading 90000000 degrees", 0x1.7f7ec53a8d491p+20, -0x1.eacd7c60e9693p-34,
     0x1.0000000000000p+0},
    {"half the round start yaw", 0x1.1df46a0000000p-7, 0x1.1df37c242b4b4p-7, 0x1.fffb02599de8ep-1},
    {"half the snap yaw 1", 0x1.2eb5bc0000000p+1, 0x1.66dd9549907b9p-1, -0x1.6d2f28ac4144cp-1},
    {"half the snap yaw 2", 0x1.945b9e0000000p+0, 0x1.fffb025a0a4ecp-1, -0x1.1df37002e0ce5p-7},
    {"half the snap yaw 3", 0x1.9697860000000p-1, 0x1.6d2f290bf1cb3p-1, 0x1.66dd94e830a3bp-1},
    {"half the pitch limit of 89 degrees", 0x1.8da7e40000000p-1, 0x1.66dd9486d0cbbp-1,
     0x1.6d2f296ba2518p-1},
    {"half the largest float yaw", 0x1.fffffe0000000p+126, 0x1.159877d11c7d1p-2,
     -0x1.ecd3e643bc274p-1},
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    {"1e300", 0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1},
    {"largest double", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {"the double nearest a multiple of pi/2", 0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0,
     -0x1.14ae72e6ba22fp-61},
    {"within 0.002 ulp of a midpoint 1", 0x1.2b4c23b119960p-1, 0x1.1a8a5d7e1f0f9p-1,
     0x1.aafbc3cc38dbap-1},
    {"within 0.002 ulp of a midpoint 2", -0x1.d1b7a89d34e8ap+1, 0x1.e813667d0e614p-2,
     -0x1.c2197506711b7p-1},
    {"within 0.002 ulp of a midpoint 3", 0x1.93e99b401de08p+607, -0x1.faadcd30bbf77p-1,
     -0x1.267ee1e8df703p-3},
};

// Random arguments per range: enough to meet a misrounding of the C library's kind (about one
// in a thousand) many times over.
constexpr int kRandomArguments = 100000;

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal and would let a lost sign
// of zero through.
std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

TEST(ExactTrig, CorrectlyRoundedOnHardArguments) {
    for (const TrigCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each row serves twice: sin(-x) must be the row's sine with its sign flipped and cos(-x)
        // the row's cosine unchanged, both to the last bit.
        const SineCosine plus = exactSinCos(c.x), minus = exactSinCos(-c.x);
        // EXPECT_EQ prints the bit patterns as plain integers, so the result is added as a
        // hexadecimal float that can be held against the table.
        EXPECT_EQ(bitsOf(plus.sine), bitsOf(c.sine)) << std::hexfloat << plus.sine;
        // For the zero row this asks for sin(-0.0) = -0.0, whose only set bit is the sign; a
        // result of 0.0 would fail.
        EXPECT_EQ(bitsOf(minus.sine), bitsOf(-c.sine));
        EXPECT_EQ(bitsOf(plus.cosine), bitsOf(c.cosine)) << std::hexfloat << plus.cosine;
        EXPECT_EQ(bitsOf(minus.cosine), bitsOf(c.cosine));
    }
}

TEST(ExactTrig, NaNWhereNoValueExists) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (double x : {kInfinity, -kInfinity, kNaN}) {
        const SineCosine v = exactSinCos(x);
        // NaN has many bit patterns and compares unequal to itself, so isnan is asked here instead
        // of bitsOf or ==.
        EXPECT_TRUE(std::isnan(v.sine)) << x;
        EXPECT_TRUE(std::isnan(v.cosine)) << x;
    }
}

TEST(ExactTrig, EqualsTheReferenceOnRandomArguments) {
    // The C++ standard fixes this engine's output, so seed 26 yields the same raw draws on every
    // run and a failure can be repeated.
    std::mt19937_64 random(26);
    for (TrigRange range : kTrigRanges) {
        SCOPED_TRACE(trigRangeName(range));
        // Counted afresh for each range, so one bad range does not cut the others short. The limit
        // is tested once per argument and an argument can add two failures, so a range that stands
        // at 4 may end at 6.
        int failures = 0;
        for (int i = 0; i < kRandomArguments && failures < 5; ++i) {
            const double x = randomArgument(range, random);
            // The reference may leave a value undecided. Such a value is skipped, neither failing
            // nor counted, while the other function's value for the same x is still compared.
            bool sineDecided = false, cosineDecided = false;
            const double sine = referenceSin(x, sineDecided);
            const double cosine = referenceCos(x, cosineDecided);
            const SineCosine v = exactSinCos(x);
            if (sineDecided && bitsOf(v.sine) != bitsOf(sine)) {
                // ADD_FAILURE does not leave the test, so later arguments still run until the
                // count ends the loop. The message carries x, which is needed to repeat the case.
                ADD_FAILURE() << std::hexfloat << "sin(" << x << ") = " << v.sine << ", not "
                              << sine;
                ++failures;
            }
            if (cosineDecided && bitsOf(v.cosine) != bitsOf(cosine)) {
                ADD_FAILURE() << std::hexfloat << "cos(" << x << ") = " << v.cosine << ", not "
                              << cosine;
                ++failures;
            }
        }
    }
}

}  // namespace
