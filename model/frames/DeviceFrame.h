// The device frame, the one envelope of every exchange with the processor over USB and TCP alike,
// and the builders that turn a part of the device image or a request into a complete frame.
//
//   0..2 sync 7D 7D 7D | 3 start EE | 4 kind | 5 device id | 6 preset | 7 block type |
//   8 channel or system item | 9 item | 10 link flag | 11 reserved 0 | 12..13 payload length N
//   (little-endian) | 14.. payload | 14+N check: XOR of bytes 4..13+N | 15+N end AA
//
// The builders live beside the image they read, so that the model's change walk and channel
// classes can produce frames; the queue and the transports that carry them are the link's.
// Each builder writes straight into its own frame's buffer, so builders are re-entrant; callers
// hold g_csSend because the image they read is shared. A builder asked for a block, item or
// preset the device does not have returns nullptr and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/frames/SendData.h"

namespace lumora::model {

inline constexpr std::uint8_t kFrameSync = 0x7D;
inline constexpr std::uint8_t kFrameStart = 0xEE;
inline constexpr std::uint8_t kFrameEnd = 0xAA;
inline constexpr int kFrameSyncCount = 3;
// Header bytes before the payload, and header plus check and end byte.
inline constexpr int kFrameHeaderSize = 14;
inline constexpr int kFrameOverhead = 16;

// Kind byte: what the program sends, and what the device answers.
inline constexpr std::uint8_t kKindData = 0xA1;
inline constexpr std::uint8_t kKindRequest = 0xA2;
inline constexpr std::uint8_t kKindAck = 0x51;
inline constexpr std::uint8_t kKindReject = 0x52;
inline constexpr std::uint8_t kKindReply = 0x53;

// Offsets of the header fields.
struct FrameField {
  static constexpr std::size_t kKind = 4, kDeviceId = 5, kPreset = 6, kType = 7, kChannel = 8,
                               kItem = 9, kLink = 10, kReserved = 11, kLength = 12, kPayload = 14;
};

// Block types; 7 is the status request of the change walk and goes out as a system request.
inline constexpr int kTypeMic = 1, kTypeEffect = 2, kTypeMusic = 3, kTypeOutput = 4,
                     kTypeStatus = 7, kTypeSystem = 9;
// System item asked for by the status request.
inline constexpr int kStatusItem = 3;
// Item byte of a block request that reads a stored preset into its own slot.
inline constexpr std::uint8_t kStoredPresetRead = 0x77;
// Payload of a one-item frame and of every request.
inline constexpr int kItemPayload = 8;
// The effect block goes out as its first 96 bytes: the band slots, crossover and the two groups.
inline constexpr int kEffectBlockPayload = 96;

// The header fields a frame's producer chooses; the rest are fixed or follow from the payload.
struct FrameHeader {
  std::uint8_t kind = kKindData;
  std::uint8_t preset = 0;
  std::uint8_t type = 0;
  std::uint8_t channel = 0;
  std::uint8_t item = 0;
  std::uint8_t link = 0;
};

// A complete frame around the payload (up to 65535 bytes), with the device id g_byDeviceId.
std::unique_ptr<CSendData> MakeFrame(const FrameHeader& header,
                                     std::span<const std::uint8_t> payload);

}  // namespace lumora::model

// Completes a frame whose bytes 4..13+N are written: sync and start bytes, check byte and end
// byte. nLength must be N + 16 with N read from bytes 12 and 13. Returns the check byte, or -1
// (buffer untouched) for a null buffer or a length that does not match.
int FinishFrame(std::uint8_t* pBuffer, int nLength);

// One 8-byte item of the current preset (24 bytes). Output items are scrambled while the data
// lock is on. Type 7 gives the status request, whose payload is eight zeros.
std::unique_ptr<CSendData> BuildItemFrame(int nType, int nChannel, int nItem);

// The change walk's status request (a request for system item 3), by its header bytes.
bool IsStatusRequest(const CSendData& frame);

// One whole block, from the current preset (bCurrent) or from stored preset 1..6. A current
// output block goes through the lock transform; a current music-input or output block sets
// g_bBulkQueued. bStoredEffect is kept for its callers, all of which pass true.
std::unique_ptr<CSendData> BuildBlockFrame(int nPreset, int nType, int nChannel, bool bCurrent,
                                           bool bStoredEffect);

// A read request for one block (24 bytes). The item byte is 0 for a recall of preset 1..6 (the
// device answers with it as the current data), else 0x77.
std::unique_ptr<CSendData> BuildRequestFrame(int nPreset, int nType, int nChannel, bool bRecall);

// A read request for one system item (24 bytes); nIndex goes into the preset byte.
std::unique_ptr<CSendData> BuildSystemRequestFrame(int nItem, int nIndex);

// A system-item data frame: items 0 (preset name of preset nIndex 0..6), 2, 5, 6, 8, 52, 64, and
// the zero-payload commands 65 (reset the WiFi module) and 96 (factory reset).
std::unique_ptr<CSendData> BuildType9Frame(int nItem, int nIndex);
