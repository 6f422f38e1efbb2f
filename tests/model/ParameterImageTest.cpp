// The whole parameter set against the device image: an image loaded into the objects and filled
// back comes out byte for byte, except where a load cannot keep a value (listed below).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"

namespace {

// Fields of every block set to distinct values in the ranges the device uses; bytes that no
// channel owns keep a running pattern, so a stray write shows too.
class DistinctImage {
 public:
  DistinctImage() {
    for (std::size_t i = 0; i < PresetImage::kSize; ++i)
      image.data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    Bands(image.effect.data(), EffectBlock::kBands);
    Crossover(image.effect.data() + EffectBlock::kXover);
    Name(image.effect.data() + EffectBlock::kName);
    Bands(image.mic.data(), MicBlock::kBands);
    Crossover(image.mic.data() + MicBlock::kXover);
    Name(image.mic.data() + MicBlock::kName);
    for (MusicBlock& m : image.music) {
      Bands(m.data(), MusicBlock::kBands);
      Crossover(m.data() + MusicBlock::kXover);
      Name(m.data() + MusicBlock::kName);
    }
    for (OutBlock& o : image.out) {
      Bands(o.data(), OutBlock::kBands);
      Crossover(o.data() + OutBlock::kXover);
    }
  }

  PresetImage image;

 private:
  int Next() { return ++m_n; }
  // Record: frequency, gain code 400..800, bandwidth index 0..295, slope, type 0..2.
  void Bands(std::uint8_t* p, int n) {
    for (int i = 0; i < n; ++i, p += 8) {
      const int k = Next();
      Put16(p, 20 + 37 * k);
      Put16(p + 2, 400 + (k * 13) % 401);
      Put16(p + 4, (k * 7) % 296);
      p[6] = static_cast<std::uint8_t>(k % 5);
      p[7] = static_cast<std::uint8_t>(k % 3);
    }
  }
  // Crossover: frequencies, characteristics 0..2, slopes 1..7.
  void Crossover(std::uint8_t* p) {
    for (int f = 0; f < 2; ++f, p += 4) {
      const int k = Next();
      Put16(p, 25 + 101 * k);
      p[2] = static_cast<std::uint8_t>(k % 3);
      p[3] = static_cast<std::uint8_t>(1 + k % 7);
    }
  }
  // Eight printable bytes, none of them white space.
  void Name(std::uint8_t* p) {
    const int k = Next();
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>('A' + (k + i) % 26);
  }
  static void Put16(std::uint8_t* p, int v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  }
  int m_n = 0;
};

std::size_t FirstDifference(const PresetImage& a, const PresetImage& b) {
  for (std::size_t i = 0; i < PresetImage::kSize; ++i)
    if (a.data()[i] != b.data()[i]) return i;
  return PresetImage::kSize;
}

TEST(ParameterImage, DistinctImageLoadsAndFillsBackByteForByte) {
  const DistinctImage source;
  g_CurPreset = source.image;
  CKTV_Data data;
  data.LoadFromDeviceImage(g_CurPreset.data(), 0);
  data.FillDeviceImage();
  EXPECT_EQ(FirstDifference(g_CurPreset, source.image), PresetImage::kSize);
}

// Where a load cannot keep a value, and what the fill then writes instead.
TEST(ParameterImage, DocumentedExceptionsOfTheRoundTrip) {
  struct Case {
    const char* what;
    std::size_t offset;                 // in the preset image
    std::vector<std::uint8_t> stored;   // what the image held
    std::vector<std::uint8_t> written;  // what the fill writes back
  };
  const std::size_t music0 = PresetImage::kMusicOffset, out2 = PresetImage::kOutOffset + 2 * 296;
  const Case cases[] = {
      {"name with trailing spaces is trimmed",
       music0 + MusicBlock::kName,
       {'B', 'a', 's', 's', ' ', ' ', ' ', ' '},
       {'B', 'a', 's', 's', 0, 0, 0, 0}},
      {"name bytes after a terminator are dropped",
       PresetImage::kMicOffset + MicBlock::kName,
       {'A', 'b', 0, 'x', 'y', 'z', 'w', 'v'},
       {'A', 'b', 0, 0, 0, 0, 0, 0}},
      {"a first-order Bessel crossover plays Butterworth",
       out2 + OutBlock::kXover,
       {100, 0, 2, 0, 0x10, 0x27, 2, 3},
       {100, 0, 1, 0, 0x10, 0x27, 2, 3}},
      {"band gain codes beyond +-20 dB are limited",
       out2 + 8,
       {100, 0, 0x84, 0x03, 14, 0, 0, 0},
       {100, 0, 0x20, 0x03, 14, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    g_CurPreset = DistinctImage().image;
    std::copy(c.stored.begin(), c.stored.end(), g_CurPreset.data() + c.offset);
    CKTV_Data data;
    data.LoadFromDeviceImage(g_CurPreset.data(), 0);
    data.FillDeviceImage();
    EXPECT_EQ(std::vector<std::uint8_t>(g_CurPreset.data() + c.offset,
                                        g_CurPreset.data() + c.offset + c.written.size()),
              c.written)
        << c.what;
  }
}

TEST(ParameterImage, LoadingMarksNothingEvenOnline) {
  g_CurPreset = DistinctImage().image;
  CKTV_Data data;
  g_bOnline = true;
  data.LoadFromDeviceImage(g_CurPreset.data(), 6);
  StringToField(g_CurPreset.name.data(), 16, "Custom");
  g_strEmpty = "Custom";
  g_DevSys.cur_password_data[0] = 0;
  std::unique_ptr<CSendData> f = data.SendNextChanged();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetData()[4], 0xA2) << "the status request, nothing else";
}

TEST(ParameterImage, StoreCrossoversCopiesTheSentCrossovers) {
  CKTV_Data data;
  data.GetOutput(5)->SetSpeakerType(2);
  data.StoreCrossovers();
  EXPECT_EQ(g_OutMapXover[5].hp_freq, 600);
  EXPECT_EQ(g_OutMapXover[5].lp_freq, 2900);
  EXPECT_EQ(g_OutMapXover[5].hp_char, 1);
  EXPECT_EQ(g_OutMapXover[5].lp_slope, 1);
}

}  // namespace
