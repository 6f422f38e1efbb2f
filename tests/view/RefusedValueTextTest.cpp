// How a refused file names its value to the user: the place as the pages count it, the field, the
// value and its range, in both languages.
#include "view/RefusedValueText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/Globals.h"

namespace {

namespace lm = lumora::model;

// Looks up the range-table row by its name with a linear strcmp scan; a name that matches no row
// gives nullptr, which the ASSERT_NE in the loop turns into a failure of that case only.
const lm::ValueRange* Row(const char* pszName) {
  for (const lm::ValueRange& r : lm::ValueRanges())
    if (std::strcmp(r.pszName, pszName) == 0) return &r;
  return nullptr;
}

TEST(RefusedValueText, NamesThePlaceTheFieldAndTheRangeInBothLanguages) {
  // The expected texts show channels and bands counted from one (channel 2 is "Output 3", band 13
  // is "band 14"), the preset number printed as it stands and left out at 0 or -1, and -1 for both
  // preset and channel naming the settings.
  const struct {
    const char* row;
    int nPreset, nChannel, nBand;
    bool bInput;
    int nValue;
    const char* en;
    const char* cn;
  } cases[] = {
      {"low-pass slope", 0, 2, -1, false, 12, "Output 3 low-pass slope: 12 (0..8)",
       "输出 3 低通斜率: 12 (0..8)"},
      {"high-pass slope", -1, 3, -1, false, 9, "Output 4 high-pass slope: 9 (0..8)",
       "输出 4 高通斜率: 9 (0..8)"},
      {"output level", 4, 0, -1, false, 32767, "Preset 4, Output 1 level: 32767 (0..600)",
       "场景 4, 输出 1 电平: 32767 (0..600)"},
      {"band frequency", 6, 5, 13, true, 19, "Preset 6, Input 6 band 14 frequency: 19 (20..20000)",
       "场景 6, 输入 6 频段 14 频率: 19 (20..20000)"},
      {"band gain", 0, 4, 7, false, -1, "Output 5 band 8 gain: -1 (480..720)",
       "输出 5 频段 8 增益: -1 (480..720)"},
      {"source mix level", 0, 2, 7, false, 101, "Output 3 mix 8 level: 101 (0..100)",
       "输出 3 混音 8 电平: 101 (0..100)"},
      {"input noise gate", 0, 0, -1, true, 101, "Input 1 noise gate: 101 (0..100)",
       "输入 1 噪声门: 101 (0..100)"},
      {"input delay", 2, 4, -1, true, 355, "Preset 2, Input 5 delay: 355 (0..354)",
       "场景 2, 输入 5 延时: 355 (0..354)"},
      {"master volume", -1, -1, -1, false, 67, "Settings, master volume: 67 (0..66)",
       "系统设置, 总音量: 67 (0..66)"},
      {"source master volume", -1, -1, 3, false, 67, "Settings, source 4 master volume: 67 (0..66)",
       "系统设置, 音源 4 总音量: 67 (0..66)"},
      // The roles of the settings and of a map file name the output they belong to.
      {"speaker map role", -1, -1, 6, false, 27, "Output 7 speaker map role: 27 (0..26)",
       "输出 7 输出配置扬声器类型: 27 (0..26)"},
  };
  for (const auto& c : cases) {
    // Labels every failure with the row's English text, so a wrong Chinese text still shows which
    // row it came from.
    SCOPED_TRACE(c.en);
    lm::ValueOutOfRange bad;
    bad.pRange = Row(c.row);
    ASSERT_NE(bad.pRange, nullptr);
    bad.nPreset = c.nPreset;
    bad.nChannel = c.nChannel;
    bad.nBand = c.nBand;
    bad.bInput = c.bInput;
    bad.nValue = c.nValue;
    // The text is built from the global language flag at each call, so one filled-in value is
    // checked in both languages without rebuilding it.
    g_bChineseUi = false;
    EXPECT_EQ(lumora::view::RefusedValueText(bad).toStdString(), c.en);
    g_bChineseUi = true;
    EXPECT_EQ(lumora::view::RefusedValueText(bad).toStdString(), c.cn);
  }
  // Leaves the flag in English, so a test that follows and does not set it sees the English texts.
  g_bChineseUi = false;
}

}  // namespace
