// Magnitude responses of the processor's filters on the 241-point graph grid. Every filter is
// one to four second-order sections designed at 96 kHz and evaluated on the unit circle; the
// constants are the device's own, digits included. Pure functions, no state; GUI thread.
#pragma once

#include "model/Conversions.h"

namespace lumora::model {

// Angle of a grid frequency on the unit circle, and the design angle of a filter frequency.
// The two differ in their last digits; each is used where the device uses it.
inline constexpr double kEvalAngle = 6.2831852 / 96000;
inline constexpr double kDesignAngle = 6.544985e-05;
inline constexpr double kPeakBandwidth = 0.34657359;
// Replaces a first denominator coefficient of exactly 0 in the high-pass/low-pass sections.
inline constexpr double kZeroGuard = 1e-10;

// One section as designed: A0..A2 the denominator, B0..B2 the numerator.
struct Biquad {
  double A0 = 1, A1 = 0, A2 = 0, B0 = 1, B1 = 0, B2 = 0;
  bool IsIdentity() const { return A0 == 1 && A1 == 0 && A2 == 0 && B0 == 1 && B1 == 0 && B2 == 0; }
};

// Up to four sections in series; identity sections contribute 0 dB.
struct Cascade {
  Biquad s[4];
};

// Peaking band centred on fc (already snapped to the grid), gain in dB, bandwidth in octaves.
Biquad DesignPeak(double fc, double dGain, double dBandwidth);
// Low shelf (nType 1) or high shelf (2); nSlope 0 is 6 dB/Oct, 1 is 12 dB/Oct. 0 dB gives the
// identity.
Biquad DesignShelf(int nType, int nSlope, double dFreq, double dGain);
// High-pass and low-pass cascades by characteristic (0 Linkwitz-Riley, 1 Butterworth, 2 Bessel)
// and slope index 0..7 (6..48 dB/Oct). Out-of-table indexes are clamped for the lookup.
Cascade DesignHighPass(int nCharacteristic, int nSlope, double dFreq);
Cascade DesignLowPass(int nCharacteristic, int nSlope, double dFreq);

// Gain in dB of the sections at every grid point. Agrees with summing each section's
// 20 log10 |H| computed from its own cos/sin, to well under 0.001 dB; the speed comes from fixed
// tables of the grid angles and one logarithm per point.
void EvaluateSections(const Biquad* pSections, int nCount, double dOut[kGraphPoints]);

}  // namespace lumora::model
