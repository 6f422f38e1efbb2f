// The reply side of the command engine: finds a reply frame in the bytes a transport hands in,
// checks it, and acts on the frame it answers.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "link/KTVCommand.h"
#include "link/LinkGlobals.h"
#include "link/LinkTrace.h"
#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/SystemValues.h"
#include "model/frames/DeviceFrame.h"

namespace {
using Lock = lumora::model::SendLock;
using lumora::model::FrameField;

// Offsets counted from the start byte, as the receiver keeps the frame.
constexpr int kRxKind = 1, kRxPreset = 3, kRxType = 4, kRxCode = 5, kRxItem = 6, kRxLength = 9,
              kRxPayload = 11;
// Header bytes from the start byte, and header plus check and end byte.
constexpr int kRxHeader = 11, kRxOverhead = kRxHeader + 2;
// The buffer holds 400 bytes and 13 of them are header, check and end byte, so the longest payload
// accepted is 387 bytes.
constexpr int kMaxPayload = CKTVCommand::kRxFrameSize - kRxOverhead;

// The request frame as queued carries its header at the builder's offsets.
std::uint8_t HeadByte(const CSendData& head, std::size_t nOffset) {
  // Reads 0 for an offset beyond a short queued frame rather than reading past its end.
  return nOffset < head.Bytes().size() ? head.Bytes()[nOffset] : 0;
}

// System items and how many payload bytes each takes.
using namespace lumora::link;  // system item numbers
// A name reply is copied into 13 bytes of a 15-byte field, and the last two bytes of the stored
// name are zeroed.
constexpr int kNameStored = 15, kNameKept = 13, kVersionStored = 11;
constexpr int kStatusValues = 30;

// Firmware step codes of the head frame.
constexpr unsigned kFwApply = '6', kFwStart = '7', kFwData = '8', kFwEnd = '9', kFwDspInfo = ':',
                   kFwDspData = ';', kFwDspEnd = '<';
constexpr int kFirmwareDoneParam = 0x39;
}  // namespace

int CKTVCommand::OnUsbReport(std::span<const std::uint8_t> report) {
  // A report of one byte or less carries no data after the report id; otherwise only the bytes
  // after the id are gathered.
  if (report.size() <= 1) return 0;
  return ReceiveBytes(report.subspan(1));
}

int CKTVCommand::OnNetworkBytes(std::span<const std::uint8_t> chunk) {
  qCDebug(lcLink) << "network bytes" << chunk.size();
  const int nResult = ReceiveBytes(chunk);
  qCDebug(lcLink) << "network bytes handled" << nResult;
  return nResult;
}

int CKTVCommand::ReceiveBytes(std::span<const std::uint8_t> chunk) {
  Lock lock(g_csSend);
  // Cleared on every call, so LastWasRejection only describes a frame completed in this chunk.
  m_byCheck = 0;
  m_bLastRejected = false;
  if (chunk.empty()) return 0;

  std::size_t i = 0;
  if (!m_bSynced) {
    // The start byte counts only right after exactly kFrameSyncCount sync bytes. Because the count
    // survives between chunks, a sync run split across two reads still finds the start, but a
    // longer run does not.
    for (; i < chunk.size(); ++i) {
      const std::uint8_t b = chunk[i];
      if (b == lumora::model::kFrameSync) {
        ++m_nSyncCount;
      } else if (b == lumora::model::kFrameStart &&
                 m_nSyncCount == lumora::model::kFrameSyncCount) {
        m_bSynced = true;
        m_nSyncCount = 0;
        break;
      } else {
        m_nSyncCount = 0;
      }
    }
    if (!m_bSynced) return 0;
  }

  // Never more than the frame buffer holds; what lies beyond a frame is not used anyway.
  const std::size_t nRoom = static_cast<std::size_t>(kRxFrameSize - m_nStored);
  // If the start was found in this chunk, i still points at it, so it lands in m_RxFrame[0] and
  // the header offsets line up. On later chunks i is 0.
  const std::size_t nTake = std::min(chunk.size() - i, nRoom);
  std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(i), nTake, m_RxFrame.begin() + m_nStored);
  m_nStored += static_cast<int>(nTake);
  // The length sits at bytes 9 and 10, so nothing is decided before the 13-byte minimum frame is
  // in.
  if (m_nStored < kRxOverhead) return 0;

  // Little-endian: the bytes 0x05 0x01 give a length of 261.
  m_nLength = m_RxFrame[kRxLength] | (m_RxFrame[kRxLength + 1] << 8);
  if (m_nLength > kMaxPayload) {
    // No reply of this device is that long: a corrupt length, so hunt for the next start.
    qCDebug(lcLink) << "reply length too long" << m_nLength;
    ResetReceiver();
    return 0;
  }
  // A 4-byte payload makes a 17-byte frame. A chunk that stops short returns 0, and the next chunk
  // keeps filling from m_nStored.
  m_nExpected = m_nLength + kRxOverhead;
  if (m_nExpected > m_nStored) return 0;

  qCDebug(lcLink) << "CmdCallback";
  const int nResult = CmdCallback();
  // Reset whatever the result, so bytes after the frame in this chunk are dropped and the next
  // chunk hunts for a new start.
  ResetReceiver();
  return nResult;
}

bool CKTVCommand::AnswersHead(const CSendData& head) const {
  using lumora::model::kKindRequest;
  const bool bRequest = HeadByte(head, FrameField::kKind) == kKindRequest;
  switch (m_nKind) {
    case lumora::model::kKindAck:
      return !bRequest;
    case lumora::model::kKindReject:
      return true;
    case lumora::model::kKindReply:
      // The reply's code byte is compared with the head's channel field.
      return bRequest && HeadByte(head, FrameField::kType) == m_nType &&
             HeadByte(head, FrameField::kChannel) == m_nCode;
    default:
      return false;
  }
}

std::span<const std::uint8_t> CKTVCommand::Payload() const {
  // The span stays inside m_RxFrame only because ReceiveBytes has already capped m_nLength at
  // kMaxPayload.
  return {m_RxFrame.data() + kRxPayload, static_cast<std::size_t>(m_nLength)};
}

void CKTVCommand::Post(lumora::link::LinkReport what, int nValue) {
  if (LinkView* pOwner = m_pOwner.load()) pOwner->Report(what, nValue);
}

int CKTVCommand::CmdCallback() {
  m_bLastRejected = false;
  const int nEnd = m_nExpected;
  m_byCheck = 0;
  // XOR over bytes 1 to nEnd-3, from after the start byte up to just before the check byte. For a
  // 13-byte frame with no payload this covers bytes 1..10; the check is at 11 and the end at 12.
  for (m_nPos = 1; m_nPos <= nEnd - 3; ++m_nPos) m_byCheck ^= m_RxFrame[m_nPos];
  if (m_RxFrame[nEnd - 1] != lumora::model::kFrameEnd || m_RxFrame[nEnd - 2] != m_byCheck) {
    qCDebug(lcLink) << "reply with a wrong end or check byte dropped";
    return 0;
  }
  m_nKind = m_RxFrame[kRxKind];
  m_nPreset = m_RxFrame[kRxPreset];
  m_nType = m_RxFrame[kRxType];
  m_nCode = m_RxFrame[kRxCode];
  m_nItem = m_RxFrame[kRxItem];

  // Progress for the head runs before it may be popped below, for acks, rejections and data
  // replies alike.
  CSendData* pHead = m_Queue.Head();
  const bool bAnswers = pHead && AnswersHead(*pHead);
  if (bAnswers) {
    qCDebug(lcLink) << "CmdCallback UpDataPGRange";
    UpDataPGRange(*pHead);
    qCDebug(lcLink) << "CmdCallback UpDataPGRange 结束";
  }

  switch (m_nKind) {
    case lumora::model::kKindAck:
      if (!bAnswers) {
        qCDebug(lcLink) << "acknowledgement that answers no queued frame ignored";
        return 0;
      }
      // NotifyHeadDone acts only on a notify frame; the pop that follows removes the head either
      // way.
      NotifyHeadDone(true);
      PopSentCommand();
      return 1;
    case lumora::model::kKindReject:
      m_bLastRejected = true;
      // A rejected notify frame has already been popped and reported as failed inside
      // NotifyHeadDone, and it is not retried. Without a head there is nothing to rewind.
      if (!pHead || NotifyHeadDone(false)) return 0;
      RewindHead();
      MarkHeadRejected();
      // Once the rejection count reaches kMaxRejects, the frame is dropped and the view gets
      // kLinkLost with kLostRejected.
      if (pHead->CountReject() >= kMaxRejects) {
        // The device will not take this frame: drop it rather than block every later one.
        qCWarning(lcLink) << "frame dropped after" << kMaxRejects << "rejections, type"
                          << HeadByte(*pHead, FrameField::kType) << "code"
                          << HeadByte(*pHead, FrameField::kChannel);
        PopSentCommand();
        Post(LinkReport::kLinkLost, kLostRejected);
      }
      return 0;
    case lumora::model::kKindReply: {
      if (!bAnswers) {
        qCDebug(lcLink) << "data reply that answers no queued request ignored";
        return 0;
      }
      const DataResult result = OnDataReply();
      if (result == DataResult::Pop) PopSentCommand();
      // Keep still answers 1: the reply was handled but the head stays queued. Only Refuse reports
      // 0.
      return result == DataResult::Refuse ? 0 : 1;
    }
    default:
      // Kinds other than ack, rejection and data reply count as handled and change nothing.
      return 1;
  }
}

CKTVCommand::DataResult CKTVCommand::OnDataReply() {
  // While the handshake is awaited, only a one-byte system handshake reply with payload 0 is
  // taken. Every other data reply is refused and the head stays in place.
  if (g_bHandshakeWait) {
    if (m_nType == lumora::model::kTypeSystem && m_nCode == kItemHandshake && m_nLength == 1 &&
        m_RxFrame[kRxPayload] == 0) {
      g_bHandshakeWait = false;
      return DataResult::Pop;
    }
    return DataResult::Refuse;
  }
  // An empty data payload marks the device firmware as outdated and keeps the head queued.
  if (m_nLength == 0) {
    g_bFirmwareOutdated = true;
    Post(LinkReport::kFirmwareOutdated);
    return DataResult::Keep;
  }
  switch (m_nType) {
    case lumora::model::kTypeMic:
    case lumora::model::kTypeEffect:
      return DataResult::Pop;
    case lumora::model::kTypeMusic:
      return OnInputBlockReply();
    case lumora::model::kTypeOutput:
      return OnOutputBlockReply();
    case lumora::model::kTypeSystem:
      return OnSystemReply();
    default:
      return DataResult::Keep;
  }
}

namespace {
// The image a block reply goes to: a stored preset for a stored-preset read of preset 1..6, the
// current image otherwise; null for a stored-preset read of a preset the device does not have.
PresetImage* ReplyTarget(int nPreset, int nItem) {
  // Item kStoredPresetRead with preset 3 goes to g_StoredPreset[2]. Preset 0, or any other item,
  // goes to the current image.
  if (nItem != lumora::model::kStoredPresetRead || nPreset == 0) return &g_CurPreset;
  if (nPreset > kStoredPresets) return nullptr;
  return &g_StoredPreset[nPreset - 1];
}
}  // namespace

CKTVCommand::DataResult CKTVCommand::OnInputBlockReply() {
  PresetImage* pImage = ReplyTarget(m_nPreset, m_nItem);
  // Code and length are checked first, so the copy stays inside one music block of an existing
  // input.
  if (!pImage || m_nCode >= kMusicInputs || m_nLength > static_cast<int>(MusicBlock::kSize)) {
    qCDebug(lcLink) << "input block reply out of range refused";
    return DataResult::Refuse;
  }
  // Only blocks into the current image open or number a read.
  if (pImage == &g_CurPreset) NoteImageBlock();
  std::ranges::copy(Payload(), pImage->music[static_cast<std::size_t>(m_nCode)].data());
  return DataResult::Pop;
}

CKTVCommand::DataResult CKTVCommand::OnOutputBlockReply() {
  PresetImage* pImage = ReplyTarget(m_nPreset, m_nItem);
  if (!pImage || m_nCode >= kOutputs || m_nLength > static_cast<int>(OutBlock::kSize)) {
    qCDebug(lcLink) << "output block reply out of range refused";
    return DataResult::Refuse;
  }
  if (pImage == &g_CurPreset) NoteImageBlock();
  std::ranges::copy(Payload(), pImage->out[static_cast<std::size_t>(m_nCode)].data());
  // The last output block ends a read. For the current image it closes the open read. A plain read
  // reports kDeviceReadDone with its preset; a stored-preset read reports kPresetsReadDone only at
  // the last preset, or kDeviceReadDone for preset 0.
  if (m_nCode == kOutputs - 1) {
    if (pImage == &g_CurPreset) m_imageRead.bOpen = false;
    if (m_nItem != lumora::model::kStoredPresetRead)
      Post(LinkReport::kDeviceReadDone, m_nPreset);
    else if (m_nPreset == kStoredPresets)
      Post(LinkReport::kPresetsReadDone, kStoredPresets);
    else if (m_nPreset == 0)
      Post(LinkReport::kDeviceReadDone);
  }
  return DataResult::Pop;
}

void CKTVCommand::NoteImageBlock() {
  // Later blocks of an open read keep its number; the first block after a read has closed starts
  // the next number.
  if (m_imageRead.bOpen) return;
  m_imageRead.bOpen = true;
  ++m_imageRead.nNumber;
}

CKTVCommand::ImageRead CKTVCommand::CurrentImageRead() const {
  Lock lock(g_csSend);
  return m_imageRead;
}

CKTVCommand::DataResult CKTVCommand::OnStatusReply() {
  if (m_nLength > kStatusValues) {
    qCDebug(lcLink) << "status reply too long refused";
    return DataResult::Refuse;
  }
  const auto payload = Payload();
  // Only m_nLength values are written; values beyond them keep whatever an earlier reply left.
  for (std::size_t i = 0; i < payload.size(); ++i) g_nRxSystem[i] = payload[i];
  Post(LinkReport::kDeviceStatus, m_nLength);
  return DataResult::Pop;
}

CKTVCommand::DataResult CKTVCommand::OnSystemReply() {
  const auto payload = Payload();
  // Copies at most nSize payload bytes into the field and zero-fills the rest of nSize.
  auto copyField = [&](std::uint8_t* pField, std::size_t nSize) {
    const std::size_t n = std::min(nSize, payload.size());
    std::copy_n(payload.begin(), n, pField);
    std::fill(pField + n, pField + nSize, std::uint8_t{0});
  };
  // Items that always take eight bytes refuse a shorter payload.
  auto copyEight = [&](auto& field) {
    if (payload.size() < field.size()) return DataResult::Refuse;
    std::copy_n(payload.begin(), field.size(), field.begin());
    return DataResult::Pop;
  };

  switch (m_nCode) {
    case kItemName: {
      if (m_nPreset > kStoredPresets) return DataResult::Refuse;
      // Preset 0 names the current image, and 1..kStoredPresets a stored one.
      auto& name = m_nPreset == 0 ? g_CurPreset.name : g_StoredPreset[m_nPreset - 1].name;
      std::uint8_t field[kNameStored];
      copyField(field, kNameKept);
      for (int i = 0; i < kNameKept; ++i)
        name[i] = (field[i] >= 0x20 && field[i] <= 0x7F) ? field[i] : 0;
      name[kNameKept] = name[kNameKept + 1] = 0;
      return DataResult::Pop;
    }
    case kItemSourceSet:
    case kItemSystemData:
      // Bytes the user set after this read was sent keep the user's value.
      if (payload.size() < 8) return DataResult::Refuse;
      lumora::model::TakeSystemItemReply(m_nCode, payload.first<8>());
      return DataResult::Pop;
    case kItemStatus:
      return OnStatusReply();
    case kItemVersion:
      copyField(g_DevSys.version.data(), kVersionStored);
      Post(LinkReport::kDeviceVersion);
      return DataResult::Pop;
    case kItemSpkType:
    case kItemExtra: {
      const DataResult result =
          copyEight(m_nCode == kItemSpkType ? g_DevSys.system_spk_type : g_DevSys.system_extra);
      // Posted, not sent: the view's handler queues frames and takes g_csSend, which this
      // worker holds. A read of the roles and then the extra item is one system block: it is
      // announced (and corrected) once, when the extra item has come.
      if (result == DataResult::Pop && !(m_nCode == kItemSpkType && ExtraReadFollows()))
        SystemUpdated();
      return result;
    }
    case kItemCurPreset: {
      // A current preset of 0 leaves the current name unchanged. Presets 1..kStoredPresets copy
      // that preset's whole 15-byte name into the current image.
      const int a = payload[0];
      if (a > kStoredPresets) return DataResult::Refuse;
      if (a != 0)
        std::copy_n(g_StoredPreset[a - 1].name.begin(), kNameStored, g_CurPreset.name.begin());
      g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(a);
      return DataResult::Pop;
    }
    case kItemSoundDelay:
      // A delay payload longer than the field is refused; a shorter one overwrites only the
      // leading bytes.
      if (payload.size() > g_DevSys.sound_delay_field.size()) return DataResult::Refuse;
      std::ranges::copy(payload, g_DevSys.sound_delay_field.begin());
      SystemUpdated();
      return DataResult::Pop;
    default:
      // Unknown system items are popped without storing anything, so they cannot hold up the
      // queue.
      return DataResult::Pop;
  }
}

bool CKTVCommand::ExtraReadFollows() const {
  // At(1) is the frame queued right behind the head.
  const CSendData* pNext = m_Queue.At(1);
  return pNext && HeadByte(*pNext, FrameField::kKind) == lumora::model::kKindRequest &&
         HeadByte(*pNext, FrameField::kType) == lumora::model::kTypeSystem &&
         HeadByte(*pNext, FrameField::kChannel) == kItemExtra;
}

void CKTVCommand::SystemUpdated() {
  // The hook runs on this worker while it holds g_csSend, before the view hears kSystemUpdated.
  if (m_fnSystemUpdate) m_fnSystemUpdate();
  Post(LinkReport::kSystemUpdated);
}

void CKTVCommand::UpDataPGRange(const CSendData& head) {
  // A head that ends a transfer only reports kTransferDone and skips every other progress step.
  if (head.GetEndsTransfer()) {
    Post(LinkReport::kTransferDone);
    return;
  }
  if (head.GetProgressPos() == 0) return;
  // Frames without a firmware code drive the ordinary transfer progress. A finished last write
  // posts kTransferDone with 1, and a finished last read posts it with 0.
  if (head.GetCode() == 0) {
    if (LinkView* pOwner = m_pOwner.load()) pOwner->SetTransferProgress(head.GetProgressPos());
    if (head.IsLastWriteDone()) Post(LinkReport::kTransferDone, 1);
    if (head.IsLastReadDone()) Post(LinkReport::kTransferDone);
    return;
  }

  UpgradeProgress* pBar = g_pUpgradeProgress.load();
  // The firmware bar moves one step per answered packet. Without a bar the position stays 0.
  int nPos = pBar ? pBar->Pos() + 1 : 0;
  const int nUpper = pBar ? pBar->Upper() : 0;
  auto text = [&](const char* pszCn, const char* pszEn) {
    if (pBar && !g_bUpgradeClosing) pBar->SetText(g_bChineseUi ? pszCn : pszEn);
  };
  auto finish = [&] {
    text(g_strFwDoneCn, g_strFwDoneEn);
    // Pins the bar at its upper end and posts kFirmwareDone with 0x39.
    nPos = nUpper;
    Post(LinkReport::kFirmwareDone, kFirmwareDoneParam);
  };
  switch (head.GetCode()) {
    case kFwApply:
      text(g_strFwBeginCn, g_strFwBeginEn);
      m_bFwLatch = false;
      break;
    case kFwStart:
      m_bFwLatch = false;
      break;
    case kFwData:
      // The latch lets only the first data packet of a run set the text. If the step would reach
      // the upper end, it is held one below: with an upper end of 100 and position 99, nPos goes
      // to 100 and back to 99.
      if (!m_bFwLatch) {
        text(g_strFwProgrammingCn, g_strFwProgrammingEn);
        if (nPos == nUpper) --nPos;
        m_bFwLatch = true;
      }
      break;
    case kFwEnd:
      m_bFwLatch = false;
      g_bFirmwareDone = true;
      finish();
      break;
    case kFwDspInfo:
      text(g_strFwProgrammingCn, g_strFwProgrammingEn);
      m_bFwLatch = true;
      break;
    case kFwDspData:
      text(g_strFwProgrammingCn, g_strFwProgrammingEn);
      if (nPos == nUpper) --nPos;
      m_bFwLatch = true;
      break;
    case kFwDspEnd:
      m_bFwLatch = false;
      // Without an MCU part, the DSP end finishes the update; otherwise finishing waits for a
      // kFwEnd packet.
      if (!g_bFirmwareHasMcu) finish();
      break;
    default:
      break;
  }
  // While g_bUpgradeClosing is set, neither the text nor the position reaches the bar.
  if (pBar && !g_bUpgradeClosing) pBar->SetPos(nPos);
}
