#pragma once
#include <cmath>

// Twips are the unit of every position: 1440 to the inch, so 15 to a pixel
// at 96 dpi and 20 to a point. Every conversion to and from them is here.
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kTwipsPerPoint = 20.0;
// The screen's 96 dpi in pixels per metre (3779.5), whole as images keep it.
inline constexpr int kPixelsPerMetre = 3780;

inline double Pixels(double twips) { return twips / kTwipsPerPixel; }
// The same, to a whole pixel.
inline int Twips(double twips) { return static_cast<int>(std::lround(Pixels(twips))); }
inline double TwipsOfPixels(double pixels) { return kTwipsPerPixel * pixels; }
inline double TwipsOfMm(double mm) { return mm * kTwipsPerMm; }
inline double TwipsOfPoints(double points) { return points * kTwipsPerPoint; }
// A device's dots per twip from its dots per inch.
inline double DotsPerTwip(double dotsPerInch) { return dotsPerInch / kTwipsPerInch; }
