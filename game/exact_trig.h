// Sine and cosine of our own, so that every system computes the same game: the C library's
// versions differ between systems in the last bit, and the view matrices and the movement feed
// the traces and the online snapshot hash.
#pragma once

// The sine of x (radians, any finite double), correctly rounded to the nearest double; NaN for
// NaN and infinities. Calls no library function, so it gives the same bits everywhere.
double exactSin(double x);

// The cosine of x (radians, any finite double), correctly rounded to the nearest double; NaN
// for NaN and infinities. Calls no library function, so it gives the same bits everywhere.
double exactCos(double x);
