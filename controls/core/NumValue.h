#pragma once
// Value kinds of the numeric fields: how a value in device units is shown, how a typed text is
// read back when the field loses the focus, and the silent read of a typed text. Qt-free so the
// rules can be checked as one table; the numeric edit only adds the window around them.
#include <optional>
#include <string>
#include <string_view>

// Value kinds of a numeric field, numbered as the fields' configuration gives them (a page sets
// kind 10 for an EQ gain). Numbers 34 to 39 are kinds that leave the shown text unchanged.
enum class NumKind : int {
  kDelayMs = 0,            // delay steps shown in ms
  kDelayCm = 1,            // delay steps shown as a distance in cm
  kDelayInch = 2,          // delay steps shown as a distance in inch
  kCentred = 3,            // signed value about the middle of the range
  kBandFreq = 4,           // EQ band frequency, a plain integer
  kAttack = 5,             // attack time, 0.3 ms to the upper bound
  kRelease = 6,            // integer with the unit text (release time)
  kScaledTime = 7,         // time, scaled
  kFreq = 8,               // frequency in Hz
  kFreqTo20k = 9,          // frequency in Hz, the upper bound shown as 20000Hz
  kGain = 10,              // gain in dB, scaled and offset
  kQ = 11,                 // index into the Q table
  kTemperature = 12,       // degrees Celsius + 50
  kPercent = 13,           // percentage
  kHundredths = 14,        // time in hundredths
  kInteger = 15,           // integer with the unit text
  kLongDelayMs = 16,       // long delay in ms
  kLongDelayCm = 17,       // long delay as a distance in cm
  kLongDelayFeet = 18,     // long delay as a distance in feet
  kDelayMsTo60 = 19,       // delay in ms whose silent read accepts up to 60 ms
  kScaledInteger = 20,     // integer, scaled, with the unit text
  kTenths = 21,            // time in tenths
  kDoubled = 22,           // doubled integer
  kLevel = 23,             // level in dB or dBu, OFF at 0
  kLevelDbu = 24,          // level in dBu
  kLevelDb = 25,           // level in dB, OFF at the lower bound
  kLevelClamped = 26,      // level in dBu or dB, clamped into the range
  kIntegerDb = 27,         // integer in dB
  kLowFreq = 28,           // frequency 20 to 1000 Hz
  kHighFreq = 29,          // frequency 5000 to 20000 Hz
  kLevelDbuOffAtMax = 30,  // level in dBu, OFF at the upper bound
  kBalance = 31,           // balance, 100 the centre
  kVpp = 32,               // output voltage, OFF at the upper bound
  kClampedInteger = 33,    // plain integer, clamped into the range
  kRatio = 40,             // compressor ratio
};

constexpr int KindNumber(NumKind k) { return static_cast<int>(k); }

// How a field shows its value. Texts are UTF-8.
struct NumValueSpec {
  NumKind nKind = NumKind::kDelayMs;
  int nMin = 0;
  int nMax = 0;
  double dScale = 0.0;
  double dOffset = 0.0;
  int nTempCode = 75;  // air temperature in degrees Celsius + 50
  std::string strUnit;
};

// The text that stands for "off" in a level field, in the interface language.
std::string_view NumOffText(bool bChinese);

// Text of nValue by its kind. Kinds 26, 32 and 33 clamp nValue into the range first and keep the
// clamped value. No text (nullopt) for the kinds that leave the shown text unchanged.
std::optional<std::string> FormatNumValue(const NumValueSpec& spec, int& nValue, bool bChinese);

// How a typed text is read: at the loss of the focus (out-of-range numbers are clamped), or by a
// silent read of the value (an out-of-range number leaves the value as it was, for most kinds).
enum class NumParse { FocusLoss, Silent };

// Whether a kind reads typed text in that way at all.
bool NumKindParses(NumKind nKind, NumParse how);

// The value a typed text gives, within [nMin, nMax]; nullopt when the text leaves the value as it
// was (no rule for the kind, "OFF" in a frequency field, a number outside what the silent read
// accepts, a scale of 0 that the kind divides by).
std::optional<int> ParseNumValue(const NumValueSpec& spec, std::string_view strText, NumParse how);

// Step modes of the numeric spin, taken from the buddy's value kind (its number) or set by the
// owner.
inline constexpr int kStepModeDelay = 2;
inline constexpr int kStepModeRatio = KindNumber(NumKind::kRatio);
bool IsFreqGridStepMode(int nMode);

// One arrow step of delta d from a: the compressor ratio moves by 0.1 up to 2.0:1 and by 0.5
// above it; every other mode adds d. The result is clamped into [nLower, nUpper].
int SpinArrowStep(int nMode, int a, int d, int nLower, int nUpper);

// Moves a stepped frequency nPos, which left nFrom, on to the next point of the response-graph
// grid in the same direction, within [nLower, nUpper]. nPos == nFrom stays.
int SnapToFreqGrid(int nPos, int nFrom, int nLower, int nUpper);

// Delay step of a field in display units: one whole centimetre or inch for kinds 1 and 2, one
// step count for any other kind; within [nLower, nUpper].
int StepDelayByKind(NumKind nKind, int a, int d, int nLower, int nUpper);
