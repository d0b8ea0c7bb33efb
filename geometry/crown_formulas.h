#pragma once
// The crown formulas. Products and quotients are formed in the x86 80-bit extended
// format and rounded to a double when stored: that decides the last printed digit
// where a value lies half-way.

namespace brimtal {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the crown formulas need the 80-bit extended format");

// D = L*L / (4*V): L in m, V in mm, D in km.
double CrownDiameter(double valL, double valV);

// The wheel width in m: S * 0.001, rounded to a double.
double WheelWidthMetres(double valS);

// VK = a*V / L with a the wheel width in m: in mm.
double LeastWheelRise(double wheelWidthMetres, double valV, double valL);

// RK = a*a / (4*VK): in km.
double LargestDressingDiameter(double wheelWidthMetres, double valVK);

// M's maximum: half the cylinder length in mm, L*500 rounded to a double.
double SpacingMaximum(double valL);

// Whether M lies above the exact, unrounded L*500.
bool SpacingBeyondHalfLength(double valM, double valL);

// The profile depth in mm at distance x mm from the middle: x*x / D * 1e-6.
double ProfileDepth(double x, double valR);

}  // namespace brimtal
