// Bytes of a firmware file, taken as they are and also placed behind a DSP part (the first input
// byte chooses the tag, the rest becomes the tail after the DSP image), so that short inputs reach
// both layouts. A refused file must hand out nothing; an accepted one must cut into well-formed
// packets that carry exactly the file's images.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

void Run(const std::vector<std::uint8_t>& file) {
  const std::optional<FirmwareFile> f = ReadFirmwareImage(file);
  if (!f) return;
  Require(f->dsp.empty() || f->dsp.size() == kFwDspImageSize);
  Require(f->mcu.empty() || f->mcu.size() >= kFwMcuHeaderSize);
  Require(!f->dsp.empty() || !f->mcu.empty());
  const FirmwareFile copy = *f;
  CFirmwareImage image;
  image.Load(*f);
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
  std::vector<std::uint8_t> bytes(data, data + size);
  Run(bytes);
  if (size == 0) return 0;
  std::vector<std::uint8_t> large(kFwMcuTagOffset, 0);
  std::memcpy(large.data(), (data[0] & 1) ? "WDSP" : "WDSQ", 4);
  for (std::size_t i = 1; i < size && i < 64; ++i) large[4 + i] = data[i];  // a few DSP bytes
  large.insert(large.end(), data + 1, data + size);
  Run(large);
  return 0;
}
