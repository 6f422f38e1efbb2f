#pragma once
// Value kinds of the numeric fields: how a value in device units is shown, how a typed text is
// read back when the field loses the focus, and the silent read of a typed text. Qt-free so the
// rules can be checked as one table; the numeric edit only adds the window around them.
#include <optional>
#include <string>
#include <string_view>

// How a field shows its value. Texts are UTF-8.
struct NumValueSpec {
  int nKind = 0;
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
bool NumKindParses(int nKind, NumParse how);

// The value a typed text gives, within [nMin, nMax]; nullopt when the text leaves the value as it
// was (no rule for the kind, "OFF" in a frequency field, a number outside what the silent read
// accepts, a scale of 0 that the kind divides by).
std::optional<int> ParseNumValue(const NumValueSpec& spec, std::string_view strText, NumParse how);

// Step modes of the numeric spin, taken from the buddy's value kind or set by the owner.
inline constexpr int kStepModeDelay = 2;
inline constexpr int kStepModeRatio = 40;
bool IsFreqGridStepMode(int nMode);

// One arrow step of delta d from a: the compressor ratio moves by 0.1 up to 2.0:1 and by 0.5
// above it; every other mode adds d. The result is clamped into [nLower, nUpper].
int SpinArrowStep(int nMode, int a, int d, int nLower, int nUpper);

// Moves a stepped frequency nPos, which left nFrom, on to the next point of the response-graph
// grid in the same direction, within [nLower, nUpper]. nPos == nFrom stays.
int SnapToFreqGrid(int nPos, int nFrom, int nLower, int nUpper);

// Delay step of a field in display units: one whole centimetre or inch for kinds 1 and 2, one
// step count for any other kind; within [nLower, nUpper].
int StepDelayByKind(int nKind, int a, int d, int nLower, int nUpper);
