#include "platform/DeviceText.h"

#include <gtest/gtest.h>

using lumora::platform::DeviceTextToUtf8;
using lumora::platform::Utf8ToDeviceText;

// "前置" in GB2312 is C7 B0 D6 C3.
TEST(DeviceText, RoundTripsAsciiAndChinese) {
  const std::string gb = "\xC7\xB0\xD6\xC3";  // 前置
  EXPECT_EQ(DeviceTextToUtf8(gb), "前置");
  EXPECT_EQ(Utf8ToDeviceText("前置"), gb);
  EXPECT_EQ(DeviceTextToUtf8("Custom"), "Custom");
  EXPECT_EQ(Utf8ToDeviceText("Custom"), "Custom");
  EXPECT_EQ(DeviceTextToUtf8(""), "");
  EXPECT_EQ(Utf8ToDeviceText(""), "");
}

TEST(DeviceText, ReadingKeepsGoingPastBadBytes) {
  // A lone lead byte in the middle and a truncated pair at the end, as a corrupt field may hold.
  EXPECT_EQ(DeviceTextToUtf8("A\xFF"
                             "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(DeviceTextToUtf8("AB\xC7"), "AB\xEF\xBF\xBD");
}

TEST(DeviceText, WritingRefusesWhatTheDeviceCannotShow) {
  EXPECT_FALSE(Utf8ToDeviceText("\xF0\x9F\x94\x8A").has_value());  // loudspeaker emoji
  EXPECT_FALSE(Utf8ToDeviceText("caf\xC3").has_value());           // truncated UTF-8
  EXPECT_FALSE(Utf8ToDeviceText("\xFF").has_value());              // not UTF-8 at all
}

TEST(DeviceText, LongTextsConvertWhole) {
  std::string gb;
  for (int i = 0; i < 500; ++i) gb += "\xC7\xB0\xD6\xC3";
  const std::string utf8 = DeviceTextToUtf8(gb);
  EXPECT_EQ(utf8.size(), 500u * 6);
  EXPECT_EQ(Utf8ToDeviceText(utf8), gb);
}

TEST(DeviceText, MarkedWritingStandsQuestionMarksForWhatTheDeviceCannotShow) {
  const struct {
    const char* utf8;
    const char* device;
  } cases[] = {
      {"Bass", "Bass"},
      {"前置 Bass", "\xC7\xB0\xD6\xC3 Bass"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "Gr??e"},  // ö and ß have no code
      {"A\xF0\x9F\x94\x8A"
       "B",
       "A?B"},              // one emoji is one mark
      {"caf\xC3", "caf?"},  // truncated UTF-8
      {"\xC3x", "?x"},      // a lead byte without its continuation
      {"\xFF"
       "x",
       "?x"},  // not UTF-8 at all
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lumora::platform::Utf8ToDeviceTextMarked(c.utf8), c.device) << c.utf8;
}
