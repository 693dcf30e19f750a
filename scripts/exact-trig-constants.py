#!/usr/bin/env python3
"""Prints the constants of game/exact_trig.cpp from exact integer and rational arithmetic: the
first 1280 bits of 2/pi as 64-bit words, pi/2 as a double-double and in four pieces, the Taylor
coefficients (-1)^k/(2k+1)! of the sine and (-1)^k/(2k)! of the cosine as double-doubles,
k = 1..14, and the sine and cosine of i/64 as double-doubles, i = 0..51.
Usage: scripts/exact-trig-constants.py"""
from fractions import Fraction
from math import factorial

WORDS = 20
GUARD_BITS = 128


def arctan_of_inverse(n, one):
    """arctan(1/n) * one, truncated, by its alternating series."""
    total, power, k, sign = 0, one // n, 1, 1
    while power:
        total += sign * (power // k)
        power //= n * n
        k += 2
        sign = -sign
    return total


def double_double(value):
    """value as hi + lo, each the double nearest what is left."""
    hi = float(value)
    return hi, float(value - Fraction(hi))


bits = WORDS * 64
one = 1 << (bits + GUARD_BITS)
pi_scaled = 16 * arctan_of_inverse(5, one) - 4 * arctan_of_inverse(239, one)  # Machin
two_over_pi = ((2 << bits) * one) // pi_scaled  # floor(2/pi * 2^bits), up to the guard's error
print("2/pi:")
for i in range(WORDS):
    print("    0x%016X," % ((two_over_pi >> (64 * (WORDS - 1 - i))) & ((1 << 64) - 1)))
print("pi/2: {%s, %s}" % tuple(x.hex() for x in double_double(Fraction(pi_scaled, 2 * one))))
for name, first in (("sine", 1), ("cosine", 0)):
    print(name + ":")
    for k in range(1, 15):
        print("    %2d {%s, %s}" % ((k,) + tuple(
            x.hex() for x in double_double(Fraction((-1) ** k, factorial(2 * k + first))))))


def taylor(x, first):
    """sin x (first = 1) or cos x (first = 0) of a rational x, to far beyond double-double."""
    total, k, limit = Fraction(0), 0, Fraction(1, 1 << 240)
    while True:
        term = Fraction((-1) ** k) * x ** (2 * k + first) / factorial(2 * k + first)
        total += term
        if abs(term) < limit:
            return total
        k += 1


print("pi/2 in pieces of 32, 32, 32 bits and the rest:")
rest = Fraction(pi_scaled, 2 * one)
for shift in (31, 63, 95):
    piece = Fraction((rest * (1 << shift)).__floor__(), 1 << shift)
    print("    " + float(piece).hex())
    rest -= piece
print("    " + float(rest).hex())
print("sine and cosine of i/64, i = 0..51:")
for i in range(52):
    a = Fraction(i, 64)
    values = double_double(taylor(a, 1)) + double_double(taylor(a, 0))
    print("    {{%s, %s}, {%s, %s}}," % tuple(v.hex() for v in values))
