#pragma once
// Random picks from the process's 48-bit generator (seeded once at start by KRGlobal).

// A uniform index below `count`: floor(count x r), r = the next 31-bit output / 2^31 in single
// precision, limited to count - 1. 0 when count <= 0.
int KRRandomIndex(int count);
