// The view's command engine: the send queue, and the receiver state of the reply side.
//
// Every operation takes the send lock g_csSend itself (it is recursive, so a caller that already
// holds it around building and queueing loses nothing). A pointer from GetHead stays valid only
// while the caller holds g_csSend: another thread may pop or clear the queue otherwise.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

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
  // arguments) is not queued and false comes back.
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
  // For a notify-on-reply head: on failure pops it first, then posts WM_NETWORK_SETTINGS_DONE
  // (0, bOk) to the owner and returns true. Any other head, or none: false, nothing done.
  bool NotifyHeadDone(bool bOk);

  // Forgets a reply being gathered.
  void ResetReceiver();

 protected:
  CSendDataQueue m_Queue;
  std::atomic<LinkView*> m_pOwner{nullptr};

  // Receiver state of the reply side (written by the I/O worker under g_csSend).
  std::array<std::uint8_t, kRxFrameSize> m_RxFrame{};  // the reply from its start byte on
  int m_nStored = 0;                                   // bytes in m_RxFrame
  bool m_bSynced = false;                              // start found, gathering
};
