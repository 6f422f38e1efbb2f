// Texts, bytes and words in the archive: the length prefix grows with the text, and a text whose
// bytes are not all there is refused without a value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lumora::platform::Archive;

// Traced: lengths up to 254 take one byte. 255 takes the marker 0xFF, then a little-endian 16-bit
// length, so 300 (0x012C) is FF 2C 01. 70000 (0x11170) takes FF FF FF, then a 32-bit length, 70 11
// 01 00.
TEST(ArchiveText, LengthPrefixByTextLength) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {{0, {0x00}},
                        {5, {0x05}},
                        {254, {0xFE}},
                        {255, {0xFF, 0xFF, 0x00}},
                        {300, {0xFF, 0x2C, 0x01}},
                        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}};
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    Bytes out;
    Archive store(out);
    store.WriteString(text);
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.prefix.size())), c.prefix)
        << c.length;
    std::string back = "unchanged";
    Archive load(out.data(), out.size());
    EXPECT_TRUE(load.ReadString(back));
    EXPECT_EQ(back, text);
  }
}

// The byte is read as 0x7F, then 34 12 as the word 0x1234. A third read finds no byte and fails.
TEST(ArchiveText, BytesAndWordsAreLittleEndian) {
  const Bytes in = {0x7F, 0x34, 0x12};
  Archive load(in.data(), in.size());
  std::uint8_t b = 0;
  std::uint16_t w = 0;
  EXPECT_TRUE(load.ReadByte(b) && load.ReadWord(w));
  EXPECT_EQ(b, 0x7F);
  EXPECT_EQ(w, 0x1234);
  EXPECT_FALSE(load.ReadByte(b));
  EXPECT_EQ(b, 0x7F) << "a read past the end leaves its argument";
}

// Traced: a length of 5 with only two bytes, a 0xFF marker with half a word, and an empty buffer
// all fail. Each leaves the string as it was and sets Failed.
TEST(ArchiveText, ShortTextIsRefused) {
  for (const Bytes& in : {Bytes{0x05, 'a', 'b'}, Bytes{0xFF, 0x10}, Bytes{}}) {
    std::string s = "kept";
    Archive load(in.data(), in.size());
    EXPECT_FALSE(load.ReadString(s));
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(load.Failed());
  }
}

}  // namespace
