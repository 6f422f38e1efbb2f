/*
 * Parses a firmware update file into an optional DSP image and a microcontroller image, then
 * streams them as system-type frames through CFirmwareImage's step machine. ReadFirmwareImage
 * checks the tags, splits the parts, computes the microcontroller check byte and a progress total,
 * and Load resets every cursor and step from that result. Each call to BuildNextFirmwarePackets
 * returns the next batch: first the enter-update packet, then the DSP packets, then the
 * microcontroller packets until m_nMcuStep reaches 4, and after that an empty batch, the state
 * that IsFinished reports. Each packet carries its code and a progress position for the sender.
 */
#include "model/frames/FirmwareImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "model/Globals.h"
#include "model/Prompts.h"
#include "model/frames/DeviceFrame.h"
#include "platform/FileIo.h"

namespace lumora::model {
namespace {

// True only when the whole tag fits at nAt and matches byte for byte; a buffer too short to hold
// it counts as a mismatch.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t nAt, const char* pszTag) {
  return bytes.size() >= nAt + kFwTagSize &&
         std::memcmp(bytes.data() + nAt, pszTag, kFwTagSize) == 0;
}

}  // namespace

std::uint8_t McuCheckByte(std::span<const std::uint8_t> mcu) {
  // XOR over everything after the microcontroller header, starting from a fixed seed; the header
  // itself is not covered.
  std::uint8_t by = kFwMcuCheckSeed;
  for (std::size_t i = kFwMcuHeaderSize; i < mcu.size(); ++i) by ^= mcu[i];
  return by;
}

std::optional<FirmwareFile> ReadFirmwareImage(std::span<const std::uint8_t> bytes) {
  // A file above kFwFileMax is refused before any part is copied.
  if (bytes.size() > kFwFileMax) return std::nullopt;
  FirmwareFile file;
  // The progress total counts from the file's length; a DSP file's tags and unread byte are
  // taken off first.
  std::size_t nLength = bytes.size();
  std::size_t nMcuAt = 0;
  if (bytes.size() >= kFwDspFileMin) {
    // A large file must start with the DSP image; anything else is not an image.
    if (!HasTag(bytes, 0, "WDSP")) return std::nullopt;
    // The DSP image is the fixed kFwDspImageSize bytes right after its tag.
    file.dsp.assign(bytes.begin() + kFwTagSize, bytes.begin() + kFwTagSize + kFwDspImageSize);
    // In a DSP file the microcontroller part is optional and sits at a fixed offset; without its
    // tag nMcuAt stays 0 and only the DSP part is kept.
    if (HasTag(bytes, kFwMcuTagOffset, "WMCU")) nMcuAt = kFwMcuTagOffset + kFwTagSize;
    nLength -= 5;
  } else {
    if (!HasTag(bytes, 0, "WMCU")) return std::nullopt;
    nMcuAt = kFwTagSize;
  }
  if (nMcuAt != 0) {
    // A microcontroller part too short for its header refuses the whole file.
    if (bytes.size() - nMcuAt < kFwMcuHeaderSize) return std::nullopt;
    file.mcu.assign(bytes.begin() + nMcuAt, bytes.end());
    file.byMcuCheck = McuCheckByte(file.mcu);
  }
  // One step per whole microcontroller chunk, plus kFwDspImageSize / kFwDspChunk DSP steps when a
  // DSP part exists; integer division drops a partial last chunk from the count.
  file.nProgressTotal =
      static_cast<unsigned>(file.dsp.empty() ? nLength / kFwMcuChunk
                                             : (nLength - kFwDspImageSize) / kFwMcuChunk +
                                                   (kFwDspImageSize / kFwDspChunk));
  return file;
}

std::unique_ptr<CSendData> BuildFirmwarePacket(unsigned nCode,
                                               std::span<const std::uint8_t> payload, int nPos) {
  FrameHeader header;
  header.kind = kKindData;
  header.type = kTypeSystem;
  header.channel = static_cast<std::uint8_t>(nCode);
  std::unique_ptr<CSendData> pData = MakeFrame(header, payload);
  if (!pData) return nullptr;
  // Code and position travel with the frame so the sender knows which step it carries and where
  // the progress bar stands.
  pData->SetCode(nCode);
  pData->SetProgressPos(nPos);
  return pData;
}

}  // namespace lumora::model

using namespace lumora::model;

void CFirmwareImage::Load(FirmwareFile file) {
  m_DspImage = std::move(file.dsp);
  m_McuImage = std::move(file.mcu);
  m_nDspAt = m_nMcuAt = 0;
  m_byMcuCheck = file.byMcuCheck;
  m_bHasDsp = !m_DspImage.empty();
  m_bHasMcu = !m_McuImage.empty();
  // Every load starts with the enter-update packet, whatever parts the file holds.
  m_bFwEnterPending = true;
  m_nDspStep = 0;
  // After a DSP part the microcontroller part needs no apply of its own.
  m_nMcuStep = m_bHasDsp ? 1 : 0;
  m_dwDspAddress = 0;
  m_nProgressTotal = file.nProgressTotal;
  m_nFwBarRange = static_cast<int>(m_nProgressTotal) + 6;
  m_nFwCode = 0;
}

bool CFirmwareImage::LoadFirmwareFile() {
  // The same reader as every other file: a pipe, a device or a folder is refused at once instead
  // of holding the window in open or read, and nothing above an image's size is read.
  lumora::platform::ReadError error = lumora::platform::ReadError::kNone;
  const auto bytes = lumora::platform::ReadWholeFile(g_strDeviceName, kFwFileMax, &error);
  std::optional<FirmwareFile> file;
  if (bytes) file = ReadFirmwareImage(*bytes);
  if (!file) {
    ShowModelMessage(kUpdateFileErrorCn, kUpdateFileErrorEn);
    // Only an unreadable file's name is forgotten; a file that reads but fails the image checks
    // keeps its name.
    if (error == lumora::platform::ReadError::kUnreadable) g_strDeviceName.clear();
    return false;
  }
  Load(std::move(*file));
  return true;
}

bool CFirmwareImage::IsFinished() const {
  // Steps 2 and 3 still owe an end packet once no bytes are left, so they keep the update
  // unfinished.
  return !m_bFwEnterPending && DspLeft() == 0 && m_nDspStep != 2 && McuLeft() == 0 &&
         m_nMcuStep != 3;
}

CFirmwareImage::Batch CFirmwareImage::BuildNextFirmwarePackets() {
  if (m_bFwEnterPending) {
    m_bFwEnterPending = false;
    return BuildEnterUpdatePacket();
  }
  // DSP work comes first; the microcontroller part starts only once the DSP step has moved past 1
  // and 2.
  if (DspLeft() != 0 || m_nDspStep == 2) return BuildDspPackets();
  if (McuLeft() != 0 || m_nMcuStep == 3) return BuildMcuPackets();
  return {};
}

CFirmwareImage::Batch CFirmwareImage::BuildEnterUpdatePacket() {
  std::array<std::uint8_t, kFwEnterPayload> payload{};
  // Fills the payload two bytes per pass, alternating kFwEnterA and kFwEnterB.
  for (std::size_t i = 0; i < payload.size(); i += 2) {
    payload[i] = kFwEnterA;
    payload[i + 1] = kFwEnterB;
  }
  Batch batch;
  batch.push_back(BuildFirmwarePacket(kFwEnterCode, payload, 0));
  return batch;
}

CFirmwareImage::Batch CFirmwareImage::BuildDspPackets() {
  Batch batch;
  const std::array<std::uint8_t, kFwControlPayload> zeros{};
  auto add = [&](unsigned nCode, std::span<const std::uint8_t> payload, int nPos) {
    batch.push_back(BuildFirmwarePacket(nCode, payload, nPos));
  };
  // The first DSP batch carries the apply and info requests at positions 1 and 2, ahead of the
  // first chunk.
  if (m_nDspStep == 0) {
    add(HEXApply, zeros, 1);
    add(IAP_DSP_REQUEST_INFO, zeros, 2);
    m_nDspStep = 1;
  }
  if (m_nDspStep == 1 && DspLeft() != 0) {
    std::array<std::uint8_t, 4 + kFwDspChunk> payload{};
    // The target address goes little-endian into the first four bytes. It advances by a full chunk
    // even after a short last chunk, whose tail stays zero.
    for (int i = 0; i < 4; ++i) payload[i] = static_cast<std::uint8_t>(m_dwDspAddress >> (8 * i));
    const std::size_t n = std::min(kFwDspChunk, DspLeft());
    std::copy_n(m_DspImage.begin() + static_cast<std::ptrdiff_t>(m_nDspAt), n, payload.begin() + 4);
    m_nDspAt += n;
    m_dwDspAddress += kFwDspChunk;
    // The position counts packets within this batch: 3 for the first chunk, 1 for each later one.
    add(kFwDspDataCode, payload, static_cast<int>(batch.size()) + 1);
    if (DspLeft() == 0) {
      // The image is no longer needed once handed out.
      m_DspImage.clear();
      m_nDspAt = 0;
      // With a microcontroller part left, step 3 ends the DSP builder and leaves the end packet to
      // BuildMcuPackets; without one, step 2 sends it just below.
      m_nDspStep = McuLeft() != 0 ? 3 : 2;
    }
  }
  if (m_nDspStep == 2) {
    const std::uint8_t byCheck[1] = {m_byMcuCheck};
    // In its own batch the end packet takes position 1; after the last chunk it repeats that
    // chunk's position.
    add(HEXEnd, byCheck, batch.empty() ? 1 : batch.back()->GetProgressPos());
    m_nDspStep = 4;
  }
  return batch;
}

CFirmwareImage::Batch CFirmwareImage::BuildMcuPackets() {
  Batch batch;
  auto add = [&](unsigned nCode, std::span<const std::uint8_t> payload) {
    batch.push_back(BuildFirmwarePacket(nCode, payload, static_cast<int>(batch.size()) + 1));
  };
  const std::span<const std::uint8_t> image(m_McuImage);
  // Step 0 occurs only when there is no DSP part; otherwise Load starts the step at 1.
  if (m_nMcuStep == 0) {
    const std::array<std::uint8_t, kFwControlPayload> zeros{};
    add(HEXApply, zeros);
    m_nMcuStep = 1;
  }
  // ReadFirmwareImage refused parts shorter than the header, so the header always goes out whole,
  // as HEXStart, before any data.
  if (m_nMcuStep == 1 && McuLeft() >= kFwMcuHeaderSize) {
    add(HEXStart, image.subspan(m_nMcuAt, kFwMcuHeaderSize));
    m_nMcuAt += kFwMcuHeaderSize;
    m_nMcuStep = 2;
  }
  if (m_nMcuStep == 2) {
    std::array<std::uint8_t, kFwMcuChunk> payload;
    // A short last chunk is padded with 0xFF up to the full chunk size.
    payload.fill(0xFF);
    const std::size_t n = std::min(kFwMcuChunk, McuLeft());
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(m_nMcuAt), n, payload.begin());
    m_nMcuAt += n;
    add(HEXData, payload);
    if (McuLeft() == 0) m_nMcuStep = 3;
  }
  if (m_nMcuStep == 3) {
    const std::uint8_t byCheck[1] = {m_byMcuCheck};
    // Step 3 is set only just above, right after a data packet in this same call, so batch.back()
    // always exists here.
    batch.push_back(BuildFirmwarePacket(HEXEnd, byCheck, batch.back()->GetProgressPos()));
    // The image is dropped, and step 4 ends the machine.
    m_McuImage.clear();
    m_nMcuAt = 0;
    m_nMcuStep = 4;
  }
  return batch;
}
