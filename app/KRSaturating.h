#pragma once
// Counter arithmetic that cannot overflow: every result is held to the int range, the way the
// stored counters saturate.

// a + b, at most INT_MAX and at least INT_MIN.
int saturatingAdd(int a, long long b);
// `v` held to the int range.
int clampToInt(long long v);
// `v` without its fraction (towards zero), held to the int range; NaN gives 0.
int truncateToInt(double v);
