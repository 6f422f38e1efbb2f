#include "controls/core/NumValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/Conversions.h"

namespace {
using K = NumKind;

// The longest delay the delay kinds show, whatever the step count.
constexpr double kDelayShownMaxMs = 7.354;
// The limit of the silent read of a kind-19 delay.
constexpr double kDelayReadMaxMs19 = 60.0;
constexpr double kMetreToInch = 3.2808 * 12;
constexpr double kInchToMetre = 39.3696;
constexpr double kMetreToFeet = 3.2808;
// Long delays: one step of 0.021 ms, the first 100 ms in steps of 0.0104 ms.
constexpr double kLongStepMs = 0.021;
constexpr double kLongFineStepMs = 0.0104;
constexpr int kLongFineSteps = 9615;
constexpr double kLongMaxMs = 8400;
constexpr double kVppAt0dB = 2.2;
// Q read from a text: the first and the last entry of the table.
constexpr double kQHighest = 28.852;
constexpr double kQLowest = 0.404;

// A typed number meets a whole step; a division that lands a hair below it must not lose the
// step that the shown text stands for.
constexpr double kTruncSlack = 1e-7;

// Sound speed in metres per millisecond for the two bases the delay rules use side by side.
double SoundSpeed(int nTempCode, double dBase) { return (dBase + 0.6 * (nTempCode - 50)) / 1000; }

std::string Fixed(double d, int nPrecision) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, nPrecision);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string Int(long long n) { return std::to_string(n); }

long long Trunc(double d) {
  if (!std::isfinite(d)) return 0;
  constexpr double kLimit = 4e18;
  return static_cast<long long>(std::clamp(d, -kLimit, kLimit));
}

// Cut toward zero, forgiving the rounding noise of the division that led there.
long long TruncStep(double d) { return Trunc(d + (d < 0 ? -kTruncSlack : kTruncSlack)); }
long long Round(double d) { return Trunc(d + 0.5); }

int ClampInt(long long n, int nMin, int nMax) {
  return static_cast<int>(std::clamp<long long>(n, nMin, std::max(nMin, nMax)));
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The leading number of a text, 0 when there is none, as the C library reads it.
double LeadingDouble(std::string_view s) {
  s = SkipBlanks(s);
  bool bNeg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    bNeg = s.front() == '-';
    s.remove_prefix(1);
  }
  double d = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small to hold: the largest number, or 0 for a negative exponent.
    const std::string_view num(s.data(), static_cast<std::size_t>(r.ptr - s.data()));
    const auto e = num.find_first_of("eE");
    const bool bTiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
    d = bTiny ? 0 : std::numeric_limits<double>::max();
  } else if (r.ec != std::errc()) {
    d = 0;
  }
  // "inf" and "nan" are words, not numbers a user means.
  if (!std::isfinite(d)) d = 0;
  return bNeg ? -d : d;
}

long long LeadingInt(std::string_view s) {
  s = SkipBlanks(s);
  bool bNeg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    bNeg = s.front() == '-';
    s.remove_prefix(1);
  }
  long long n = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec == std::errc::result_out_of_range)
    n = std::numeric_limits<int>::max() + 1LL;
  else if (r.ec != std::errc())
    n = 0;
  return bNeg ? -n : n;
}

bool IsOffText(std::string_view s) { return s == NumOffText(false) || s == NumOffText(true); }

// The ms shown by the short delay kinds.
double DelayMs(const NumValueSpec& f, int v) {
  return v == f.nMax ? kDelayShownMaxMs : v * g_dMsPerSample;
}

std::string DelayText(double n, int nPrecision, const NumValueSpec& f, bool bChinese,
                      const char* pszCn, const char* pszEn) {
  std::string s = Fixed(n, nPrecision);
  if (!f.strUnit.empty()) s += bChinese ? pszCn : pszEn;
  return s;
}

std::string QText(int v) {
  const double q = g_dQTable[std::clamp(v, 0, kQTableSize - 1)];
  return q > 10 ? Fixed(q, 2) : Fixed(q, 3);
}

std::string Freq(int v) { return Int(v) + "Hz"; }

// The value that "OFF" typed into a level field stands for, in displayed units.
double OffLevel(const NumValueSpec& f) {
  switch (f.nKind) {
    case K::kLevel:
      return -120;
    case K::kLevelDbu:
      return 20;
    case K::kLevelDb:
      return -60;
    case K::kLevelDbuOffAtMax:
      return 12;
    default:
      return f.nMin * f.dScale - f.dOffset;  // no OFF value: the bottom of the range
  }
}

// v for a displayed level x (kinds 10, 23 to 26, 30, 32). bNearest takes the nearest step, for
// texts that show the level less exactly than a step.
int LevelValue(const NumValueSpec& f, double x, bool bNearest = false) {
  const double lo = f.nMin * f.dScale - f.dOffset;
  const double hi = f.nMax * f.dScale - f.dOffset;
  x = std::clamp(x, std::min(lo, hi), std::max(lo, hi));
  const double dSteps = (x + f.dOffset) * 10 / (f.dScale * 10);
  return ClampInt(bNearest ? Round(dSteps) : TruncStep(dSteps), f.nMin, f.nMax);
}

// Q index of a typed Q. The table's neighbours lie closer than a display digit can tell only
// where the text shows fewer digits; a text that shows an entry exactly gives that entry.
int QIndex(double x) {
  x = std::clamp(x, kQLowest, kQHighest);
  int i = QToIndex(x);
  if (i > 0) {
    const double dShown = g_dQTable[i - 1] > 10 ? 0.005 : 0.0005;
    if (std::abs(x - g_dQTable[i - 1]) <= dShown) --i;
  }
  return i;
}

// Long delay in ms (kind 16) to its step count: the inverse of the shown ms.
long long LongDelaySteps(double x) {
  if (x < 99.998) return std::min<long long>(Round(x / kLongFineStepMs), kLongFineSteps);
  return kLongFineSteps + 1 + Round((x - 100) / kLongStepMs);
}

bool Within(double x, double lo, double hi) { return x >= lo && x <= hi; }
}  // namespace

std::string_view NumOffText(bool bChinese) { return bChinese ? "关闭" : "OFF"; }

std::optional<std::string> FormatNumValue(const NumValueSpec& f, int& v, bool bChinese) {
  const double s = f.dScale, o = f.dOffset;
  const long long n = v;  // sums of v and small constants must not overflow
  const std::string& u = f.strUnit;
  const std::string off(NumOffText(bChinese));
  switch (f.nKind) {
    case K::kDelayMs:
    case K::kDelayMsTo60:
      return DelayText(DelayMs(f, v), 3, f, bChinese, "毫秒", "MS");
    case K::kDelayCm:
      return DelayText(DelayMs(f, v) * SoundSpeed(f.nTempCode, 331) * 100, 0, f, bChinese, "厘米",
                       "CM");
    case K::kDelayInch: {
      const double m = v == f.nMax ? kDelayShownMaxMs * SoundSpeed(f.nTempCode, 331.4)
                                   : v * g_dMsPerSample * SoundSpeed(f.nTempCode, 331);
      return DelayText(m * kMetreToInch, 0, f, bChinese, "英寸", "INCH");
    }
    case K::kCentred:
      return Fixed((v - std::floor(f.nMax / 2.0)) * s, 1);
    case K::kBandFreq:
      return Int(v);
    case K::kAttack:
      return v > 6 ? Int(v - 6) + "ms" : Fixed((v + 3) * 0.1, 1) + "ms";
    case K::kRelease:
      return Int(v) + u;
    case K::kScaledTime:
      return Fixed(v * s + 0.05, 2);
    case K::kFreq:
      return Freq(v);
    case K::kFreqTo20k:
      return v == f.nMax ? "20000Hz" : Freq(v);
    case K::kGain:
      return Fixed(v * s - o, 1);
    case K::kQ:
      return QText(v);
    case K::kTemperature: {
      const long long c = n - 50;
      return Int(c) + "C(" + Int(Trunc(c * 1.8 + 32 + 0.5)) + "F)";
    }
    case K::kPercent:
      return Int(Trunc(v * s)) + "%" + u;
    case K::kHundredths:
      return Fixed(v * 0.01, 2) + u;
    case K::kInteger:
      return Int(std::min(v, f.nMax)) + u;
    case K::kLongDelayMs:
      if (v == 0) return Fixed(0, 4);
      if (v <= kLongFineSteps) return Fixed(v * kLongFineStepMs, 4);
      return Fixed(100 + (v - kLongFineSteps - 1) * kLongStepMs, 3);
    case K::kLongDelayCm:
      return Fixed(v * kLongStepMs * SoundSpeed(f.nTempCode, 331.4) * 100, 3);
    case K::kLongDelayFeet:
      return Fixed(v * kLongStepMs * SoundSpeed(f.nTempCode, 331.4) * kMetreToFeet, 3);
    case K::kScaledInteger:
      return Int(Trunc(v * s)) + u;
    case K::kTenths:
      return Fixed(v * 0.1, 1) + u;
    case K::kDoubled:
      return Int(2LL * std::min(v, f.nMax)) + u;
    case K::kLevel:
      if (v == 0) return off;
      return u == "dBu" ? Fixed(v * s - o, 0) + "dBu" : Fixed(v * s - o, 1) + "dB";
    case K::kLevelDbu:
      return Fixed(v * s - o, 1) + "dBu";
    case K::kLevelDb:
      return v == f.nMin ? off : Fixed(v * s - o, 0) + "dB";
    case K::kLevelClamped:
      v = ClampInt(v, f.nMin, f.nMax);
      return Fixed(v * s - o, 0) + (u.empty() ? "dBu" : "dB");
    case K::kIntegerDb:
      return Int(Trunc(v * s)) + "dB" + u;
    case K::kLowFreq:
      return v == f.nMin ? "20Hz" : v == f.nMax ? "1000Hz" : Freq(v);
    case K::kHighFreq:
      return v == f.nMin ? "5000Hz" : v == f.nMax ? "20000Hz" : Freq(v);
    case K::kLevelDbuOffAtMax:
      return v == f.nMax ? off : Fixed(v * s - o, 1) + "dBu";
    case K::kBalance:
      if (v <= 99) return "R_" + Int(100 - n) + "%";
      if (v == 100) return std::string(NumOffText(false));
      if (v <= f.nMax) return "L_" + Int(n - 100) + "%";
      return std::string();
    case K::kVpp:
      v = ClampInt(v, f.nMin, f.nMax);
      if (v == f.nMax) return off;
      return Fixed(kVppAt0dB * std::pow(10.0, (v * s - o) / 20), 3) + "Vpp";
    case K::kClampedInteger:
      v = ClampInt(v, f.nMin, f.nMax);
      return Int(v);
    case K::kRatio:
      if (v == 1) return "1:1";
      return Int((n + 9) / 10) + "." + Int(std::abs((n + 9) % 10)) + ":1";
    default:
      return std::nullopt;
  }
}

bool NumKindParses(NumKind nKind, NumParse how) {
  const int n = KindNumber(nKind);
  if (n < 0 || n > KindNumber(K::kClampedInteger) || nKind == K::kTemperature ||
      nKind == K::kBalance)
    return false;
  return !(how == NumParse::Silent && nKind == K::kVpp);
}

std::optional<int> ParseNumValue(const NumValueSpec& f, std::string_view strText, NumParse how) {
  if (!NumKindParses(f.nKind, how)) return std::nullopt;
  const bool bSilent = how == NumParse::Silent;
  const double s = f.dScale;
  const double x = LeadingDouble(strText);
  const long long i = LeadingInt(strText);
  const auto fit = [&](long long n) -> std::optional<int> { return ClampInt(n, f.nMin, f.nMax); };
  // The silent read leaves the value where the focus-loss parse would clamp.
  const auto range = [&](double d, double lo, double hi) -> std::optional<double> {
    if (Within(d, lo, hi)) return d;
    if (bSilent) return std::nullopt;
    return std::clamp(d, lo, hi);
  };
  const bool bDividesByScale =
      (f.nKind == K::kCentred || f.nKind == K::kScaledTime || f.nKind == K::kGain ||
       f.nKind == K::kPercent || f.nKind == K::kScaledInteger || f.nKind == K::kIntegerDb ||
       (f.nKind >= K::kLevel && f.nKind <= K::kLevelClamped) || f.nKind == K::kLevelDbuOffAtMax ||
       f.nKind == K::kVpp);
  if (bDividesByScale && s == 0) return std::nullopt;

  switch (f.nKind) {
    case K::kDelayMs:
    case K::kDelayMsTo60: {
      if (bSilent) {
        const double dLimit = f.nKind == K::kDelayMs ? kDelayShownMaxMs : kDelayReadMaxMs19;
        if (x < 0 || x > dLimit) return std::nullopt;
        if (x == kDelayShownMaxMs) return f.nMax;
        return fit(Round(x * 48));
      }
      if (x < 0) return f.nMin;
      if (x >= kDelayShownMaxMs) return f.nMax;
      // Nearest step: the shown ms are rounded, so a cut would give back one step less.
      return fit(Round(x * 48));
    }
    case K::kDelayCm:
    case K::kDelayInch: {
      const bool bCm = f.nKind == K::kDelayCm;
      const double dSpeed = SoundSpeed(f.nTempCode, bCm ? 331 : 331.4);
      const double dLimit = kDelayShownMaxMs * dSpeed * (bCm ? 1 : kMetreToInch);
      const auto d = range(bCm ? x / 100 : x, 0, dLimit);
      if (!d) return std::nullopt;
      const double t = (bCm ? *d : *d / kInchToMetre) / dSpeed;
      if (t >= (bSilent ? kDelayShownMaxMs : 20.0)) return f.nMax;
      return fit(Round(t * 48));
    }
    case K::kCentred: {
      const double h = std::floor(f.nMax / 2.0);
      double d = x;
      if (bSilent) {
        if (!Within(d, -h * s, h * s)) return std::nullopt;
      } else if (d > h * s) {
        d = h * s;
      } else if (d < -h * s) {
        d = (f.nMin - h) * s;
      }
      return fit(static_cast<long long>(h) + TruncStep(d / s));
    }
    case K::kBandFreq:
    case K::kFreq:
    case K::kFreqTo20k:
    case K::kLowFreq:
    case K::kHighFreq:
    case K::kRelease:
    case K::kClampedInteger:
      if (!bSilent &&
          (f.nKind == K::kBandFreq || f.nKind == K::kFreq || f.nKind == K::kFreqTo20k) &&
          strText == "OFF")
        return std::nullopt;
      if (bSilent && f.nKind != K::kRelease && f.nKind != K::kClampedInteger &&
          !Within(i, f.nMin, f.nMax))
        return std::nullopt;
      return fit(i);
    case K::kAttack: {
      double d = x;
      if (!bSilent) d = std::clamp(d, 0.3, std::max(0.3, f.nMax - 6.0));
      if (Within(d, 0.3, 0.9)) return fit(TruncStep((d - 0.3) / 0.1));
      if (Within(d, 1, f.nMax - 6.0)) return fit(Trunc(d) + 6);
      return std::nullopt;
    }
    case K::kScaledTime: {
      const auto d = range(x, 0.05, 3.0);
      if (!d) return std::nullopt;
      const double dSlack = bSilent ? 0 : 0.0000011;
      return fit(TruncStep((*d - 0.05 + dSlack) * (10 / s) / 10));
    }
    case K::kGain:
    case K::kLevel:
    case K::kLevelDbu:
    case K::kLevelDb:
    case K::kLevelClamped:
    case K::kLevelDbuOffAtMax:
      return LevelValue(f, IsOffText(strText) ? OffLevel(f) : x);
    case K::kVpp: {
      double d = 12;
      if (!IsOffText(strText)) {
        // No level lies below 0 V: such a text means the bottom of the range.
        d = x > 0 ? 20 * std::log10(x / kVppAt0dB) : -std::numeric_limits<double>::max();
      }
      return LevelValue(f, d, true);
    }
    case K::kQ: {
      if (bSilent && !Within(x, kQLowest, kQHighest)) return std::nullopt;
      return fit(QIndex(x));
    }
    case K::kPercent:
    case K::kScaledInteger:
    case K::kIntegerDb: {
      const auto d = range(x, std::min(f.nMin * s, f.nMax * s), std::max(f.nMin * s, f.nMax * s));
      if (!d) return std::nullopt;
      return fit(TruncStep(*d / s));
    }
    case K::kHundredths:
    case K::kTenths: {
      const double step = f.nKind == K::kHundredths ? 0.01 : 0.1;
      const auto d = range(x, f.nMin * step, f.nMax * step);
      if (!d) return std::nullopt;
      return fit(TruncStep(*d / step));
    }
    case K::kInteger:
    case K::kDoubled: {
      const auto d = range(f.nKind == K::kDoubled ? x / 2 : x, f.nMin, f.nMax);
      if (!d) return std::nullopt;
      return fit(TruncStep(*d));
    }
    case K::kLongDelayMs:
      if (x < 0) return bSilent ? std::nullopt : std::optional<int>(f.nMin);
      if (x > kLongMaxMs) return bSilent ? std::nullopt : std::optional<int>(f.nMax);
      return fit(LongDelaySteps(x));
    case K::kLongDelayCm:
    case K::kLongDelayFeet: {
      const double dSpeed = SoundSpeed(f.nTempCode, 331.4);
      const double dPerMetre = f.nKind == K::kLongDelayCm ? 1 : kMetreToFeet;
      const auto d =
          range(f.nKind == K::kLongDelayCm ? x / 100 : x, 0, kLongMaxMs * dSpeed * dPerMetre);
      if (!d) return std::nullopt;
      return fit(Round(*d / dPerMetre / dSpeed / kLongStepMs));
    }
    default:
      return std::nullopt;
  }
}

bool IsFreqGridStepMode(int nMode) {
  return nMode == KindNumber(K::kBandFreq) || nMode == KindNumber(K::kFreq) ||
         nMode == KindNumber(K::kFreqTo20k);
}

int SpinArrowStep(int nMode, int a, int d, int nLower, int nUpper) {
  long long b = a;
  if (nMode == kStepModeRatio) {
    if (d >= 1)
      b = a > 10 ? b + 5 : b + 1;
    else if (d < 0)
      b = (a >= 1 && a <= 10) ? b - 1 : b - 5;
  } else {
    b = static_cast<long long>(a) + d;
  }
  return ClampInt(b, nLower, nUpper);
}

int SnapToFreqGrid(int nPos, int nFrom, int nLower, int nUpper) {
  if (nPos == nFrom) return nPos;
  const int i = FreqToIndex(nPos);
  if (nPos > nFrom) {
    const int next = std::min(i + 1, kGraphPoints - 1);
    return std::min(static_cast<int>(g_dGraphFreq[next]), nUpper);
  }
  const int prev = i == 0 ? -1 : std::max(i - 1, 1);
  const int nHz = prev < 0 ? 0 : static_cast<int>(g_dGraphFreq[prev]);
  return std::max(nHz, nLower);
}

int StepDelayByKind(NumKind nKind, int a, int d, int nLower, int nUpper) {
  long long b = a;
  if (nKind == K::kDelayCm)
    b = StepDelayCm(a, d);
  else if (nKind == K::kDelayInch)
    b = StepDelayInch(a, d);
  else
    b = static_cast<long long>(a) + d;
  return ClampInt(b, nLower, nUpper);
}
