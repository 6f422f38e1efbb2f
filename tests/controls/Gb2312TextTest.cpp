#include <gtest/gtest.h>

#include "controls/core/Gb2312Text.h"

TEST(Gb2312Text, CountsBytesNotCharacters) {
  EXPECT_EQ(Gb2312ByteCount("abc"), 3u);
  EXPECT_EQ(Gb2312ByteCount("a中b"), 4u);
  EXPECT_EQ(Gb2312ByteCount(""), 0u);
  // Characters GB2312 cannot hold are refused, not dropped.
  EXPECT_EQ(Gb2312ByteCount("a€"), std::nullopt);
  EXPECT_EQ(Gb2312ByteCount("\xff"), std::nullopt);  // not UTF-8
}

TEST(Gb2312Text, PadsSingleByteRunsBeforeDoubleByteCharacters) {
  // Bytes written from the layout: 中 = D6 D0, 文 = CE C4.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\xD6\xD0"
       "bc\xCE\xC4",
       "a \xD6\xD0"
       "bc\xCE\xC4"},
      {"ab\xD6\xD0"
       "c\xCE\xC4",
       "ab\xD6\xD0"
       "c \xCE\xC4"},
      {"abc\xD6\xD0", "abc \xD6\xD0"},
      {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"},
      {"abc", "abc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PadDoubleByteAlign(c.in), c.out);
}

TEST(Gb2312Text, PadsUtf8TextOrRefusesIt) {
  EXPECT_EQ(PadDoubleByteAlignUtf8("a中bc文"), std::string("a 中bc文"));
  EXPECT_EQ(PadDoubleByteAlignUtf8("a€"), std::nullopt);
}
