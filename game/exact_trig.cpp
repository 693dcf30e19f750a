// Correctly rounded sine and cosine in plain IEEE double arithmetic: the argument is reduced
// exactly, in integers, against 1280 bits of 2/pi (Payne and Hanek's method); the reduced angle,
// in [-pi/4, pi/4], goes through Taylor series in double-double arithmetic (about 106 bits)
// whose error stays near 2^-100 of the result, and one final rounding gives the double nearest
// the true value. The operations are additions, multiplications and integer arithmetic only,
// each exactly specified by IEEE 754, so any compiler for an SSE2 target gives the same bits
// (the logic is built without fused multiply-add contraction).
#include "game/exact_trig.h"

#include <bit>
#include <cstdint>

namespace {

// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

// a + b exactly, given |a| >= |b| (or a == 0).
DoubleDouble quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly, whatever their sizes.
DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a split into two halves of 26 bits each, so that products of halves are exact (Dekker).
DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly (for |a|, |b| well inside the double range), without fused multiply-add.
DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a), bs = split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(s.hi, s.lo + t.lo);
}

DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

// The bits of 2/pi after the binary point, most significant first, behind one word of zeros
// that stands for the bits before it (scripts/exact-trig-constants.py prints them).
constexpr std::uint64_t kTwoOverPi[21] = {
    0x0000000000000000, 0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041,
    0xFE5163ABDEBBC561, 0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E,
    0xE88235F52EBB4484, 0xE99C7026B45F7E41, 0x3991D639835339F4, 0x9C845F8BBDF9283B,
    0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7, 0x4F463F669E5FEA2D,
    0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB,
    0xF0CFBC209AF4361D,
};

// pi/2 to 107 bits.
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The largest double below pi/4: up to it the angle needs no reduction.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// Below these the correctly rounded sine is x itself (x^3/6 is under half an ulp of x) and the
// cosine is 1 (x^2/2 is under half an ulp below 1).
constexpr double kSineIsArgument = 0x1p-26;
constexpr double kCosineIsOne = 0x1p-27;

// Taylor coefficients: sine (-1)^k/(2k+1)!, cosine (-1)^k/(2k)!, for k = 1..14 (the first
// term left out is below 2^-118 for |x| <= pi/4). The first seven go in double-double, the
// smaller rest in double, where their rounding stays below 2^-100 of the result.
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

// 1 + c1 z + c2 z^2 + ... + c14 z^14, Horner's scheme from the smallest term.
DoubleDouble series(DoubleDouble z, const DoubleDouble (&head)[kDoubleDoubleTerms],
                    const double (&tail)[kTerms - kDoubleDoubleTerms]) {
    double t = tail[kTerms - kDoubleDoubleTerms - 1];
    for (int k = kTerms - kDoubleDoubleTerms - 2; k >= 0; --k) t = tail[k] + z.hi * t;
    DoubleDouble s = {t, 0.0};
    for (int k = kDoubleDoubleTerms - 1; k >= 0; --k) s = add(head[k], multiply(z, s));
    return add({1.0, 0.0}, multiply(z, s));
}

DoubleDouble sineOfReduced(DoubleDouble r) {
    return multiply(r, series(multiply(r, r), kSineTerms, kSineTail));
}

DoubleDouble cosineOfReduced(DoubleDouble r) {
    return series(multiply(r, r), kCosineTerms, kCosineTail);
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

// Reduces a finite x > pi/4. x = m 2^e with m a 53-bit integer; x 2/pi is m times 2/pi's bits
// shifted by e. Bits of 2/pi worth 4 or more after the shift add whole turns and are skipped;
// 256 bits from there give the quadrant and the fraction with about 200 correct bits, more
// than the 62 leading zeros a double's fraction can have plus the 107 bits kept.
Reduced reduce(double x) {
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

Reduced reduceAny(double magnitude) {
    if (magnitude <= kQuarterPi) return {0, {magnitude, 0.0}};
    return reduce(magnitude);
}

}  // namespace

double exactSin(double x) {
    const double magnitude = x < 0 ? -x : x;
    if (!(magnitude <= 0x1.fffffffffffffp+1023)) return x - x;
    if (magnitude < kSineIsArgument) return x;
    const Reduced a = reduceAny(magnitude);
    DoubleDouble v = (a.quadrant & 1) != 0 ? cosineOfReduced(a.r) : sineOfReduced(a.r);
    if ((a.quadrant & 2) != 0) v = negate(v);
    return x < 0 ? -v.hi : v.hi;
}

double exactCos(double x) {
    const double magnitude = x < 0 ? -x : x;
    if (!(magnitude <= 0x1.fffffffffffffp+1023)) return x - x;
    if (magnitude < kCosineIsOne) return 1.0;
    const Reduced a = reduceAny(magnitude);
    DoubleDouble v = (a.quadrant & 1) != 0 ? sineOfReduced(a.r) : cosineOfReduced(a.r);
    if (((a.quadrant + 1) & 2) != 0) v = negate(v);
    return v.hi;
}
