// The firmware image file and its packets, against files built here from the byte layout:
//   large file: "WDSP" | 0x3FFFF DSP bytes | 1 unread byte | ["WMCU" | microcontroller image]
//   small file: "WMCU" | microcontroller image
// and packets written out by hand: 7D 7D 7D EE A1 01 00 09 code 00 00 00 N-lo N-hi payload check
// AA.
#include "model/frames/FirmwareImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/Globals.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace lumora::model;

// Draws from a seeded mt19937 and keeps the low eight bits of each draw, so a seed builds the same
// bytes on every run and a test can rebuild the expected image from it.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Copies exactly the first four characters of the literal, without its terminator, so "WMCU"
// becomes a four-byte tag.
Bytes Tag(const char* psz) { return Bytes(psz, psz + 4); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A DSP part: tag, image, and the one byte the reader skips.
Bytes DspPart(const Bytes& dsp) { return Cat({Tag("WDSP"), dsp, Bytes{0xEE}}); }

// Builds the expected check byte: it starts at 0x12 and XORs every byte after the four-byte
// microcontroller header, so {h0,h1,h2,h3,0x01,0x02} gives 0x12^0x01^0x02 = 0x11, and a header
// alone gives 0x12.
std::uint8_t Check(const Bytes& mcu) {
  std::uint8_t x = 0x12;
  for (std::size_t i = 4; i < mcu.size(); ++i) x ^= mcu[i];
  return x;
}

// Builds the expected packet from fourteen fixed header bytes; the length field holds only the low
// byte of the size, so payloads here stay under 256 bytes, and a 48-byte payload gives 14 + 48 + 2
// = 64 bytes.
Bytes Packet(std::uint8_t code, const Bytes& payload) {
  Bytes f = {0x7D,
             0x7D,
             0x7D,
             0xEE,
             0xA1,
             0x01,
             0x00,
             0x09,
             code,
             0x00,
             0x00,
             0x00,
             static_cast<std::uint8_t>(payload.size()),
             0x00};
  f.insert(f.end(), payload.begin(), payload.end());
  std::uint8_t x = 0;
  // The check XORs everything after the first four bytes through the end of the payload; the
  // closing 0xAA is appended after it and is not covered.
  for (std::size_t i = 4; i < f.size(); ++i) x ^= f[i];
  f.push_back(x);
  f.push_back(0xAA);
  return f;
}

// One handed-out packet as Drain records it, with its bytes copied into a vector so the record
// outlives the batch it came from.
struct Sent {
  unsigned nCode;
  Bytes bytes;
  int nPos;
};

// Every packet a loaded image hands out, batch after batch.
std::vector<Sent> Drain(CFirmwareImage& image) {
  std::vector<Sent> out;
  // The cap ends the loop if the image never returns an empty batch; the largest file here needs
  // about 5962 packets, well under it.
  for (int nBatch = 0; nBatch < 20000; ++nBatch) {
    CFirmwareImage::Batch batch = image.BuildNextFirmwarePackets();
    if (batch.empty()) break;
    for (auto& p : batch)
      out.push_back(
          {p->GetCode(), Bytes(p->Bytes().begin(), p->Bytes().end()), p->GetProgressPos()});
  }
  return out;
}

// Uses EXPECT rather than ASSERT, since ASSERT only works in a function returning void; a refused
// file gives back an image that was never loaded, so the caller's own checks fail.
CFirmwareImage Loaded(const Bytes& file) {
  std::optional<FirmwareFile> f = ReadFirmwareImage(file);
  EXPECT_TRUE(f.has_value());
  CFirmwareImage image;
  if (f) image.Load(std::move(*f));
  return image;
}

TEST(FirmwareFileTest, ReadsEachValidLayout) {
  const Bytes dsp = Random(kFwDspImageSize, 1);
  const Bytes mcu = Random(4 + 48 * 3 + 7, 2);
  // The progress total counts 48-byte steps: the combined row has a 155-byte image, so (4 + 155) /
  // 48 = 3, plus 5957 for the DSP part, gives 5960.
  struct Case {
    const char* name;
    Bytes file;
    bool bDsp;
    Bytes mcu;
    unsigned nTotal;
  } cases[] = {
      // 100 bytes: total 100 / 48 = 2.
      {"microcontroller only", Cat({Tag("WMCU"), Bytes(96, 0x5A)}), false, Bytes(96, 0x5A), 2},
      {"dsp only", DspPart(dsp), true, {}, 5957},
      // A DSP-only file may carry anything after the image when no tag follows.
      {"dsp only with a tail", Cat({DspPart(dsp), Tag("XMCU"), Bytes(10, 1)}), true, {}, 5957},
      {"dsp and microcontroller", Cat({DspPart(dsp), Tag("WMCU"), mcu}), true, mcu,
       static_cast<unsigned>((4 + mcu.size()) / 48 + 5957)},
      {"microcontroller header alone", Cat({Tag("WMCU"), Bytes{1, 2, 3, 4}}), false,
       Bytes{1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FirmwareFile> f = ReadFirmwareImage(c.file);
    ASSERT_TRUE(f.has_value());
    // The DSP image must equal the random bytes exactly, so neither the tag nor the skipped byte
    // after the image may end up in it.
    EXPECT_EQ(f->dsp, c.bDsp ? dsp : Bytes{});
    EXPECT_EQ(f->mcu, c.mcu);
    EXPECT_EQ(f->nProgressTotal, c.nTotal);
    if (!c.mcu.empty()) {
      EXPECT_EQ(f->byMcuCheck, Check(c.mcu));
    }
  }
  CFirmwareImage image = Loaded(Cat({Tag("WMCU"), Bytes(96, 0x5A)}));
  // Once loaded, the same 100-byte file whose progress total is 2 reports a bar range of 8.
  EXPECT_EQ(image.BarRange(), 8);
}

TEST(FirmwareFileTest, RefusesWhatIsNoImage) {
  const Bytes dsp = Random(kFwDspImageSize, 3);
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"short tag", Bytes{'W', 'M', 'C'}},
      {"small file without the microcontroller tag", Cat({Tag("WDSP"), Bytes(100, 0)})},
      {"microcontroller image shorter than its header", Cat({Tag("WMCU"), Bytes{1, 2, 3}})},
      {"large file that does not start with the DSP tag",
       Cat({Tag("XDSP"), dsp, Bytes{0}, Tag("WMCU"), Bytes(52, 1)})},
      {"large file with the microcontroller tag in front", Cat({Tag("WMCU"), dsp, Bytes(10, 0)})},
      {"dsp file with a cut microcontroller header", Cat({DspPart(dsp), Tag("WMCU"), Bytes{1, 2}})},
      {"larger than any image", Cat({DspPart(dsp), Tag("WMCU"), Bytes(kFwFileMax, 0)})},
  };
  // Each row must come back with no value at all, not as a partly filled file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadFirmwareImage(c.file).has_value());
  }
}

TEST(FirmwarePacketsTest, DspOnlyFileGoesOutInOrderWithItsAddresses) {
  const Bytes dsp = Random(kFwDspImageSize, 4);
  CFirmwareImage image = Loaded(DspPart(dsp));
  const std::vector<Sent> sent = Drain(image);
  // 0x3FFFF bytes at 44 per packet need 5958 data packets (5957 × 44 = 262108 leaves 35), plus the
  // enter packet, two zero-filled 16-byte packets and the end packet.
  ASSERT_EQ(sent.size(), 1u + 2 + 5958 + 1);

  Bytes enter;
  // The enter payload repeats 43 11 24 times, 48 bytes, which with 16 framing bytes makes the 64
  // checked below.
  for (int i = 0; i < 24; ++i) enter.insert(enter.end(), {0x43, 0x11});
  EXPECT_EQ(sent[0].bytes, Packet(0xFF, enter));
  EXPECT_EQ(sent[0].bytes.size(), 64u);
  EXPECT_EQ(sent[0].nPos, 0);
  EXPECT_EQ(sent[1].bytes, Packet('6', Bytes(16, 0)));
  EXPECT_EQ(sent[2].bytes, Packet(':', Bytes(16, 0)));
  for (std::size_t k = 0; k < 5958; ++k) {
    const Sent& s = sent[3 + k];
    // Each data payload is the little-endian start address k × 44, then up to 44 image bytes,
    // zero-padded to 48.
    const std::uint32_t addr = static_cast<std::uint32_t>(k * 44);
    Bytes payload = {static_cast<std::uint8_t>(addr), static_cast<std::uint8_t>(addr >> 8),
                     static_cast<std::uint8_t>(addr >> 16), static_cast<std::uint8_t>(addr >> 24)};
    const std::size_t n = std::min<std::size_t>(44, dsp.size() - addr);
    payload.insert(payload.end(), dsp.begin() + addr, dsp.begin() + addr + n);
    payload.resize(48, 0);
    ASSERT_EQ(s.bytes, Packet(';', payload)) << k;
    ASSERT_GT(s.nPos, 0);
  }
  // The last one: address 262108, 35 image bytes and 9 zeros.
  EXPECT_EQ(sent[3 + 5957].bytes[14], 0xDC);
  EXPECT_EQ(sent[3 + 5957].bytes[15], 0xFF);
  EXPECT_EQ(sent[3 + 5957].bytes[16], 0x03);
  const Sent& end = sent.back();
  EXPECT_EQ(end.nCode, HEXEnd);
  // A 17-byte end packet carries a one-byte payload, and its progress position repeats the last
  // data packet's instead of advancing.
  EXPECT_EQ(end.bytes.size(), 17u);
  EXPECT_EQ(end.nPos, sent[sent.size() - 2].nPos);
  // After the end packet the image reports finished, and any further call returns an empty batch.
  EXPECT_TRUE(image.IsFinished());
  EXPECT_TRUE(image.BuildNextFirmwarePackets().empty());
}

TEST(FirmwarePacketsTest, DspAndMicrocontrollerShareOneApplyAndOneEnd) {
  const Bytes mcu = Random(4 + 48 * 2 + 5, 6);
  CFirmwareImage image = Loaded(Cat({DspPart(Random(kFwDspImageSize, 5)), Tag("WMCU"), mcu}));
  std::vector<unsigned> codes;
  // Collapses each run of one code into a single entry but keeps every end packet, so a second
  // apply or end would show as an extra entry.
  for (const Sent& s : Drain(image))
    if (codes.empty() || s.nCode != codes.back() || s.nCode == HEXEnd) codes.push_back(s.nCode);
  EXPECT_EQ(codes, (std::vector<unsigned>{kFwEnterCode, HEXApply, IAP_DSP_REQUEST_INFO,
                                          kFwDspDataCode, HEXStart, HEXData, HEXEnd}));
}

// Microcontroller data goes out 48 bytes per packet: 97 bytes need three packets with one byte in
// the last, and an empty image still sends one packet holding no image bytes.
TEST(FirmwarePacketsTest, MicrocontrollerTailAndCheck) {
  struct Case {
    std::size_t nData;
    std::size_t nPackets;
    std::size_t nLastBytes;  // image bytes in the last data packet
  } cases[] = {{48 * 2, 2, 48}, {48 * 2 + 1, 3, 1}, {47, 1, 47}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nData);
    const Bytes mcu = Random(4 + c.nData, static_cast<unsigned>(c.nData));
    CFirmwareImage image = Loaded(Cat({Tag("WMCU"), mcu}));
    const std::vector<Sent> sent = Drain(image);
    // Enter, the '6' packet, the '7' header packet, the data packets and the closing '9' check
    // packet.
    ASSERT_EQ(sent.size(), 1 + 1 + 1 + c.nPackets + 1);
    EXPECT_EQ(sent[1].bytes, Packet('6', Bytes(16, 0)));
    // The '7' packet carries the image's four header bytes, giving 14 + 4 + 2 = 20 bytes.
    EXPECT_EQ(sent[2].bytes, Packet('7', Bytes(mcu.begin(), mcu.begin() + 4)));
    EXPECT_EQ(sent[2].bytes.size(), 20u);
    // The last data packet is filled with 0xFF after its image bytes, unlike the zero padding of
    // DSP packets.
    Bytes last(48, 0xFF);
    std::copy(mcu.end() - static_cast<std::ptrdiff_t>(c.nLastBytes), mcu.end(), last.begin());
    EXPECT_EQ(sent[sent.size() - 2].bytes, Packet('8', last));
    EXPECT_EQ(sent.back().bytes, Packet('9', Bytes{Check(mcu)}));
  }
}

TEST(FirmwarePacketsTest, CheckByteStartsAfreshForEveryFile) {
  const Bytes a = Cat({Tag("WMCU"), Random(60, 7)});
  const Bytes b = Cat({Tag("WMCU"), Random(60, 8)});
  CFirmwareImage image = Loaded(a);
  Drain(image);
  std::optional<FirmwareFile> f = ReadFirmwareImage(b);
  ASSERT_TRUE(f);
  image.Load(std::move(*f));
  const std::vector<Sent> sent = Drain(image);
  EXPECT_EQ(sent.front().nCode, kFwEnterCode);  // a reload starts again with the enter packet
  // The expected check comes from the second file's image alone, so a value carried over from the
  // first file would make it differ.
  EXPECT_EQ(sent.back().bytes, Packet('9', Bytes{Check(Bytes(b.begin() + 4, b.end()))}));
}

}  // namespace
