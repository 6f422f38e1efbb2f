// The firmware image file and the firmware packets cut from it.
//
// File layout (offsets from the start of the file):
//   at least 0x40004 bytes: "WDSP", the DSP image (0x3FFFF bytes), one unread byte, then
//                           optionally "WMCU" and the microcontroller image to the end;
//   smaller:                "WMCU" and the microcontroller image to the end.
// The microcontroller image starts with a 4-byte header that travels in its own packet.
//
// Packets are frames of kind A1, block type 9, with the step code in the channel byte. The
// builders hand out one batch per call; the link queues it and asks again when the queue is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/frames/SendData.h"

namespace lumora::model {

// Step codes carried in byte 8 of a firmware packet and in CSendData::GetCode.
inline constexpr unsigned kFwEnterCode = 255;
inline constexpr unsigned HEXApply = '6';
inline constexpr unsigned HEXStart = '7';
inline constexpr unsigned HEXData = '8';
inline constexpr unsigned HEXEnd = '9';
inline constexpr unsigned IAP_DSP_REQUEST_INFO = ':';
inline constexpr unsigned kFwDspDataCode = ';';
inline constexpr unsigned IAP_DSP_END_INF = '<';

inline constexpr std::size_t kFwDspFileMin = 0x40004;
inline constexpr std::size_t kFwDspImageSize = 0x3FFFF;
inline constexpr std::size_t kFwMcuTagOffset = 0x40004;
inline constexpr std::size_t kFwTagSize = 4;
inline constexpr std::size_t kFwMcuHeaderSize = 4;
inline constexpr std::size_t kFwDspChunk = 44;
inline constexpr std::size_t kFwMcuChunk = 48;
inline constexpr std::size_t kFwControlPayload = 16;
inline constexpr std::uint8_t kFwMcuCheckSeed = 0x12;
// No real image comes near this; a larger file is not an image and is not read into memory.
inline constexpr std::size_t kFwFileMax = 4u << 20;
// The enter packet's payload: pairs 0x43 0x11.
inline constexpr std::uint8_t kFwEnterA = 0x43, kFwEnterB = 0x11;
inline constexpr std::size_t kFwEnterPayload = 48;
inline constexpr const char* kUpdateFileErrorCn = "更新文件错误!";
inline constexpr const char* kUpdateFileErrorEn = "Update file error!";

// What a valid file holds.
struct FirmwareFile {
  std::vector<std::uint8_t> dsp;  // empty, or exactly kFwDspImageSize bytes
  std::vector<std::uint8_t> mcu;  // empty, or header plus data (at least the header)
  std::uint8_t byMcuCheck = kFwMcuCheckSeed;
  // Upper bound of the progress counted over the packets of the file.
  unsigned nProgressTotal = 0;
};

// Reads a whole file's bytes. Nothing (the file is refused) without a "WDSP" or "WMCU" image,
// with a microcontroller image shorter than its header, or above kFwFileMax.
std::optional<FirmwareFile> ReadFirmwareImage(std::span<const std::uint8_t> bytes);

// 0x12 XOR every image byte after the 4-byte header.
std::uint8_t McuCheckByte(std::span<const std::uint8_t> mcu);

// One firmware packet; nPos is its progress position (0 for the enter packet).
std::unique_ptr<CSendData> BuildFirmwarePacket(unsigned nCode,
                                               std::span<const std::uint8_t> payload, int nPos);

}  // namespace lumora::model

// The images of a loaded file and the builders' states. Owned by the view; loaded on the GUI
// thread while the worker is stopped, consumed by the worker's firmware step.
class CFirmwareImage {
 public:
  using Batch = std::vector<std::unique_ptr<CSendData>>;

  // Takes a valid file and starts again with the enter packet.
  void Load(lumora::model::FirmwareFile file);
  // Reads the file g_strDeviceName names, as every file is read (platform/FileIo: regular files
  // only, never waiting on a pipe). A file that cannot be read, or holds no usable image, shows
  // "Update file error!" and changes nothing (an unreadable one also forgets the path).
  bool LoadFirmwareFile();
  bool HasDsp() const { return m_bHasDsp; }
  bool HasMcu() const { return m_bHasMcu; }
  // Upper bound of the update window's progress bar: the progress total plus 6.
  int BarRange() const { return m_nFwBarRange; }
  unsigned ProgressTotal() const { return m_nProgressTotal; }
  std::uint8_t McuCheck() const { return m_byMcuCheck; }

  // The next batch: the enter packet, then the DSP part, then the microcontroller part. Empty
  // once everything has been handed out.
  Batch BuildNextFirmwarePackets();
  Batch BuildEnterUpdatePacket();
  Batch BuildDspPackets();
  Batch BuildMcuPackets();
  bool IsFinished() const;

  // Step code of the packet in transfer (the firmware step keeps it).
  unsigned m_nFwCode = 0;

 private:
  std::size_t DspLeft() const { return m_DspImage.size() - m_nDspAt; }
  std::size_t McuLeft() const { return m_McuImage.size() - m_nMcuAt; }

  // The images, consumed from the front by moving the read offsets.
  std::vector<std::uint8_t> m_DspImage;
  std::vector<std::uint8_t> m_McuImage;
  std::size_t m_nDspAt = 0;
  std::size_t m_nMcuAt = 0;
  std::uint8_t m_byMcuCheck = lumora::model::kFwMcuCheckSeed;
  bool m_bHasDsp = false;
  bool m_bHasMcu = false;
  bool m_bFwEnterPending = false;
  int m_nDspStep = 0;  // 0 apply and erase, 1 data, 2 end, 3 microcontroller follows, 4 done
  int m_nMcuStep = 0;  // 0 apply, 1 header, 2 data, 3 end, 4 done
  std::uint32_t m_dwDspAddress = 0;
  unsigned m_nProgressTotal = 0;
  int m_nFwBarRange = 0;
};
