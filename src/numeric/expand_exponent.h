// Rewrites a number in exponent notation as plain decimal text, for the
// conversions of decimal text to scaled integers.
#pragma once

// text holds an "e" or "E"; out has room for size bytes. Gives the length
// of the expansion, or -1 when the mantissa or the expansion does not fit
// (out is then of no use).
int ExpandExponent(const char *text, char *out, int size);
