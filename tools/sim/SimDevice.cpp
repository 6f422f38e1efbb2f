/*
 * Answers requests from in-memory images and returns a SimOutcome of replies and restart flags.
 * Receive logs every parsed piece and hands the enter pattern to the loader. It drops corrupt
 * frames and takes the first matching queued fault, then routes the frame through Answer to the
 * loader, the block read and write handlers, or the system read and write handlers. Block handlers
 * find their bytes through FindBlock, and system handlers through SystemRegion or a per-item case.
 * Every public method takes the one mutex, and the private handlers run only under the lock that
 * Receive holds.
 */
#include "tools/sim/SimDevice.h"

#include <algorithm>
#include <cstring>

namespace lumora::sim {
namespace {

// System item numbers, compared with the channel byte (byCode) of a system-type frame.
constexpr std::uint8_t kItemHandshake = 204;
constexpr std::uint8_t kItemPresetName = 0;
constexpr std::uint8_t kItemSourceSet = 2;
constexpr std::uint8_t kItemStatus = 3;
constexpr std::uint8_t kItemVersion = 4;
constexpr std::uint8_t kItemSystemData = 5;
constexpr std::uint8_t kItemSpeakerType = 6;
constexpr std::uint8_t kItemSystemExtra = 8;
constexpr std::uint8_t kItemCurPreset = 52;
constexpr std::uint8_t kItemSoundField = 64;
constexpr std::uint8_t kItemWifiReset = 65;
constexpr std::uint8_t kItemFactoryReset = 96;

// Numbers 1..kStoredPresets name a stored slot, and 0 stands for the current image.
bool IsStoredPreset(std::uint8_t byPreset) { return byPreset >= 1 && byPreset <= kStoredPresets; }

SimOutcome Reply(SimFrame frame) {
  SimOutcome out;
  out.replies.push_back(std::move(frame));
  return out;
}

}  // namespace

// Every header field of the request is kept, so the reply is addressed like the request; only the
// kind and the payload change.
SimFrame ReplyTo(const SimFrame& request, std::uint8_t byKind, std::vector<std::uint8_t> payload) {
  SimFrame r = request;
  r.byKind = byKind;
  r.payload = std::move(payload);
  return r;
}

SimFrame AckTo(const SimFrame& request) {
  return ReplyTo(request, kKindAck, std::vector<std::uint8_t>(kSlotSize, 0));
}

SimFrame RejectTo(const SimFrame& request) {
  return ReplyTo(request, kKindReject, std::vector<std::uint8_t>(kSlotSize, 0));
}

SimDevice::SimDevice(const std::string& strVersion) { SetVersion(strVersion); }

std::string SimDevice::Version() const {
  std::lock_guard lock(m_mutex);
  // strnlen stops at the first zero or after kVersionSize bytes, so a version that fills the whole
  // region still comes back bounded.
  const char* p = reinterpret_cast<const char*>(m_system.data() + kVersionOffset);
  return std::string(p, strnlen(p, kVersionSize));
}

void SimDevice::SetVersion(const std::string& strVersion) {
  std::lock_guard lock(m_mutex);
  // Zeroing first keeps a shorter new version from leaving a tail of the old one, and a longer one
  // is cut to kVersionSize bytes.
  std::fill_n(m_system.begin() + kVersionOffset, kVersionSize, 0);
  std::copy_n(strVersion.begin(), std::min(strVersion.size(), kVersionSize),
              m_system.begin() + kVersionOffset);
}

SimPresetImage SimDevice::Current() const {
  std::lock_guard lock(m_mutex);
  return m_current;
}

void SimDevice::SetCurrent(const SimPresetImage& image) {
  std::lock_guard lock(m_mutex);
  m_current = image;
}

SimPresetImage SimDevice::Stored(int nPreset) const {
  std::lock_guard lock(m_mutex);
  // Out-of-range numbers give a value-initialized image.
  if (nPreset < 1 || nPreset > kStoredPresets) return {};
  return m_stored[nPreset - 1];
}

void SimDevice::SetStored(int nPreset, const SimPresetImage& image) {
  std::lock_guard lock(m_mutex);
  if (nPreset >= 1 && nPreset <= kStoredPresets) m_stored[nPreset - 1] = image;
}

SimSystemBlock SimDevice::System() const {
  std::lock_guard lock(m_mutex);
  return m_system;
}

void SimDevice::SetSystem(const SimSystemBlock& block) {
  std::lock_guard lock(m_mutex);
  m_system = block;
}

void SimDevice::SetFactoryImage(const SimPresetImage& current, const SimPresetImage& stored,
                                const SimSystemBlock& system) {
  std::lock_guard lock(m_mutex);
  m_factoryCurrent = current;
  m_factoryStored = stored;
  m_factorySystem = system;
}

int SimDevice::FactoryResetCount() const {
  std::lock_guard lock(m_mutex);
  return m_nFactoryResets;
}

int SimDevice::WifiResetCount() const {
  std::lock_guard lock(m_mutex);
  return m_nWifiResets;
}

SimLoaderState SimDevice::Loader() const {
  std::lock_guard lock(m_mutex);
  return m_loader.State();
}

void SimDevice::AddFault(const SimFault& fault) {
  std::lock_guard lock(m_mutex);
  // A count of zero or less could never be taken, so such a fault is not queued.
  if (fault.nCount > 0) m_faults.push_back(fault);
}

void SimDevice::ClearFaults() {
  std::lock_guard lock(m_mutex);
  m_faults.clear();
}

std::size_t SimDevice::PendingFaults() const {
  std::lock_guard lock(m_mutex);
  return m_faults.size();
}

std::vector<SimLogEntry> SimDevice::Log() const {
  std::lock_guard lock(m_mutex);
  return {m_log.begin(), m_log.end()};
}

bool SimDevice::LastIsStatusRequest() const {
  std::lock_guard lock(m_mutex);
  return !m_log.empty() && IsStatusRequest(m_log.back().frame);
}

void SimDevice::ClearLog() {
  std::lock_guard lock(m_mutex);
  m_log.clear();
  // Resetting the count lets WaitForLog callers count from zero again.
  m_nLogCount = 0;
}

std::size_t SimDevice::LogCount() const {
  std::lock_guard lock(m_mutex);
  return m_nLogCount;
}

bool SimDevice::WaitForLog(std::size_t nCount, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  // The predicate is checked under the lock at the start and after each notify from Receive, so
  // the call returns false only if the time-out ends with fewer entries.
  return m_cvLog.wait_for(lock, timeout, [&] { return m_nLogCount >= nCount; });
}

void SimDevice::SetLogLimit(std::size_t nLimit) {
  std::lock_guard lock(m_mutex);
  m_nLogLimit = nLimit;
  while (m_nLogLimit && m_log.size() > m_nLogLimit) m_log.pop_front();
}

void SimDevice::SetReenumerateMs(int nMs) {
  std::lock_guard lock(m_mutex);
  m_nReenumerateMs = nMs;
}

int SimDevice::ReenumerateMs() const {
  std::lock_guard lock(m_mutex);
  return m_nReenumerateMs;
}

SimOutcome SimDevice::Receive(const SimParsed& parsed, SimTransport transport) {
  std::lock_guard lock(m_mutex);
  // Each piece is logged before any check, so corrupt frames and the enter pattern show in the
  // log, and waiters wake even when no reply follows.
  m_log.push_back({transport, parsed.result, parsed.frame});
  ++m_nLogCount;
  // LogCount keeps growing while the oldest entry is dropped, so a count-based wait still sees the
  // trimmed entries.
  if (m_nLogLimit && m_log.size() > m_nLogLimit) m_log.pop_front();
  m_cvLog.notify_all();

  // The enter pattern is never answered; the loader alone decides whether the device restarts.
  if (parsed.result == SimParseResult::EnterPattern) {
    SimOutcome out;
    out.bReenumerate = m_loader.Enter();
    return out;
  }
  // A corrupt request gets no answer: the sender's time-out decides, as with a lost frame.
  if (parsed.result != SimParseResult::Frame) return {};

  // Faults are taken only for well-formed frames, so a corrupt request never uses up a fault's
  // count.
  std::optional<SimFault> fault = TakeFault(parsed.frame);
  // Ignore and Reject return before Answer, so the request leaves the images unchanged.
  if (fault && fault->kind == SimFaultKind::Ignore) return {};
  if (fault && fault->kind == SimFaultKind::Reject) {
    SimOutcome out = Reply(RejectTo(parsed.frame));
    out.fault = fault;
    return out;
  }
  // Every other fault kind lets the request act on the state first, which is why a dropped write
  // is still applied. The attached fault later reshapes or loses the reply.
  SimOutcome out = Answer(parsed.frame, transport);
  // The restart flags set by Answer are kept; only the reply frames are replaced.
  if (fault && fault->kind == SimFaultKind::EmptyData)
    out.replies = {ReplyTo(parsed.frame, kKindData, {})};
  out.fault = fault;
  return out;
}

std::optional<SimFault> SimDevice::TakeFault(const SimFrame& frame) {
  // Faults are tried in the order they were added, and the first match wins even if a later one is
  // narrower.
  for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
    if (!it->match.Matches(frame)) continue;
    // The copy is made before the decrement, so the returned fault shows the count it had when
    // taken.
    SimFault taken = *it;
    if (--it->nCount <= 0) m_faults.erase(it);
    return taken;
  }
  return std::nullopt;
}

SimOutcome SimDevice::Answer(const SimFrame& frame, SimTransport transport) {
  // While the loader is active every frame goes to it whatever its kind, and a loader code under
  // the system type reaches it even when it is inactive.
  const bool bLoaderPacket = frame.byType == kTypeSystem && SimLoader::IsLoaderCode(frame.byCode);
  if (m_loader.State().bActive || bLoaderPacket) return LoaderPacket(frame);
  if (frame.byKind == kKindRequest) return Read(frame);
  if (frame.byKind == kKindWrite) return Write(frame, transport);
  // Only write and request kinds are served; an ack, reject or data frame sent to the device is
  // refused.
  return Reply(RejectTo(frame));
}

SimOutcome SimDevice::LoaderPacket(const SimFrame& frame) {
  const SimLoader::Result r = m_loader.Packet(frame);
  SimOutcome out = Reply(r.bAccepted ? AckTo(frame) : RejectTo(frame));
  out.bReenumerate = r.bRestart;
  return out;
}

// Music and output blocks lie one after another by channel, so music channel 2 starts at
// kMusicOffset + 2 * kMusicBlockSize. The system type and unknown types return false.
bool SimDevice::FindBlock(const SimFrame& frame, BlockRef& ref) {
  int nCount = 0;
  switch (frame.byType) {
    case kTypeMic:
      ref = {kMicOffset, kMicBlockSize, kMicBlockSize};
      nCount = 1;
      break;
    case kTypeEffect:
      // The effect block is the only one whose frame carries a byte count (kEffectFrameSize) that
      // differs from its size in the image.
      ref = {kEffectOffset, kEffectBlockSize, kEffectFrameSize};
      nCount = 1;
      break;
    case kTypeMusic:
      ref = {kMusicOffset + frame.byCode * kMusicBlockSize, kMusicBlockSize, kMusicBlockSize};
      nCount = kMusicInputs;
      break;
    case kTypeOutput:
      ref = {kOutOffset + frame.byCode * kOutBlockSize, kOutBlockSize, kOutBlockSize};
      nCount = kOutputs;
      break;
    default:
      return false;
  }
  // The microphone and effect blocks have one channel; their channel byte is not looked at.
  return (nCount == 1 || frame.byCode < nCount) && frame.byPreset <= kStoredPresets;
}

SimOutcome SimDevice::Read(const SimFrame& frame) {
  if (frame.byType == kTypeSystem) return ReadSystem(frame);
  // A block type the processor does not have is refused like any frame it does not know.
  BlockRef ref;
  if (!FindBlock(frame, ref)) return Reply(RejectTo(frame));

  // Preset 0 reads the current image; FindBlock has already refused preset numbers above
  // kStoredPresets.
  const SimPresetImage* pSource = &m_current;
  if (IsStoredPreset(frame.byPreset)) {
    SimPresetImage& stored = m_stored[frame.byPreset - 1];
    // Item 0 on a stored preset is a recall, while any other item byte (kItemStored among them)
    // reads the stored block and leaves the current image alone.
    if (frame.byItem == 0) {
      // Recall: the stored block becomes the current one and the device plays that preset.
      std::copy_n(stored.begin() + ref.nOffset, ref.nSize, m_current.begin() + ref.nOffset);
      // Once this byte is set, later writes to the preset also reach the current image.
      m_system[kCurPresetOffset] = frame.byPreset;
    } else {
      pSource = &stored;
    }
  }
  const auto from = pSource->begin() + ref.nOffset;
  // After a recall the reply comes from the current image, which now holds the stored block.
  return Reply(ReplyTo(frame, kKindData, {from, from + ref.nFrameSize}));
}

SimOutcome SimDevice::Write(const SimFrame& frame, SimTransport transport) {
  if (frame.byType == kTypeSystem) return WriteSystem(frame, transport);
  BlockRef ref;
  if (!FindBlock(frame, ref)) return Reply(RejectTo(frame));

  std::size_t nAt = ref.nOffset;
  const std::size_t n = frame.payload.size();
  // A one-slot payload writes the slot named by the item byte if it fits inside the block: item 2
  // writes block bytes 16..23 and needs a block of at least 24 bytes. Any other payload must be a
  // whole-block frame with item 0.
  if (n == kSlotSize && (frame.byItem + 1u) * kSlotSize <= ref.nSize)
    nAt += frame.byItem * kSlotSize;
  else if (n != ref.nFrameSize || frame.byItem != 0)
    return Reply(RejectTo(frame));

  // A block for a stored preset is kept in that preset, and played at once when that preset is
  // the one the device plays.
  const bool bStored = IsStoredPreset(frame.byPreset);
  if (bStored)
    std::copy(frame.payload.begin(), frame.payload.end(),
              m_stored[frame.byPreset - 1].begin() + nAt);
  // Preset 0 writes only the current image, and a stored preset also reaches it only while its
  // number is in the current-preset byte.
  if (!bStored || m_system[kCurPresetOffset] == frame.byPreset)
    std::copy(frame.payload.begin(), frame.payload.end(), m_current.begin() + nAt);
  return Reply(AckTo(frame));
}

// Regions have fixed lengths: one slot for most, one byte for the current preset and
// kSoundFieldSize for the sound field. A nullptr with size 0 sends the item to the per-item cases
// or refuses it.
std::uint8_t* SimDevice::SystemRegion(std::uint8_t byItem, std::size_t& nSize) {
  nSize = kSlotSize;
  switch (byItem) {
    case kItemSourceSet:
      return &m_system[kSourceSetOffset];
    case kItemSystemData:
      return &m_system[kSystemDataOffset];
    case kItemSpeakerType:
      return &m_system[kSpeakerTypeOffset];
    case kItemSystemExtra:
      return &m_system[kSystemExtraOffset];
    case kItemCurPreset:
      nSize = 1;
      return &m_system[kCurPresetOffset];
    case kItemSoundField:
      nSize = kSoundFieldSize;
      return &m_system[kSoundFieldOffset];
    default:
      nSize = 0;
      return nullptr;
  }
}

SimOutcome SimDevice::ReadSystem(const SimFrame& frame) {
  std::vector<std::uint8_t> payload;
  std::size_t nSize = 0;
  // Region items are tried first, so they are always read raw at their fixed length.
  if (const std::uint8_t* p = SystemRegion(frame.byCode, nSize)) {
    payload.assign(p, p + nSize);
  } else if (frame.byCode == kItemHandshake) {
    payload = {0};
  } else if (frame.byCode == kItemVersion) {
    // The whole version region goes out, zero padding included.
    payload.assign(m_system.begin() + kVersionOffset,
                   m_system.begin() + kVersionOffset + kVersionSize);
  } else if (frame.byCode == kItemPresetName) {
    if (frame.byPreset > kStoredPresets) return Reply(RejectTo(frame));
    // Preset 0 reads the name of the current image; the name is the image's first kNameSize bytes.
    const SimPresetImage& image = frame.byPreset == 0 ? m_current : m_stored[frame.byPreset - 1];
    payload.assign(image.begin(), image.begin() + kNameSize);
  } else if (frame.byCode == kItemStatus) {
    // The status is rebuilt from the system block on each request. Byte 0 comes from the
    // source-set region and bytes 2..7 from the six bytes that follow its first two. Byte 14 is
    // the master-on byte of the system data, and every other byte stays 0.
    payload.assign(kStatusSize, 0);
    payload[0] = m_system[kSourceSetOffset];
    std::copy_n(m_system.begin() + kSourceSetOffset + 2, 6, payload.begin() + 2);
    payload[14] = m_system[kSystemDataOffset + kMasterOnIndex];
  }
  // Anything else is unknown to this firmware: a data reply without payload says so.
  return Reply(ReplyTo(frame, kKindData, std::move(payload)));
}

SimOutcome SimDevice::WriteSystem(const SimFrame& frame, SimTransport transport) {
  const std::vector<std::uint8_t>& p = frame.payload;
  std::size_t nSize = 0;
  if (std::uint8_t* pRegion = SystemRegion(frame.byCode, nSize)) {
    // A region takes only a payload of exactly its length, so the current-preset item accepts a
    // single byte.
    if (p.size() != nSize) return Reply(RejectTo(frame));
    std::copy(p.begin(), p.end(), pRegion);
    return Reply(AckTo(frame));
  }
  switch (frame.byCode) {
    case kItemPresetName: {
      if (p.size() != kNameSize || frame.byPreset > kStoredPresets) return Reply(RejectTo(frame));
      SimPresetImage& image = frame.byPreset == 0 ? m_current : m_stored[frame.byPreset - 1];
      std::copy(p.begin(), p.end(), image.begin());
      return Reply(AckTo(frame));
    }
    case kItemWifiReset: {
      if (p.size() != kSlotSize) return Reply(RejectTo(frame));
      // The reset is counted before the transport is checked, so a network reset counts even
      // though it gets no reply.
      ++m_nWifiResets;
      // Over the network the module restarts at once and never answers.
      if (transport == SimTransport::Network) {
        SimOutcome out;
        out.bCloseNetwork = true;
        return out;
      }
      return Reply(AckTo(frame));
    }
    case kItemFactoryReset: {
      if (p.size() != kSlotSize) return Reply(RejectTo(frame));
      ++m_nFactoryResets;
      // Every stored slot receives the same factory image. The system block is restored only from
      // byte kVersionSize on, so its first kVersionSize bytes stay as they were.
      m_current = m_factoryCurrent;
      for (SimPresetImage& stored : m_stored) stored = m_factoryStored;
      std::copy(m_factorySystem.begin() + kVersionSize, m_factorySystem.end(),
                m_system.begin() + kVersionSize);
      // It answers, then restarts: USB re-enumerates, the WiFi module keeps its connection.
      SimOutcome out = Reply(AckTo(frame));
      out.bReenumerate = true;
      return out;
    }
    default:
      return Reply(RejectTo(frame));
  }
}

}  // namespace lumora::sim
