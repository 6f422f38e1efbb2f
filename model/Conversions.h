// Value conversions and lookup tables of the parameter model: the 241-point frequency grid of
// every response curve, the bandwidth-to-Q table, the response-graph pixel mappings, delay stepping
// in centimetres and inches, the fixed-width text fields of the device image, the stored-preset
// name clash test and the band-frequency tables. Stateless; called on the GUI thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Response-graph frequency grid in Hz, about 1/24 octave apart; index 136 is 1000 Hz.
inline constexpr int kGraphPoints = 241;
extern const double g_dGraphFreq[kGraphPoints];
// Q of each bandwidth index i, bandwidth 0.05 + 0.01 * i octaves; falls strictly.
inline constexpr int kQTableSize = 296;
extern const double g_dQTable[kQTableSize];
// ISO 1/3-octave centres, and the copy the output EQ builder takes in 10-band mode.
inline constexpr int g_nThirdOctFreq[31] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
inline constexpr int g_nThirdOctFreqB[31] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// The 15 band centres of the microphone and music EQs, then nine octave centres.
inline constexpr int g_nBandFreq15[24] = {20,   32,   53,   87,   143,  235,   386,   632,
                                          1035, 1696, 2778, 4551, 7455, 12210, 20000, 40,
                                          80,   160,  317,  632,  1261, 2515,  5018,  10000};
// The three bands of the effect EQ.
inline constexpr int g_nBandFreq3[3] = {100, 1000, 10000};
// Length of one delay step: one sample at 48 kHz, in ms.
inline constexpr double g_dMsPerSample = 1.0 / 48.0;
// Short output-channel names.
extern const char* const g_strChName[8];

// Delay counts: 0..354 steps; 960 stands for 20 ms.
inline constexpr int kDelayMaxSteps = 354;
inline constexpr int kDelay20Ms = 960;

// Nearest index 0..240 of the frequency grid; equal distances go to the higher index.
int FreqToIndex(double dFreq);
// Bandwidth index 0..295 of a Q: the first entry the Q reaches.
int QToIndex(double dQ);

// Graph mappings inside the plotting area (callers add the 40-pixel left and 10-pixel top
// margins): +12 dB at y = 0 down to -12 dB at y = H; 20 Hz at x = 0 over three decades of W.
int GainToY(double dGain, int nHeight);
float GainToYF(double dGain, int nHeight);
int FreqToX(double dFreq, int nWidth);
float FreqToXF(double dFreq, int nWidth);
// The 0 dB line maps to 0 dB; a plot without height gives 0 dB.
double YToGain(int nY, int nHeight);
// 20..20000 Hz, truncated to whole hertz; a plot under 3 pixels wide gives 20 Hz.
int XToFreq(int nX, int nWidth);

// Next delay count in direction nDir whose distance, in whole centimetres or inches, differs
// from that of nSteps. Results are 0..354, or 960 / 0 unchanged at the ends.
int StepDelayCm(int nSteps, int nDir);
int StepDelayInch(int nSteps, int nDir);

// Fixed-width text fields hold raw device bytes (GB2312); convert for display and from user input
// with lumora::platform::DeviceTextToUtf8 / Utf8ToDeviceText. Lengths are counted in those bytes.
// Text of a field: bytes 0..n-2 up to the first 0, trimmed.
std::string BytesToString(const std::uint8_t* pField, int nWidth);
// The same over all n bytes.
std::string BytesToStringN(const std::uint8_t* pField, int nWidth);
// Writes s into an n-byte field, zero-filled with byte n-1 = 0. A text of n or more bytes is
// refused: the field is left as it was, the user sees "Char len error!", and false comes back.
bool StringToField(std::uint8_t* pField, int nWidth, std::string_view s);
// True when s is empty after trimming white space.
bool IsBlankString(std::string_view s);
// True when a stored preset other than entry nSkip (0..5) has the same first nLen name bytes
// (byte compare, case-sensitive; nLen is limited to the 16-byte field). bStored names the stored
// presets as the names to compare with, the only ones the program has; false compares nothing.
bool IsPresetNameUsed(int nSkip, const std::uint8_t* pName, bool bStored, int nLen);

namespace lumora::model {
// "%0.0f" rounding: to nearest, exact halves to even, as the C library's printf.
double RoundLikePrintf(double v);
}  // namespace lumora::model
