#pragma once
#include <cmath>

// 15 twips per pixel at 96 dpi: the one conversion between the two.
inline constexpr double kTwipsPerPixel = 15.0;
inline double Pixels(double twips) { return twips / kTwipsPerPixel; }
// The same, to a whole pixel.
inline int Twips(double twips) { return static_cast<int>(std::lround(Pixels(twips))); }
