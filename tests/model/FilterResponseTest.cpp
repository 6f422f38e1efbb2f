// Response curves against textbook references, against the plain per-section computation, and
// for stored values that no page would set.
#include "model/FilterResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/Filter.h"
#include "tests/support/TestSupport.h"

namespace {

using lumora::model::Biquad;

struct FilterSetup {
  int nType, nFreq;
  double dGain, dBandwidth;
  int nCharacteristic, nSlope;
};

// Builds a filter through the setters a page uses.
void Configure(CFilter& f, const FilterSetup& s) {
  if (s.nType >= CFilter::kHighPass) f.SetBand(false);
  f.SetType(s.nType);
  f.SetFreq(s.nFreq, false);
  f.SetGainIndex(static_cast<int>(std::lround((s.dGain + 20) * 10)));
  f.SetBandwidthIndex(static_cast<int>(std::lround((s.dBandwidth - 0.05) * 100)));
  // Slope first: a slope of 0 would turn a Bessel crossover into Butterworth.
  f.SetSlope(s.nSlope, false);
  f.SetCharacteristic(s.nCharacteristic, false);
}

// The plain computation: each section normalised by A0, evaluated at W = 6.2831852 f / 96000
// from its own cos and sin, 20 log10 sqrt(|N|^2/|D|^2), summed over the sections.
std::vector<double> Plain(const std::vector<Biquad>& sections) {
  std::vector<double> out(kGraphPoints, 0.0);
  for (int i = 0; i < kGraphPoints; ++i) {
    const double W = 6.2831852 * g_dGraphFreq[i] / 96000;
    const double c = std::cos(W), s = std::sin(W);
    for (const Biquad& q : sections) {
      const double a1 = q.A1 / q.A0, a2 = q.A2 / q.A0, b0 = q.B0 / q.A0, b1 = q.B1 / q.A0,
                   b2 = q.B2 / q.A0;
      const double Dr = c + a1 + a2 * c, Di = s - a2 * s;
      const double Nr = b0 * c + b1 + b2 * c, Ni = b0 * s - b2 * s;
      out[i] += 20 * std::log10(std::sqrt((Nr * Nr + Ni * Ni) / (Dr * Dr + Di * Di)));
    }
  }
  return out;
}

std::vector<Biquad> SectionsOf(const FilterSetup& s) {
  namespace m = lumora::model;
  switch (s.nType) {
    case CFilter::kPeq:
      return {m::DesignPeak(g_dGraphFreq[FreqToIndex(s.nFreq)], s.dGain, s.dBandwidth)};
    case CFilter::kLowShelf:
    case CFilter::kHighShelf:
      return {m::DesignShelf(s.nType, s.nSlope, s.nFreq, s.dGain)};
    case CFilter::kHighPass: {
      const m::Cascade c = m::DesignHighPass(s.nCharacteristic, s.nSlope, s.nFreq);
      return {c.s, c.s + 4};
    }
    default: {
      const m::Cascade c = m::DesignLowPass(s.nCharacteristic, s.nSlope, s.nFreq);
      return {c.s, c.s + 4};
    }
  }
}

TEST(FilterResponse, FastPathAgreesWithPlainComputation) {
  std::vector<FilterSetup> cases = {{0, 1000, 12.0, 0.19, 0, 0}, {0, 20, -12.0, 0.05, 0, 0},
                                    {0, 20000, 12.0, 3.0, 0, 0}, {0, 63, -3.5, 1.25, 0, 0},
                                    {1, 80, 9.0, 0.19, 0, 0},    {1, 2000, -12.0, 0.19, 0, 1},
                                    {2, 2000, 6.0, 0.19, 0, 0},  {2, 16000, -7.5, 0.19, 0, 1}};
  // Every characteristic and slope of both crossovers, low and high in the range.
  for (int type : {3, 4})
    for (int ch = 0; ch < 3; ++ch)
      for (int slope = 0; slope < 8; ++slope)
        for (int freq : {21, 1000, 19999}) cases.push_back({type, freq, 0.0, 0.19, ch, slope});
  for (const FilterSetup& s : cases) {
    CFilter f;
    Configure(f, s);
    const std::vector<double> plain = Plain(SectionsOf(s));
    for (int i = 0; i < kGraphPoints; ++i)
      ASSERT_NEAR(f.m_dResponse[i], plain[i], 0.001)
          << "type " << s.nType << " " << s.nFreq << " Hz char " << s.nCharacteristic << " slope "
          << s.nSlope << " point " << i;
  }
}

// One row of tests/data/filter_reference.csv (written by tools/refdata/filter_reference.py).
struct Reference {
  std::string sCase;
  FilterSetup setup;
  std::string sCheck;
  int nIndex;
  double dDb, dTolerance;
};

std::vector<Reference> LoadReferences() {
  std::ifstream in(lumora::test::DataPath("filter_reference.csv"));
  std::vector<Reference> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    std::vector<std::string> f;
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() != 11) ADD_FAILURE() << "bad reference row: " << line;
    if (f.size() != 11) continue;
    rows.push_back({f[0],
                    {std::stoi(f[1]), std::stoi(f[2]), std::stod(f[3]), std::stod(f[4]),
                     std::stoi(f[5]), std::stoi(f[6])},
                    f[7],
                    std::stoi(f[8]),
                    std::stod(f[9]),
                    std::stod(f[10])});
  }
  return rows;
}

TEST(FilterResponse, MatchesTextbookReferences) {
  const std::vector<Reference> rows = LoadReferences();
  ASSERT_GT(rows.size(), 100u);
  for (const Reference& r : rows) {
    CFilter f;
    Configure(f, r.setup);
    const double* d = f.m_dResponse;
    if (r.sCheck == "at") {
      EXPECT_NEAR(d[r.nIndex], r.dDb, r.dTolerance) << r.sCase << " at point " << r.nIndex;
    } else if (r.sCheck == "max") {
      EXPECT_LE(*std::max_element(d, d + kGraphPoints), r.dDb + r.dTolerance) << r.sCase;
    } else {
      for (int i = 0; i < kGraphPoints; ++i)
        EXPECT_NEAR(d[i], 0.0, r.dTolerance) << r.sCase << " at point " << i;
    }
  }
}

TEST(FilterResponse, PeakSnapsToTheNearestGridPoint) {
  // 990..1014 Hz all sit on the 1000 Hz grid point and give the same curve; 1016 does not.
  CFilter ref;
  Configure(ref, {0, 1000, 12.0, 0.19, 0, 0});
  EXPECT_NEAR(ref.m_dResponse[136], 12.0, 0.01);
  for (int hz : {990, 1014}) {
    CFilter f;
    Configure(f, {0, hz, 12.0, 0.19, 0, 0});
    EXPECT_TRUE(std::equal(f.m_dResponse, f.m_dResponse + kGraphPoints, ref.m_dResponse)) << hz;
  }
  CFilter next;
  Configure(next, {0, 1016, 12.0, 0.19, 0, 0});
  EXPECT_NEAR(next.m_dResponse[137], 12.0, 0.01);
}

TEST(FilterResponse, DeviceQuirksStayAsTheDevicePlaysThem) {
  namespace m = lumora::model;
  // The device's angle factors differ from 2 pi / 96000 and from each other in the last digits.
  EXPECT_EQ(m::kEvalAngle, 6.2831852 / 96000);
  EXPECT_EQ(m::kDesignAngle, 6.544985e-05);
  EXPECT_EQ(m::kPeakBandwidth, 0.34657359);
  // The 48 dB/Oct Butterworth low-pass starts with 0.98039216, the high-pass with 0.98039126.
  const double s0 = std::sin(m::kDesignAngle * 1000);
  EXPECT_DOUBLE_EQ(m::DesignHighPass(1, 7, 1000).s[0].A0, 1 + s0 * 0.98039126);
  EXPECT_DOUBLE_EQ(m::DesignLowPass(1, 7, 1000).s[0].A0, 1 + s0 * 0.98039216);
  // Slope indexes 0 and 1 share a row; 0 swaps in a first-order section (-3.01 against -6.02 dB
  // at the cut-off, both in the reference table), so the Butterworth 6 dB/Oct is no textbook
  // first order: one octave above it reads about -4.75 dB, not -6.99.
  CFilter bw6;
  Configure(bw6, {4, 1000, 0.0, 0.19, 1, 0});
  EXPECT_NEAR(bw6.m_dResponse[160], -4.75, 0.01);
  // A Bessel low-pass at slope 3 is designed at 1000 / 2.1139176749 Hz.
  const m::Cascade bessel = m::DesignLowPass(2, 3, 1000);
  const double t = std::tan(m::kDesignAngle * 1000 / 2.1139176749 / 2);
  EXPECT_DOUBLE_EQ(bessel.s[0].B0, t * t);
  // The two 6 dB/Oct shelves scale their design angle by 2.0 and 0.4545454546: set to the same
  // 1000 Hz, the low shelf is half way at 2000 Hz, the high shelf at 455 Hz.
  CFilter lo, hi;
  Configure(lo, {1, 1000, 6.0, 0.19, 0, 0});
  Configure(hi, {2, 1000, 6.0, 0.19, 0, 0});
  EXPECT_NEAR(lo.m_dResponse[FreqToIndex(2000)], 3.0, 0.05);
  EXPECT_NEAR(hi.m_dResponse[FreqToIndex(455)], 3.0, 0.05);
}

TEST(FilterResponse, EveryStoredValueGivesAFiniteCurveAndGeometry) {
  // Values that arrive from files and from blocks start-up never fills; the stored values stay.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Odd {
    int nType, nFreq;
    double dGain, dBandwidth;
    int nCharacteristic, nSlope;
  };
  const Odd cases[] = {{0, 0, 6.0, 0.19, 0, 0},         {0, -50, 6.0, 0.19, 0, 0},
                       {0, INT_MAX, 6.0, 0.19, 0, 0},   {0, 1000, nan, 0.19, 0, 0},
                       {0, 1000, inf, 0.19, 0, 0},      {0, 1000, -1e300, 0.19, 0, 0},
                       {0, 1000, 6.0, nan, 0, 0},       {0, 1000, 6.0, -4.0, 0, 0},
                       {0, 1000, 6.0, 1e9, 0, 0},       {1, 0, 6.0, 0.19, 0, 7},
                       {2, INT_MIN, -6.0, 0.19, 0, -3}, {3, 0, 0.0, 0.19, 2, 3},
                       {3, INT_MIN, 0.0, 0.19, -4, -1}, {3, 48000, 0.0, 0.19, 9, 99},
                       {4, 0, 0.0, 0.19, 0, 7},         {4, 0, 0.0, 0.19, 2, 7},
                       {4, INT_MAX, 0.0, 0.19, 1, 5},   {4, 72000, 0.0, 0.19, 1, 0},
                       {4, 24000, 0.0, 0.19, 2, 2}};
  for (const Odd& c : cases) {
    CFilter f;
    f.SetBand(c.nType < CFilter::kHighPass);
    f.SetGraphRect({40, 10, 940, 250});
    f.m_nType = c.nType;
    f.m_nFreq = c.nFreq;
    f.m_dGain = c.dGain;
    f.m_bZeroGain = false;
    f.m_dBandwidth = c.dBandwidth;
    f.m_nCharacteristic = c.nCharacteristic;
    f.m_nSlope = c.nSlope;
    f.UpdateResponse();
    if (f.m_bBand)
      f.CalcBandHandle();
    else
      f.CalcCrossoverHandle();
    const std::string where = "type " + std::to_string(c.nType) + " " + std::to_string(c.nFreq) +
                              " Hz gain " + std::to_string(c.dGain) + " bw " +
                              std::to_string(c.dBandwidth);
    for (int i = 0; i < kGraphPoints; ++i)
      ASSERT_TRUE(std::isfinite(f.m_dResponse[i])) << where << " point " << i;
    EXPECT_GE(f.GetGainCode(), 0) << where;
    EXPECT_LE(f.GetGainCode(), 400) << where;
    EXPECT_FALSE(f.GetLabel().empty()) << where;
    // The handle stays a 16-pixel square near the plot.
    EXPECT_EQ(f.m_rcHandle.Width(), 16) << where;
    EXPECT_GT(f.m_rcHandle.left, -100) << where;
    EXPECT_LT(f.m_rcHandle.right, 1100) << where;
    // Kept as stored.
    EXPECT_EQ(f.GetFreq(), c.nFreq);
    EXPECT_EQ(f.GetSlope(), c.nSlope);
  }
}

}  // namespace
