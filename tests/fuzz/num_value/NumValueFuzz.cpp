// Text a user types into a numeric field: byte 0 picks a field as the pages configure them (and
// byte 1 a value to show), the rest is the typed text. Every read must give a value within the
// field's range or leave it, and showing any value must stay within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/core/NumValue.h"

namespace {
NumValueSpec Field(std::uint8_t byPick) {
  struct Row {
    int kind, min, max;
    double scale, offset;
    const char* unit;
  };
  static const Row rows[] = {
      {0, 0, 354, 0, 0, "u"},      {1, 0, 354, 0, 0, ""},      {2, 0, 354, 0, 0, "u"},
      {3, 0, 40, 0.5, 0, ""},      {4, 20, 20000, 0, 0, ""},   {5, 0, 206, 0, 0, ""},
      {6, 50, 5000, 0, 0, "ms"},   {7, 0, 295, 0.01, 0, ""},   {8, 20, 20000, 0, 0, ""},
      {9, 20, 20000, 0, 0, ""},    {10, 80, 320, 0.1, 20, ""}, {11, 0, 295, 0, 0, ""},
      {12, 0, 200, 0, 0, ""},      {13, 0, 100, 1, 0, ""},     {14, 0, 100, 0.01, 100, "s"},
      {15, 0, 50, 0, 0, ""},       {16, 0, 20000, 0, 0, ""},   {17, 0, 20000, 0, 0, ""},
      {18, 0, 20000, 0, 0, ""},    {19, 0, 2880, 0, 0, ""},    {20, 1, 65535, 1, 0, ""},
      {21, 0, 100, 0, 0, "s"},     {22, 0, 50, 0, 0, ""},      {23, 0, 600, 0.1, 60, ""},
      {23, 0, 100, 1, 120, "dBu"}, {24, 0, 420, 0.1, 30, ""},  {25, 0, 66, 1, 60, ""},
      {26, 0, 120, 1, 120, "dB"},  {27, 0, 20, 1, 0, ""},      {28, 20, 1000, 0, 0, ""},
      {29, 5000, 20000, 0, 0, ""}, {30, 0, 420, 0.1, 30, ""},  {31, 0, 200, 0, 0, ""},
      {32, 0, 420, 0.1, 30, ""},   {33, 0, 100, 1, 0, ""},     {40, 1, 191, 0, 0, ""},
      {10, 80, 320, 0, 20, ""},  // a scale never set
  };
  const Row& r = rows[byPick % (sizeof rows / sizeof rows[0])];
  NumValueSpec f;
  f.nKind = static_cast<NumKind>(r.kind);
  f.nMin = r.min;
  f.nMax = r.max;
  f.dScale = r.scale;
  f.dOffset = r.offset;
  f.strUnit = r.unit;
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const NumValueSpec f = Field(data[0]);
  int v = f.nMin + data[1] % (f.nMax - f.nMin + 1);
  (void)FormatNumValue(f, v, data[1] & 1);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  for (NumParse how : {NumParse::FocusLoss, NumParse::Silent}) {
    if (const auto r = ParseNumValue(f, text, how)) {
      if (*r < f.nMin || *r > f.nMax) std::abort();
      int shown = *r;
      (void)FormatNumValue(f, shown, false);
    }
  }
  return 0;
}
