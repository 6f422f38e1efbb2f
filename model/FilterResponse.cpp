#include "model/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace lumora::model {

namespace {

// cos and sin of every grid angle: the grid never changes, so no curve computes them again.
// The tables run one point past the grid (a copy of the last point) so that the loops over them
// have an even count, which the compiler turns into two-at-a-time arithmetic.
constexpr int kPadded = kGraphPoints + 1;

struct GridAngles {
  double c[kPadded];
  double s[kPadded];
  GridAngles() {
    for (int i = 0; i < kPadded; ++i) {
      const double w = kEvalAngle * g_dGraphFreq[std::min(i, kGraphPoints - 1)];
      c[i] = std::cos(w);
      s[i] = std::sin(w);
    }
  }
};

const GridAngles& Angles() {
  static const GridAngles angles;
  return angles;
}

// Section values d[0..3] of the high-pass (and Linkwitz-Riley/Butterworth low-pass) by slope row;
// slope indexes 0 and 1 share row 0.
constexpr double kLinkwitzRiley[7][4] = {{1.0, 0, 0, 0},
                                         {1.0, 0.70422535211, 0, 0},
                                         {0.70422535211, 0.70422535211, 0, 0},
                                         {1.0, 0.62, 0.62, 0},
                                         {1.0, 0.5, 0.5, 0},
                                         {1.0, 0.453134315, 0.92592592593, 0.453134315},
                                         {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}};
constexpr double kButterworth[7][4] = {{0.70422535, 0, 0, 0},
                                       {1.0, 0.5, 0, 0},
                                       {0.92592593, 0.38167939, 0, 0},
                                       {1.0, 0.8064616129, 0.3086417953, 0},
                                       {0.96153846, 0.70422535211, 0.2590673575, 0},
                                       {1.0, 0.90909090909, 0.625, 0.2222222222},
                                       {0.98039126, 0.83333333, 0.55555556, 0.1953125}};
// The device's 48 dB/Oct Butterworth low-pass starts with a slightly different value.
constexpr double kButterworthLowPass48First = 0.98039216;
constexpr double kBesselHighPass[7][4] = {{0.70422535, 0, 0, 0},
                                          {0.756, 0.72463768, 0, 0},
                                          {0.96153846, 0.61728395, 0, 0},
                                          {0.6656, 0.8928571428, 0.54347826, 0},
                                          {0.980392156, 0.819672131, 0.490196, 0},
                                          {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
                                          {0.98039216, 0.89285714, 0.70422535, 0.40650406}};
constexpr double kBesselHighPassDivisor[7] = {1.2683112435, 1.2854981442, 1.5006420029,
                                              1.3854981442, 1.5554981442, 1.5554981442,
                                              1.679120141};
struct BesselLowPassRow {
  double P[4];
  double Q[4];
  double dDivisor;
};
constexpr BesselLowPassRow kBesselLowPass[7] = {
    {{1.0, 0, 0, 0}, {0.3333333333, 0, 0, 0}, 1.3616541287},
    {{0.5693712514, 0.430628846, 0, 0}, {0.154812441, 0, 0, 0}, 1.75567236868},
    {{0.369, 0.6278294896, 0, 0}, {0.087858766, 0.109408, 0, 0}, 2.1139176749},
    {{0.6656, 1.1402, 0.6216, 0}, {0, 0.4128, 0.3245, 0}, 1},
    {{1.2217, 0.9686, 0.5131, 0}, {0.3887, 0.3505, 0.2756, 0}, 1},
    {{0.5937, 1.0944, 0.8304, 0.4332}, {0, 0.3395, 0.3011, 0.2381}, 1},
    {{0.117235677, 0.226516664, 0.3067559, 0.3494916166},
     {0.02064747, 0.0259273886, 0.0294683265, 0.031272257},
     3.17961723751}};

// Table row of a slope index 0..7; a stored index outside the table reads the nearest row.
int SlopeRow(int nSlope) { return std::clamp(nSlope, 1, 7) - 1; }
int CharacteristicOf(int nCharacteristic) { return std::clamp(nCharacteristic, 0, 2); }
// 6, 18, 30 and 42 dB/Oct start with a first-order section.
bool IsOddOrder(int nSlope) { return nSlope <= 0 || (nSlope < 8 && nSlope % 2 == 0); }

double GuardZero(double v) { return v == 0.0 ? kZeroGuard : v; }

const double* CrossoverRow(int nCharacteristic, int nSlope, bool bLowPass, double dRow[4]) {
  const int row = SlopeRow(nSlope);
  switch (CharacteristicOf(nCharacteristic)) {
    case 0:
      return kLinkwitzRiley[row];
    case 1:
      std::copy(kButterworth[row], kButterworth[row] + 4, dRow);
      if (bLowPass && row == 6) dRow[0] = kButterworthLowPass48First;
      return dRow;
    default:
      return kBesselHighPass[row];
  }
}

}  // namespace

Biquad DesignPeak(double fc, double dGain, double dBandwidth) {
  const double w0 = kDesignAngle * fc;
  const double A = std::pow(10.0, dGain / 40);
  const double sw = std::sin(w0);
  const double alpha = sw * std::sinh(kPeakBandwidth * dBandwidth * w0 / sw);
  const double cw = -2 * std::cos(w0);
  return {1 + alpha / A, cw, 1 - alpha / A, 1 + alpha * A, cw, 1 - alpha * A};
}

Biquad DesignShelf(int nType, int nSlope, double dFreq, double dGain) {
  if (dGain == 0.0) return {};
  // Design-angle scale and slope parameter S by type and slope (6 or 12 dB/Oct).
  const bool b12 = nSlope >= 1;
  double scale, S;
  if (nType == 1) {
    scale = b12 ? 1.2727272727 : 2.0;
    S = b12 ? 1.3 : 0.5;
  } else {
    scale = b12 ? 0.76923076923 : 0.4545454546;
    S = b12 ? 1.3 : 0.5;
  }
  const double w0 = kDesignAngle * dFreq * scale;
  const double A = std::pow(10.0, dGain / 40);
  const double c0 = std::cos(w0);
  const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / S - 1) + 2);
  const double beta = 2 * std::sqrt(A) * alpha;
  if (nType == 1)
    return {(A + 1) + (A - 1) * c0 + beta,    -2 * ((A - 1) + (A + 1) * c0),
            (A + 1) + (A - 1) * c0 - beta,    A * ((A + 1) - (A - 1) * c0 + beta),
            2 * A * ((A - 1) - (A + 1) * c0), A * ((A + 1) - (A - 1) * c0 - beta)};
  return {(A + 1) - (A - 1) * c0 + beta,     2 * ((A - 1) - (A + 1) * c0),
          (A + 1) - (A - 1) * c0 - beta,     A * ((A + 1) + (A - 1) * c0 + beta),
          -2 * A * ((A - 1) + (A + 1) * c0), A * ((A + 1) + (A - 1) * c0 - beta)};
}

namespace {

Cascade DesignCrossover(int nCharacteristic, int nSlope, double dFreq, bool bLowPass) {
  double rowCopy[4];
  const double* d = CrossoverRow(nCharacteristic, nSlope, bLowPass, rowCopy);
  if (CharacteristicOf(nCharacteristic) == 2) dFreq /= kBesselHighPassDivisor[SlopeRow(nSlope)];
  const double w0 = kDesignAngle * dFreq;
  const double c0 = std::cos(w0), s0 = std::sin(w0), t = std::tan(w0 / 2);
  Cascade out;
  for (int k = 0; k < 4; ++k) {
    if (d[k] == 0) continue;
    const double x = s0 * d[k];
    const double B0 = bLowPass ? (1 - c0) / 2 : (1 + c0) / 2;
    out.s[k] = {GuardZero(1 + x), -2 * c0, 1 - x, B0, bLowPass ? 2 * B0 : -2 * B0, B0};
  }
  if (IsOddOrder(nSlope)) {
    out.s[0] = bLowPass ? Biquad{GuardZero(t + d[0]), t - d[0], 0, t, t, 0}
                        : Biquad{GuardZero(d[0] * t + 1), d[0] * t - 1, 0, 1, -1, 0};
  }
  return out;
}

}  // namespace

Cascade DesignHighPass(int nCharacteristic, int nSlope, double dFreq) {
  return DesignCrossover(nCharacteristic, nSlope, dFreq, false);
}

Cascade DesignLowPass(int nCharacteristic, int nSlope, double dFreq) {
  if (CharacteristicOf(nCharacteristic) != 2)
    return DesignCrossover(nCharacteristic, nSlope, dFreq, true);
  const BesselLowPassRow& row = kBesselLowPass[SlopeRow(nSlope)];
  const double w0 = kDesignAngle * dFreq / row.dDivisor;
  const double t = std::tan(w0 / 2), t2 = t * t;
  Cascade out;
  for (int k = 0; k < 4; ++k) {
    if (row.P[k] == 0) continue;
    const double P = row.P[k], Q = row.Q[k];
    out.s[k] = {P * t + t2 + Q, 2 * t2 - 2 * Q, t2 - P * t + Q, t2, 2 * t2, t2};
  }
  return out;
}

namespace {

// A section divided through by A0, in the terms the evaluation needs.
struct Normalised {
  double dr, a1, di, nr, b1, ni;
};

Normalised Normalise(const Biquad& q) {
  const double a1 = q.A1 / q.A0, a2 = q.A2 / q.A0;
  const double b0 = q.B0 / q.A0, b1 = q.B1 / q.A0, b2 = q.B2 / q.A0;
  return {1 + a2, a1, 1 - a2, b0 + b2, b1, b0 - b2};
}

// |N|^2 and |D|^2 of a section at grid point i: with c = cos W and s = sin W,
// Dr = c + a1 + a2 c, Di = s - a2 s, Nr = b0 c + b1 + b2 c, Ni = b0 s - b2 s.
inline void Magnitudes(const Normalised& n, double c, double s, double& num, double& den) {
  const double Dr = n.dr * c + n.a1, Di = n.di * s;
  const double Nr = n.nr * c + n.b1, Ni = n.ni * s;
  num = Nr * Nr + Ni * Ni;
  den = Dr * Dr + Di * Di;
}

// 10 log10(x) through the natural logarithm, which the C library computes faster.
constexpr double kDbPerNeper = 4.3429448190325182765;

}  // namespace

void EvaluateSections(const Biquad* pSections, int nCount, double dOut[kGraphPoints]) {
  const GridAngles& g = Angles();
  Normalised sec[4];
  int n = 0;
  for (int k = 0; k < nCount && n < 4; ++k)
    if (!pSections[k].IsIdentity()) sec[n++] = Normalise(pSections[k]);
  if (n == 0) {
    std::fill(dOut, dOut + kGraphPoints, 0.0);
    return;
  }
  // The sections' |N|^2 and |D|^2 multiplied: one logarithm per point instead of one per
  // section. Normalising by A0 keeps both products near 1.
  double num[kPadded], den[kPadded];
  for (int i = 0; i < kPadded; ++i) Magnitudes(sec[0], g.c[i], g.s[i], num[i], den[i]);
  for (int k = 1; k < n; ++k) {
    for (int i = 0; i < kPadded; ++i) {
      double nk, dk;
      Magnitudes(sec[k], g.c[i], g.s[i], nk, dk);
      num[i] *= nk;
      den[i] *= dk;
    }
  }
  for (int i = 0; i < kPadded; ++i) num[i] /= den[i];
  bool bAllFinite = true;
  for (int i = 0; i < kGraphPoints; ++i) {
    dOut[i] = kDbPerNeper * std::log(num[i]);
    bAllFinite &= std::isfinite(dOut[i]);
  }
  if (bAllFinite) return;
  // A ratio the products could not hold (under- or overflow) is summed section by section; a
  // point that is still not finite reads 0 dB so that no curve ever carries NaN or infinity.
  for (int i = 0; i < kGraphPoints; ++i) {
    if (std::isfinite(dOut[i])) continue;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
      double nk, dk;
      Magnitudes(sec[k], g.c[i], g.s[i], nk, dk);
      sum += kDbPerNeper * std::log(nk / dk);
    }
    dOut[i] = std::isfinite(sum) ? sum : 0.0;
  }
}

}  // namespace lumora::model
