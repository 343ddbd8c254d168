#pragma once
// The long-term / snow / wind weighing that the roof items share. Plain C++:
// the calculations and the sheets' governing sentences use it alike.

enum class LoadGoverning { None, LongTerm, Snow, Wind };

// Which combination governs: 1.5 times the long-term load ① against the snow
// combination ② and the magnitude of the wind combination compared. The
// first rule that holds wins, so ties go to the long term, then to snow;
// None only when a value is not a number.
LoadGoverning GoverningLoad(double longTerm, double snow, double wind);

// The first value when its magnitude is at least the second's, else the
// second: the wind combination compared, the first on ties.
double LargerMagnitude(double first, double second);
