/*
 * Implements the send-queue half of CKTVCommand. Each operation takes g_csSend through SendLock
 * and then acts on the queue, its head or the receiver state. RewindHead and MarkHeadRejected
 * check that there is a head before touching it.
 */
#include "link/KTVCommand.h"

#include <mutex>

#include "model/Globals.h"

namespace {
using Lock = lumora::model::SendLock;
}  // namespace

bool CKTVCommand::QueueCommand(std::unique_ptr<CSendData> pData) {
  if (!pData) return false;
  // During a firmware update the loader takes nothing but firmware packets (they carry a code).
  if (g_bIapMode && pData->GetCode() == 0) return false;
  Lock lock(g_csSend);
  m_Queue.Append(std::move(pData));
  return true;
}

CSendData* CKTVCommand::GetHead() {
  Lock lock(g_csSend);
  return m_Queue.Head();
}

int CKTVCommand::GetQueueCount() {
  Lock lock(g_csSend);
  return static_cast<int>(m_Queue.Count());
}

void CKTVCommand::PopSentCommand() {
  Lock lock(g_csSend);
  m_Queue.PopHead();
}

void CKTVCommand::ClearQueue() {
  Lock lock(g_csSend);
  m_Queue.Clear();
  // ResetReceiver takes g_csSend a second time; this works because the lock is recursive.
  ResetReceiver();
}

void CKTVCommand::RewindHead() {
  Lock lock(g_csSend);
  if (CSendData* pHead = m_Queue.Head()) pHead->RewindCursor();
}

void CKTVCommand::MarkHeadRejected() {
  Lock lock(g_csSend);
  if (CSendData* pHead = m_Queue.Head()) pHead->SetRejected(true);
}

bool CKTVCommand::NotifyHeadDone(bool bOk) {
  Lock lock(g_csSend);
  CSendData* pHead = m_Queue.Head();
  if (!pHead || !pHead->IsNotify()) return false;
  // On failure the notify frame is popped before the report, so the view never sees it still
  // queued. On success the caller pops it afterwards.
  if (!bOk) m_Queue.PopHead();
  if (LinkView* pOwner = m_pOwner.load())
    pOwner->Report(lumora::link::LinkReport::kNetworkSettingsDone, bOk ? 1 : 0);
  return true;
}

void CKTVCommand::ResetReceiver() {
  Lock lock(g_csSend);
  m_nStored = 0;
  m_bSynced = false;
  m_nSyncCount = 0;
  m_RxFrame.fill(0);
}
