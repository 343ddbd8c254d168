#pragma once
#include <cmath>

// 15 twips per pixel at 96 dpi.
inline int Twips(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }
