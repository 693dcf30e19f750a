// Sine and cosine of our own, so that every system computes the same game: the C library's
// versions differ between systems (and between its own code paths for different processors)
// in the last bit, and the view matrices and the movement feed the traces and the online
// snapshot hash.
#pragma once

// The sine and cosine of one angle.
struct SineCosine {
    double sine;
    double cosine;
};

// The sine and cosine of x (radians, any finite double), each correctly rounded to the nearest
// double; NaN for NaN and infinities. Calls no library function, so it gives the same bits on
// every system.
SineCosine exactSinCos(double x);
