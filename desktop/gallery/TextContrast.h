#pragma once
// Contrast of rendered text, after WCAG 2.1: relative luminance of sRGB colours and their ratio
// (L1 + 0.05) / (L2 + 0.05), from 1 (same) to 21 (black on white).
#include "engine/base/Geometry.h"

double relativeLuminance(eng::Color4B color);
double contrastRatio(eng::Color4B a, eng::Color4B b);
