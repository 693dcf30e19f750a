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

#include <bit>
#include <cstdint>

namespace {

// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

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

// The sine and cosine of i/64 radians, i = 0..51 (a reduced angle is at most 50.3 64ths).
struct TableEntry {
    DoubleDouble sine;
    DoubleDouble cosine;
};
constexpr double kStepsPerRadian = 64.0;
constexpr TableEntry kSteps[52] = {
    {{0x0.0p+0, 0x0.0p+0}, {0x1.0000000000000p+0, 0x0.0p+0}},
    {{0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63}, {0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55}},
    {{0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60},
     {0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55}},
    {{0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59},
     {0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56}},
    {{0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59}, {0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55}},
    {{0x1.3facb12d1755bp-4, -0x1.921915299468bp-58},
     {0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57}},
    {{0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60}, {0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55}},
    {{0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58}, {0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57}},
    {{0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59}, {0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55}},
    {{0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57},
     {0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58}},
    {{0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57}, {0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55}},
    {{0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57},
     {0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55}},
    {{0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59}, {0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55}},
    {{0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58}, {0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57}},
    {{0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57}, {0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57}},
    {{0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57}, {0x1.f20073086649fp-1, 0x1.b940416c1984bp-56}},
    {{0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57}, {0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55}},
    {{0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56},
     {0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59}},
    {{0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56}, {0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55}},
    {{0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57}, {0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55}},
    {{0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63}, {0x1.e733ea0193d40p-1, -0x1.6428b3546ce13p-55}},
    {{0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56}, {0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55}},
    {{0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57}, {0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58}},
    {{0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56},
     {0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55}},
    {{0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57}, {0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58}},
    {{0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56}, {0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55}},
    {{0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56},
     {0x1.d653f073e4040p-1, -0x1.76236434bec37p-55}},
    {{0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58}, {0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56}},
    {{0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56}, {0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55}},
    {{0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57}, {0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57}},
    {{0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57}, {0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56}},
    {{0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56}, {0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa880p-57}},
    {{0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58},
     {0x1.c1528065b7d50p-1, -0x1.892111312e828p-55}},
    {{0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58}, {0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56}},
    {{0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55}, {0x1.b96eeef58840ep-1, 0x1.45a3cc78fade0p-58}},
    {{0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55}, {0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58}},
    {{0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55}, {0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56}},
    {{0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57}, {0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55}},
    {{0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56}, {0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57}},
    {{0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56}, {0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55}},
    {{0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55},
     {0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55}},
    {{0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55}, {0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55}},
    {{0x1.386597456282bp-1, -0x1.10fada93b07a8p-56},
     {0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55}},
    {{0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58},
     {0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56}},
    {{0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55}, {0x1.8bb105a5dc900p-1, 0x1.863e03e9474c1p-55}},
    {{0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61}, {0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56}},
    {{0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55},
     {0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57}},
    {{0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58}, {0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57}},
    {{0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55}, {0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57}},
    {{0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55}, {0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55}},
    {{0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55}, {0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56}},
    {{0x1.6e2b77c40bde1p-1, -0x1.0e729857fad53p-56},
     {0x1.65dc1fdeb8cbap-1, -0x1.97c1b47337c77p-58}},
};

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
