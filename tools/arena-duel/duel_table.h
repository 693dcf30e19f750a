// The tournament's arithmetic: a share of wins with its 95 % confidence interval.
#pragma once

// A 95 % interval of a share, as fractions 0..1.
struct ShareInterval {
    double low;
    double high;
};

// The Wilson score interval of `wins` out of `trials` at 95 % confidence; 0..1 when trials is 0.
ShareInterval wilsonInterval(int wins, int trials);
