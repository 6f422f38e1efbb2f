// The view's command engine: the send queue, and the receiver state of the reply side.
//
// Every operation takes the send lock g_csSend itself (it is recursive, so a caller that already
// holds it around building and queueing loses nothing). A pointer from GetHead stays valid only
// while the caller holds g_csSend: another thread may pop or clear the queue otherwise.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "link/LinkView.h"
#include "link/SendDataQueue.h"
#include "model/frames/SendData.h"

class CKTVCommand {
 public:
  // The longest reply frame counted from its start byte.
  static constexpr int kRxFrameSize = 400;

  CKTVCommand() = default;
  virtual ~CKTVCommand() = default;
  CKTVCommand(const CKTVCommand&) = delete;
  CKTVCommand& operator=(const CKTVCommand&) = delete;

  // The view that receives the link's messages; may be null (nothing is posted).
  void SetOwner(LinkView* pOwner) { m_pOwner = pOwner; }
  LinkView* GetOwner() const { return m_pOwner; }

  // Appends at the tail; the queue owns the frame. A null frame (a builder refused its
  // arguments) is not queued and false comes back; so is any frame but a firmware packet while
  // update mode (g_bIapMode) is on.
  bool QueueCommand(std::unique_ptr<CSendData> pData);
  // The frame in flight, or null when the queue is empty.
  CSendData* GetHead();
  int GetQueueCount();
  // Frees and removes the head; nothing on an empty queue.
  void PopSentCommand();
  // Frees every queued frame and resets the receiver, so half a reply cannot be taken for the
  // start of the next one.
  void ClearQueue();
  // The head will be written again from its first byte.
  void RewindHead();
  // Records that the device rejected the head; nothing on an empty queue.
  void MarkHeadRejected();
  // For a notify-on-reply head: on failure pops it first, then reports kNetworkSettingsDone
  // (bOk) to the owner and returns true. Any other head, or none: false, nothing done.
  bool NotifyHeadDone(bool bOk);

  // Run on the I/O worker, under g_csSend, when system item 6, 8 or 64 has been stored and just
  // before kSystemUpdated is reported: the owner queues its corrections here, so nothing
  // has to wait for the GUI thread while the lock is held.
  void SetSystemUpdateHook(std::function<void()> fn) { m_fnSystemUpdate = std::move(fn); }

  // Forgets a reply being gathered.
  void ResetReceiver();

  // ---- Reply side, run by the I/O worker. Each takes g_csSend for its parse work.
  // A 65-byte input report: its bytes 1..64 go to ReceiveBytes.
  int OnUsbReport(std::span<const std::uint8_t> report);
  // Whatever one network receive returned.
  int OnNetworkBytes(std::span<const std::uint8_t> chunk);
  // Gathers a chunk: 0 while no complete frame is in, else the result of CmdCallback (1 handled,
  // 0 corrupt, rejected or refused). Bytes after a complete frame in the same chunk are dropped.
  int ReceiveBytes(std::span<const std::uint8_t> chunk);
  // The last complete frame was a rejection: the head has been rewound (or dropped after too many
  // rejections), so the transport ends its read and the next step writes it again.
  bool LastWasRejection() const { return m_bLastRejected; }

  // The reads into the current image, numbered: a read is open from its first block into the
  // image until its last output block (reported as kDeviceReadDone). Written by the worker and
  // read by the GUI thread, both under g_csSend: the read-done handler takes the image only while
  // it is still that read's, with no later read begun.
  struct ImageRead {
    int nNumber = 0;
    bool bOpen = false;
  };
  ImageRead CurrentImageRead() const;

  // A frame rejected this many times is dropped, and the link reported lost.
  static constexpr int kMaxRejects = 2;
  // Value of the link-lost report when a frame was dropped after repeated rejections.
  static constexpr int kLostRejected = 3;

 protected:
  // Checks and dispatches the gathered frame of m_nExpected bytes.
  int CmdCallback();
  // Progress and firmware-step handling for the head frame.
  void UpDataPGRange(const CSendData& head);
  // What the data reply did: popped (handled), kept the head, or refused it (nothing stored).
  enum class DataResult { Pop, Keep, Refuse };
  DataResult OnDataReply();
  DataResult OnInputBlockReply();
  DataResult OnOutputBlockReply();
  DataResult OnSystemReply();
  DataResult OnStatusReply();
  // The reply answers this head: a data reply its request of the same block type and code, an
  // acknowledgement a frame that is not a request, a rejection any frame.
  bool AnswersHead(const CSendData& head) const;
  std::span<const std::uint8_t> Payload() const;
  void SystemUpdated();
  // The frame after the head asks for the extra system item: the system read goes on.
  bool ExtraReadFollows() const;
  // A block of a read has landed in the current image: the read is open, numbered if new.
  void NoteImageBlock();
  void Post(lumora::link::LinkReport what, int nValue = 0);

  CSendDataQueue m_Queue;
  std::atomic<LinkView*> m_pOwner{nullptr};
  std::function<void()> m_fnSystemUpdate;  // set before the worker starts

  // Receiver state of the reply side (written by the I/O worker under g_csSend).
  std::array<std::uint8_t, kRxFrameSize> m_RxFrame{};  // the reply from its start byte on
  int m_nStored = 0;                                   // bytes in m_RxFrame
  bool m_bSynced = false;                              // start found, gathering
  int m_nExpected = 0;   // N + 13 of the frame being gathered, once 13 bytes are in
  int m_nSyncCount = 0;  // consecutive sync bytes seen while hunting; survives chunks
  int m_nPos = 0;        // read position while a payload is copied
  int m_nLength = 0;     // payload length N
  int m_nKind = 0, m_nType = 0, m_nPreset = 0, m_nCode = 0, m_nItem = 0;
  std::uint8_t m_byCheck = 0;  // running XOR
  bool m_bFwLatch = false;     // firmware progress latch
  bool m_bLastRejected = false;
  ImageRead m_imageRead;  // under g_csSend
};
