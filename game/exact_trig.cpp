// Correctly rounded sine and cosine in plain IEEE double arithmetic. A fast pass reduces the
// argument by pi/2 in four pieces (Cody and Waite), takes the sine and cosine of the nearest
// 64th of a radian from a table and adds short Taylor series of the rest; its error is below
// 2^-61 of the result, so when both ends of that margin round to the same double, that double
// is the correctly rounded value. Otherwise (about one call in a hundred) a precise pass
// reduces exactly, in integers, against 1280 bits of 2/pi (Payne and Hanek) and sums the series
// in double-double arithmetic to about 2^-100 before the final rounding. Only additions,
// multiplications and integer operations are used, each exactly specified by IEEE 754, so any
// compiler for an SSE2 target gives the same bits (the logic is built without fused multiply-add
// contraction).
#include "game/exact_trig.h"
#include "game/exact_trig_tables.h"

#include <bit>
#include <cstdint>

namespace {

using exact_trig::DoubleDouble;
using exact_trig::kSteps;
using exact_trig::kStepsPerRadian;
using exact_trig::kTwoOverPi;
using exact_trig::TableEntry;

// a + b exactly, given |a| >= |b| (or a == 0).
[[gnu::always_inline]] inline DoubleDouble quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly, whatever their sizes.
[[gnu::always_inline]] inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a split into two halves of 26 bits each, so that products of halves are exact (Dekker).
[[gnu::always_inline]] inline DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly (for |a|, |b| well inside the double range), without fused multiply-add.
[[gnu::always_inline]] inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a), bs = split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

[[gnu::always_inline]] inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(s.hi, s.lo + t.lo);
}

[[gnu::always_inline]] inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

[[gnu::always_inline]] inline DoubleDouble negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

// pi/2 to 107 bits.
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The largest double below pi/4: up to it the angle needs no reduction.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// Below these the correctly rounded sine is x itself (x^3/6 is under half an ulp of x) and the
// cosine is 1 (x^2/2 is under half an ulp below 1).
constexpr double kSineIsArgument = 0x1p-26;
constexpr double kCosineIsOne = 0x1p-27;

// Taylor coefficients: sine (-1)^k/(2k+1)!, cosine (-1)^k/(2k)!, for k = 1..14 (the first
// term left out is below 2^-118 for |x| <= pi/4). The precise pass sums the first seven in
// double-double, the smaller rest in double, where their rounding stays below 2^-100 of the
// result; the fast pass uses the first four in double.
constexpr int kDoubleDoubleTerms = 7;
constexpr int kTerms = 14;
constexpr DoubleDouble kSineTerms[kDoubleDoubleTerms] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
};
constexpr double kSineTail[kTerms - kDoubleDoubleTerms] = {
    0x1.952c77030ad4ap-49, -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,  -0x1.761b41316381ap-75,
    0x1.3f3ccdd165fa9p-84, -0x1.d1ab1c2dccea3p-94, 0x1.259f98b4358adp-103,
};
constexpr DoubleDouble kCosineTerms[kDoubleDoubleTerms] = {
    {-0x1p-1, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
};
constexpr double kCosineTail[kTerms - kDoubleDoubleTerms] = {
    0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62, -0x1.0ce396db7f853p-70,
    0x1.f2cf01972f578p-80, -0x1.88e85fc6a4e5ap-89, 0x1.0a18a2635085dp-98,
};

// 1 + c1 z + c2 z^2 + ... + c14 z^14 by Horner's scheme from the smallest term.
DoubleDouble series(DoubleDouble z, const DoubleDouble (&head)[kDoubleDoubleTerms],
                    const double (&tail)[kTerms - kDoubleDoubleTerms]) {
    double t = tail[kTerms - kDoubleDoubleTerms - 1];
    for (int k = kTerms - kDoubleDoubleTerms - 2; k >= 0; --k) t = tail[k] + z.hi * t;
    DoubleDouble s = {t, 0.0};
    for (int k = kDoubleDoubleTerms - 1; k >= 0; --k) s = add(head[k], multiply(z, s));
    return add({1.0, 0.0}, multiply(z, s));
}

// The sine and cosine of an angle.
struct SeriesValues {
    DoubleDouble sine;
    DoubleDouble cosine;
};

// The precise pass's sine and cosine of a reduced angle |r| <= pi/4.
SeriesValues preciseValues(DoubleDouble r) {
    const DoubleDouble z = multiply(r, r);
    return {multiply(r, series(z, kSineTerms, kSineTail)), series(z, kCosineTerms, kCosineTail)};
}

// 2^n as a double, for -1022 <= n <= 1023.
double powerOfTwo(int n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// A 128-bit product as two words.
struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;
};

// a * b in full, from four 32-bit partial products.
WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;
    const std::uint64_t aLow = a & kLowHalf, aHigh = a >> 32;
    const std::uint64_t bLow = b & kLowHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & kLowHalf)};
}

// An angle as quadrant * pi/2 + r, |r| <= pi/4 (quadrant taken modulo 4).
struct Reduced {
    int quadrant;
    DoubleDouble r;
};

// Reduces a finite x > pi/4 exactly. x = m 2^e with m a 53-bit integer; x 2/pi is m times 2/pi's
// bits shifted by e. Bits of 2/pi worth 4 or more after the shift add whole turns and are skipped;
// 256 bits from there give the quadrant and the fraction with about 200 correct bits, more
// than the 62 leading zeros a double's fraction can have plus the 107 bits kept.
Reduced reduceExactly(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = static_cast<int>(bits >> 52) - 1075;

    // The 256 bits of kTwoOverPi from bit index e + 62 (index 64 is the first bit after the
    // point): the bit of weight 2 after multiplying by m 2^e comes first.
    const int first = e + 62;
    const int word = first / 64, shift = first % 64;
    std::uint64_t window[4];
    for (int i = 0; i < 4; ++i) {
        window[i] = kTwoOverPi[word + i] << shift;
        if (shift != 0) window[i] |= kTwoOverPi[word + i + 1] >> (64 - shift);
    }

    // product = m * window; its binary point lies 254 bits up, inside product[1].
    std::uint64_t product[5];
    std::uint64_t carry = 0;
    for (int i = 3; i >= 0; --i) {
        const WideProduct t = multiplyWide(m, window[i]);
        product[i + 1] = t.low + carry;
        carry = t.high + (product[i + 1] < carry ? 1 : 0);
    }
    int quadrant = static_cast<int>(product[1] >> 62);
    std::uint64_t fraction[4] = {product[1] & ((std::uint64_t{1} << 62) - 1), product[2],
                                 product[3], product[4]};

    // Rounds to the nearest quadrant: a fraction of a half or more counts from the next one.
    const bool negative = (fraction[0] >> 61) != 0;
    if (negative) {
        quadrant += 1;
        std::uint64_t borrow = 0;
        for (int i = 3; i >= 0; --i) {
            const std::uint64_t v = fraction[i];
            fraction[i] = 0 - v - borrow;
            borrow = (v != 0 || borrow != 0) ? 1 : 0;
        }
        fraction[0] &= (std::uint64_t{1} << 62) - 1;
    }

    // The fraction's leading 117 bits, normalised: value = (top + next 2^-64) 2^-(62 + zeros).
    int zeros = 0;
    int lead = 0;
    while (lead < 4 && fraction[lead] == 0) ++lead;
    std::uint64_t top = 0, next = 0;
    if (lead < 4) {
        const int z = std::countl_zero(fraction[lead]);
        zeros = 64 * lead + z;
        top = fraction[lead] << z;
        next = lead + 1 < 4 ? fraction[lead + 1] << z : 0;
        if (z != 0) {
            if (lead + 1 < 4) top |= fraction[lead + 1] >> (64 - z);
            if (lead + 2 < 4) next |= fraction[lead + 2] >> (64 - z);
        }
    }
    // Conversions of integers below 2^53 are exact; the low 11 bits of next are below 2^-117.
    const double high = static_cast<double>(static_cast<std::int64_t>(top >> 11)) * 0x1p11;
    const double low = static_cast<double>(static_cast<std::int64_t>(top & 0x7FF)) +
                       static_cast<double>(static_cast<std::int64_t>(next >> 11)) * 0x1p-53;
    const double scale = powerOfTwo(-62 - zeros);
    DoubleDouble f = quickTwoSum(high, low);
    f = {f.hi * scale, f.lo * scale};
    DoubleDouble r = multiply(f, kHalfPi);
    if (negative) r = negate(r);
    return {quadrant & 3, r};
}

// pi/2 in four pieces: three of 32 bits, whose products with a quadrant number below 2^21 are
// exact, and the rest (the first bit left out is 2^-150).
constexpr double kHalfPiPieces[4] = {0x1.921fb544p+0, 0x1.0b4611ap-34, 0x1.898cc516p-64,
                                     0x1.01b839a25204ap-96};
constexpr double kTwoOverPiDouble = 0x1.45f306dc9c883p-1;

// Up to this the fast pass reduces by the pieces (the quadrant number stays below 2^20).
constexpr double kPiecewiseLimit = 0x1p20;

// Reduces a finite 0 <= x < kPiecewiseLimit to about 2^-125 absolute: x - k P1 is exact (the
// two are within a factor 2), the next two products are exact and summed exactly.
Reduced reduceByPieces(double x) {
    if (x <= kQuarterPi) return {0, {x, 0.0}};
    const double k = static_cast<double>(static_cast<std::int64_t>(x * kTwoOverPiDouble + 0.5));
    const DoubleDouble first = twoSum(x - k * kHalfPiPieces[0], -(k * kHalfPiPieces[1]));
    const DoubleDouble second = twoSum(first.hi, -(k * kHalfPiPieces[2]));
    // The low parts are each below an ulp of the high one, and k P4 is below 2^-76: their sum's
    // rounding stays below 2^-105 of r (for the |r| >= 2^-60 that a double below 2^20 has).
    const double low = (first.lo + second.lo) - k * kHalfPiPieces[3];
    return {static_cast<int>(static_cast<std::int64_t>(k) & 3), quickTwoSum(second.hi, low)};
}

// The fast pass's error bound: 2^-61 of the result (eight times its worst case), plus the
// reduction's absolute error.
constexpr double kFastRelativeError = 0x1p-61;
constexpr double kFastAbsoluteError = 0x1p-122;

// The fast pass's sine and cosine of a reduced angle |r| <= pi/4: with a = i/64 nearest |r| and
// t = |r| - a (|t| <= 1/128), sin(a + t) = sin a + cos a t + sin a (cos t - 1) + cos a (sin t - t)
// and cos(a + t) = cos a - sin a t + cos a (cos t - 1) - sin a (sin t - t). The products with t
// are exact; the small rest, summed smallest first in double, errs below 2^-64 of the result.
SeriesValues fastValues(DoubleDouble r) {
    const bool negative = r.hi < 0;
    if (negative) r = negate(r);
    const int i = static_cast<int>(r.hi * kStepsPerRadian + 0.5);
    const TableEntry& a = kSteps[i];
    const double t = r.hi - i / kStepsPerRadian;  // exact: the two are within a factor 2
    const double tLow = r.lo;
    const double z = t * t;
    // sin t - t and cos t - 1 to t^9 and t^8 (the next terms are below 2^-80 of them).
    const double sineRest =
        t * z *
        (kSineTerms[0].hi + z * (kSineTerms[1].hi + z * (kSineTerms[2].hi + z * kSineTerms[3].hi)));
    const double cosineRest =
        z * (kCosineTerms[0].hi +
             z * (kCosineTerms[1].hi + z * (kCosineTerms[2].hi + z * kCosineTerms[3].hi)));

    const DoubleDouble sineStep = twoProduct(a.cosine.hi, t);
    DoubleDouble sine = twoSum(a.sine.hi, sineStep.hi);
    const double sineSmall = (sineStep.lo + a.sine.lo + a.cosine.hi * tLow + a.cosine.lo * t -
                              a.sine.hi * (t * tLow) + a.cosine.hi * sineRest) +
                             a.sine.hi * cosineRest;
    sine = quickTwoSum(sine.hi, sine.lo + sineSmall);

    const DoubleDouble cosineStep = twoProduct(a.sine.hi, t);
    DoubleDouble cosine = twoSum(a.cosine.hi, -cosineStep.hi);
    const double cosineSmall = (-cosineStep.lo + a.cosine.lo - a.sine.hi * tLow - a.sine.lo * t -
                                a.cosine.hi * (t * tLow) - a.sine.hi * sineRest) +
                               a.cosine.hi * cosineRest;
    cosine = quickTwoSum(cosine.hi, cosine.lo + cosineSmall);
    return {negative ? negate(sine) : sine, cosine};
}

// Whether v, within the fast pass's error, surely rounds to v.hi.
bool roundsSurely(DoubleDouble v) {
    const double margin = (v.hi < 0 ? -v.hi : v.hi) * kFastRelativeError + kFastAbsoluteError;
    return v.hi + (v.lo + margin) == v.hi && v.hi + (v.lo - margin) == v.hi;
}

// The sine (quadrant + 0) or cosine (quadrant + 1) of a reduced angle, quadrant being that of
// the angle.
DoubleDouble quadrantValue(const SeriesValues& values, int quadrant) {
    const DoubleDouble v = (quadrant & 1) != 0 ? values.cosine : values.sine;
    return (quadrant & 2) != 0 ? negate(v) : v;
}

}  // namespace

SineCosine exactSinCos(double x) {
    const double magnitude = x < 0 ? -x : x;
    if (!(magnitude <= 0x1.fffffffffffffp+1023)) return {x - x, x - x};
    const double sign = x < 0 ? -1.0 : 1.0;
    if (magnitude < kCosineIsOne) return {x, 1.0};

    Reduced a = magnitude < kPiecewiseLimit ? reduceByPieces(magnitude) : reduceExactly(magnitude);
    SeriesValues values = fastValues(a.r);
    DoubleDouble sine = quadrantValue(values, a.quadrant);
    DoubleDouble cosine = quadrantValue(values, a.quadrant + 1);
    if (!roundsSurely(sine) || !roundsSurely(cosine)) {
        if (magnitude > kQuarterPi) a = reduceExactly(magnitude);
        values = preciseValues(a.r);
        sine = quadrantValue(values, a.quadrant);
        cosine = quadrantValue(values, a.quadrant + 1);
    }
    return {magnitude < kSineIsArgument ? x : sign * sine.hi, cosine.hi};
}
