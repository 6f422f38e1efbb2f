// Bytes of a firmware file, taken as they are and, when the first byte is 1 (or 3, which spoils
// the tag), also placed behind a DSP part: the rest becomes the tail after the DSP image, so that
// short inputs reach both layouts. A refused file must hand out nothing; an accepted one must cut
// into well-formed packets that carry exactly the file's images.
// A large file's DSP image is always 256 KiB: reading one costs a copy of that size, and cutting
// its some 6,000 packets would hold the fuzzer to a few dozen runs a second. So the large layout
// is only read and its images checked, and the packets of a file with a DSP part are cut from
// what a read gives with the DSP image shortened to the input's bytes: every step of the
// builder runs all the same, for every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "model/frames/FirmwareImage.h"

namespace {

using namespace lumora::model;

void Require(bool b) {
  if (!b) std::abort();
}

void CheckFrame(const CSendData& p) {
  const auto b = p.Bytes();
  Require(b.size() >= 16 && b[0] == 0x7D && b[3] == 0xEE && b[7] == 9 && b.back() == 0xAA);
  Require(b[8] == static_cast<std::uint8_t>(p.GetCode()));
  const std::size_t n = b[12] | (b[13] << 8);
  Require(n + 16 == b.size() && b.size() <= 64);
  std::uint8_t x = 0;
  for (std::size_t i = 4; i < b.size() - 2; ++i) x ^= b[i];
  Require(x == b[b.size() - 2]);
  Require((p.GetCode() == kFwEnterCode) == (p.GetProgressPos() == 0));
}

std::optional<FirmwareFile> Read(std::span<const std::uint8_t> file) {
  std::optional<FirmwareFile> f = ReadFirmwareImage(file);
  if (!f) return f;
  Require(f->dsp.empty() || f->dsp.size() == kFwDspImageSize);
  Require(f->mcu.empty() || f->mcu.size() >= kFwMcuHeaderSize);
  Require(!f->dsp.empty() || !f->mcu.empty());
  Require(f->byMcuCheck == McuCheckByte(f->mcu));
  return f;
}

void Cut(const FirmwareFile& copy) {
  CFirmwareImage image;
  image.Load(copy);
  std::vector<std::uint8_t> dsp, mcu;
  std::uint32_t nNext = 0;
  int nEnds = 0;
  for (int i = 0; i < 10000; ++i) {
    CFirmwareImage::Batch batch = image.BuildNextFirmwarePackets();
    if (batch.empty()) break;
    for (const auto& p : batch) {
      Require(p != nullptr);
      CheckFrame(*p);
      Require(nEnds == 0);
      const auto payload = p->Bytes().subspan(14, p->Bytes().size() - 16);
      if (p->GetCode() == kFwDspDataCode) {
        const std::uint32_t a = payload[0] | (payload[1] << 8) | (payload[2] << 16) |
                                (static_cast<std::uint32_t>(payload[3]) << 24);
        Require(a == nNext);
        nNext += kFwDspChunk;
        dsp.insert(dsp.end(), payload.begin() + 4, payload.end());
      } else if (p->GetCode() == HEXStart || p->GetCode() == HEXData) {
        mcu.insert(mcu.end(), payload.begin(), payload.end());
      } else if (p->GetCode() == HEXEnd) {
        Require(payload[0] == copy.byMcuCheck);
        ++nEnds;
      }
    }
  }
  Require(nEnds == 1 && image.IsFinished());
  Require(dsp.size() >= copy.dsp.size() &&
          std::equal(copy.dsp.begin(), copy.dsp.end(), dsp.begin()));
  Require(mcu.size() >= copy.mcu.size() &&
          std::equal(copy.mcu.begin(), copy.mcu.end(), mcu.begin()));
  Require(std::all_of(mcu.begin() + copy.mcu.size(), mcu.end(), [](auto b) { return b == 0xFF; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<FirmwareFile> f = Read({data, size});
  if (f) Cut(*f);
  if (size == 0) return 0;
  // The same microcontroller part (or none) behind a DSP image of the input's bytes.
  FirmwareFile withDsp = f.value_or(FirmwareFile{});
  withDsp.dsp.assign(data, data + std::min(size, kFwDspImageSize));
  Cut(withDsp);
  if (data[0] != 1 && data[0] != 3) return 0;

  // The DSP part is the same for every input but its first bytes: made once, the tail replaced.
  static std::vector<std::uint8_t> large(kFwMcuTagOffset, 0);
  const bool bDspTag = data[0] == 1;
  large.resize(kFwMcuTagOffset);
  std::memcpy(large.data(), bDspTag ? "WDSP" : "WDSQ", kFwTagSize);
  for (std::size_t i = 1; i < 64; ++i) large[4 + i] = i < size ? data[i] : 0;  // a few DSP bytes
  large.insert(large.end(), data + 1, data + size);
  const std::optional<FirmwareFile> read = Read(large);
  // Refused only with the wrong tag or a microcontroller part too short for its header.
  const bool bMcuTag = size - 1 >= kFwTagSize && std::memcmp(data + 1, "WMCU", kFwTagSize) == 0;
  const bool bMcu = bMcuTag && size - 1 >= kFwTagSize + kFwMcuHeaderSize;
  Require(read.has_value() == (bDspTag && bMcu == bMcuTag));
  if (!read) return 0;
  Require(std::equal(read->dsp.begin(), read->dsp.end(), large.begin() + kFwTagSize));
  Require(bMcu ? std::equal(read->mcu.begin(), read->mcu.end(), data + 1 + kFwTagSize, data + size)
               : read->mcu.empty());
  return 0;
}
