/*
 * Builds device frames from the shared preset images and system block. Each builder picks the
 * bytes to send (an 8-byte item, a whole block, a system item, or eight zeros for a request),
 * fills a FrameHeader, and passes both to MakeFrame. MakeFrame lays out the header fields, the
 * device id and the little-endian length, then calls FinishFrame for the sync, start, XOR check
 * and end bytes. BlockOf alone maps a block type and channel to bytes, so any address it rejects
 * makes the builders return nullptr. Output blocks take the link flag from IsOutputLinked, and
 * current output blocks also take the lock transform driven by g_bDataLocked, g_bUnlocked and
 * g_strLockPassword.
 */
#include "model/frames/DeviceFrame.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/OutputLinks.h"
#include "model/PresetLock.h"
#include "model/SystemItems.h"

using namespace lumora::model;

namespace {

// Local names for the shared system item numbers, so BuildType9Frame's switch can single out the
// items it does not hand to FindSystemItem.
constexpr int kSystemItemPresetName = lumora::kItemName, kSystemItemVersion = lumora::kItemVersion,
              kSystemItemWifiReset = lumora::kItemWifiReset,
              kSystemItemFactoryReset = lumora::kItemFactoryReset;
// A linked output's items carry the link flag, except the level item 31 and items above the
// source mix 33: those stay the output's own.
constexpr int kOutLevelItem = OutBlock::kLevelItem, kOutMixItem = OutBlock::kMixItem;

// Accepts 0..255, the values that survive the std::uint8_t casts the builders apply when filling
// header bytes.
bool IsByte(int n) { return n >= 0 && n <= 0xFF; }

// The bytes of block nType/nChannel of a preset image; empty for a block the device lacks.
std::span<const std::uint8_t> BlockOf(const PresetImage& image, int nType, int nChannel) {
  // Mic has only channel 0, and effect has a single block, so any byte-sized channel maps to it;
  // music and output index fixed arrays, and the channel bounds keep those indexes in range.
  switch (nType) {
    case kTypeMic:
      if (nChannel == 0) return image.mic.bytes;
      break;
    case kTypeEffect:  // one effect block; the channel byte is carried as given
      if (IsByte(nChannel)) return image.effect.bytes;
      break;
    case kTypeMusic:
      if (nChannel >= 0 && nChannel < kMusicInputs) return image.music[nChannel].bytes;
      break;
    case kTypeOutput:
      if (nChannel >= 0 && nChannel < kOutputs) return image.out[nChannel].bytes;
      break;
    default:
      break;
  }
  // An empty span is the "no such block" answer that every caller tests.
  return {};
}

bool IsBlockAddress(int nType, int nChannel) {
  // BlockOf's answer depends only on nType and nChannel and never on the image's contents, so
  // testing the current preset serves for any preset number.
  return !BlockOf(g_CurPreset, nType, nChannel).empty();
}

std::uint8_t LinkFlag(int nChannel) { return IsOutputLinked(nChannel) ? 1 : 0; }

void Scramble(std::span<std::uint8_t> bytes) {
  // XOR with kLockKey, so scrambling the same bytes twice restores them.
  for (std::uint8_t& b : bytes) b ^= kLockKey;
}

// A current output block as it leaves the program: scrambled while the data lock is on (output 1
// then carries the lock marker in clear and the password), marked open once unlocked.
void ApplyLockTransform(std::span<std::uint8_t> block, int nChannel) {
  // On output 1 (channel 0), the password is written into the block before scrambling and the
  // marker is overwritten after it, so the marker is the only byte left in clear.
  if (g_bDataLocked) {
    if (nChannel == 0) {
      std::array<std::uint8_t, LockField::kPasswordSize> password{};
      // Copies at most kPasswordSize bytes: a shorter password leaves the rest of the field zero,
      // and a longer one is cut off.
      std::copy_n(g_strLockPassword.begin(), std::min(g_strLockPassword.size(), password.size()),
                  password.begin());
      std::copy(password.begin(), password.end(), block.begin() + LockField::kPassword);
      Scramble(block);
      block[LockField::kMarker] = kLockMarker;
    } else {
      Scramble(block);
    }
  } else if (g_bUnlocked && nChannel == 0) {
    // Only output 1 carries the marker; the other outputs pass through untouched when unlocked,
    // and so does every output when neither flag is set.
    block[LockField::kMarker] = kUnlockedMarker;
  }
}

std::unique_ptr<CSendData> MakeRequest(const FrameHeader& header) {
  // Every request carries eight zero bytes, giving a 24-byte frame (8 payload plus 16 overhead).
  const std::array<std::uint8_t, kItemPayload> zeros{};
  return MakeFrame(header, zeros);
}

}  // namespace

namespace lumora::model {

std::unique_ptr<CSendData> MakeFrame(const FrameHeader& header,
                                     std::span<const std::uint8_t> payload) {
  // The length field has two bytes, so a longer payload cannot be described and yields nullptr.
  if (payload.size() > 0xFFFF) return nullptr;
  const std::size_t n = payload.size();
  std::vector<std::uint8_t> frame(n + kFrameOverhead, 0);
  frame[FrameField::kKind] = header.kind;
  frame[FrameField::kDeviceId] = g_byDeviceId;
  frame[FrameField::kPreset] = header.preset;
  frame[FrameField::kType] = header.type;
  frame[FrameField::kChannel] = header.channel;
  frame[FrameField::kItem] = header.item;
  frame[FrameField::kLink] = header.link;
  // Little-endian length: a 300-byte payload stores 0x2C, then 0x01.
  frame[FrameField::kLength] = static_cast<std::uint8_t>(n & 0xFF);
  frame[FrameField::kLength + 1] = static_cast<std::uint8_t>(n >> 8);
  std::copy(payload.begin(), payload.end(), frame.begin() + FrameField::kPayload);
  // The vector starts zeroed, so the reserved byte stays 0; FinishFrame's length test always
  // passes here because the size is exactly n + kFrameOverhead.
  FinishFrame(frame.data(), static_cast<int>(frame.size()));
  auto data = std::make_unique<CSendData>();
  data->SetBuffer(std::move(frame));
  return data;
}

}  // namespace lumora::model

int FinishFrame(std::uint8_t* pBuffer, int nLength) {
  if (!pBuffer || nLength < kFrameOverhead) return -1;
  // Reads the length the caller wrote and refuses any buffer whose size does not match it exactly,
  // before touching a single byte.
  const int n = pBuffer[FrameField::kLength] | (pBuffer[FrameField::kLength + 1] << 8);
  if (nLength != n + kFrameOverhead) return -1;
  std::fill_n(pBuffer, kFrameSyncCount, kFrameSync);
  pBuffer[kFrameSyncCount] = kFrameStart;
  std::uint8_t check = 0;
  // XOR runs from the kind byte through the last payload byte. An empty payload gives a 16-byte
  // frame whose check covers bytes 4..13 and lands at byte 14, with the end byte at 15.
  for (int i = FrameField::kKind; i < nLength - 2; ++i) check ^= pBuffer[i];
  pBuffer[nLength - 2] = check;
  pBuffer[nLength - 1] = kFrameEnd;
  return check;
}

bool IsStatusRequest(const CSendData& frame) {
  const std::span<const std::uint8_t> b = frame.Bytes();
  // The size test guards the reads up to the channel byte; the match is the same header that
  // BuildItemFrame produces for type 7.
  return b.size() > FrameField::kChannel && b[FrameField::kKind] == kKindRequest &&
         b[FrameField::kType] == kTypeSystem && b[FrameField::kChannel] == kStatusItem;
}

std::unique_ptr<CSendData> BuildItemFrame(int nType, int nChannel, int nItem) {
  // Type 7 never reaches BlockOf; it becomes a system request for kStatusItem.
  if (nType == kTypeStatus)
    return MakeRequest({.kind = kKindRequest, .type = kTypeSystem, .channel = kStatusItem});

  const std::span<const std::uint8_t> block = BlockOf(g_CurPreset, nType, nChannel);
  // The item's bytes must lie wholly inside the block: with 8-byte slots, item 31 needs a block of
  // at least 256 bytes, and a negative item is refused before the multiply.
  if (block.empty() || nItem < 0 || static_cast<std::size_t>(nItem + 1) * kSlotSize > block.size())
    return nullptr;

  std::array<std::uint8_t, kItemPayload> payload{};
  std::copy_n(block.begin() + nItem * kSlotSize, kSlotSize, payload.begin());
  FrameHeader header{.type = static_cast<std::uint8_t>(nType),
                     .channel = static_cast<std::uint8_t>(nChannel),
                     .item = static_cast<std::uint8_t>(nItem)};
  if (nType == kTypeOutput) {
    // Only output items are scrambled and linked. The level item and the items above the mix item
    // keep link 0, so a linked output still sets them on its own.
    if (g_bDataLocked) Scramble(payload);
    if (nItem != kOutLevelItem && nItem <= kOutMixItem) header.link = LinkFlag(nChannel);
  }
  return MakeFrame(header, payload);
}

std::unique_ptr<CSendData> BuildBlockFrame(int nPreset, int nType, int nChannel, bool bCurrent,
                                           bool /*bStoredEffect*/) {
  // nPreset goes into a header byte, so it must fit before the stored-slot check; a current block
  // accepts any byte-sized preset number.
  if (!IsByte(nPreset)) return nullptr;
  if (!bCurrent && (nPreset < 1 || nPreset > kStoredPresets)) return nullptr;
  // Stored slot n is index n-1; the check above keeps that index within 0..kStoredPresets-1.
  const PresetImage& image = bCurrent ? g_CurPreset : g_StoredPreset[nPreset - 1];
  std::span<const std::uint8_t> block = BlockOf(image, nType, nChannel);
  if (block.empty()) return nullptr;
  if (nType == kTypeEffect) block = block.first(kEffectBlockPayload);

  // A copy, so the lock transform can change the bytes without altering the image.
  std::vector<std::uint8_t> payload(block.begin(), block.end());
  FrameHeader header{.preset = static_cast<std::uint8_t>(nPreset),
                     .type = static_cast<std::uint8_t>(nType),
                     .channel = static_cast<std::uint8_t>(nChannel)};
  if (nType == kTypeOutput) {
    header.link = LinkFlag(nChannel);
    // Stored output blocks go out as the image holds them; only current ones are scrambled or
    // marked.
    if (bCurrent) ApplyLockTransform(payload, nChannel);
  }
  // Set only for current music and output blocks; mic, effect and stored blocks leave the flag as
  // it was.
  if (bCurrent && (nType == kTypeMusic || nType == kTypeOutput)) g_bBulkQueued = true;
  return MakeFrame(header, payload);
}

std::unique_ptr<CSendData> BuildRequestFrame(int nPreset, int nType, int nChannel, bool bRecall) {
  // Accepts presets 0..kStoredPresets, and any address that BlockOf accepts.
  if (nPreset < 0 || nPreset > kStoredPresets || !IsBlockAddress(nType, nChannel)) return nullptr;
  // A recall of preset 0 is a plain read, so the item byte is 0 only when bRecall is set and
  // nPreset is 1..6.
  const bool bAsCurrent = bRecall && nPreset != 0;
  return MakeRequest({.kind = kKindRequest,
                      .preset = static_cast<std::uint8_t>(nPreset),
                      .type = static_cast<std::uint8_t>(nType),
                      .channel = static_cast<std::uint8_t>(nChannel),
                      .item = bAsCurrent ? std::uint8_t{0} : kStoredPresetRead});
}

std::unique_ptr<CSendData> BuildSystemRequestFrame(int nItem, int nIndex) {
  if (!IsByte(nItem) || !IsByte(nIndex)) return nullptr;
  return MakeRequest({.kind = kKindRequest,
                      .preset = static_cast<std::uint8_t>(nIndex),
                      .type = kTypeSystem,
                      .channel = static_cast<std::uint8_t>(nItem)});
}

std::unique_ptr<CSendData> BuildType9Frame(int nItem, int nIndex) {
  // nItem is checked by the switch and by FindSystemItem rather than here.
  if (!IsByte(nIndex)) return nullptr;
  const FrameHeader header{.preset = static_cast<std::uint8_t>(nIndex),
                           .type = kTypeSystem,
                           .channel = static_cast<std::uint8_t>(nItem)};
  switch (nItem) {
    case kSystemItemPresetName: {
      if (nIndex > kStoredPresets) return nullptr;
      // nIndex 0 names the current preset; 1..6 name the stored slots.
      const PresetImage& image = nIndex == 0 ? g_CurPreset : g_StoredPreset[nIndex - 1];
      // The device reads a terminated name: at most 15 bytes, then a 0, whatever the field holds.
      std::array<std::uint8_t, PresetImage::kNameSize> name{};
      std::copy_n(image.name.begin(), name.size() - 1, name.begin());
      return MakeFrame(header, name);
    }
    case kSystemItemWifiReset:
    case kSystemItemFactoryReset: {
      const std::array<std::uint8_t, kItemPayload> zeros{};
      // The two reset commands carry only zeros; the item number alone tells the device what to
      // do.
      return MakeFrame(header, zeros);
    }
    case kSystemItemVersion:  // the device's own text: read only
      return nullptr;
    default: {
      const std::optional<SystemItemSpan> span = FindSystemItem(nItem);
      if (!span) return nullptr;
      // The payload is copied straight out of g_DevSys at the offset and size that FindSystemItem
      // gives for the item.
      return MakeFrame(header, std::span(g_DevSys.data() + span->offset, span->size));
    }
  }
}
