// The link controller's side of the whole-preset transfers: the link test before anything is
// queued, and the transmission window once the frames are in the queue. What is queued, and in
// which order, is CPresetTransfers'. GUI thread.
#include "link/LinkController.h"
#include "model/Globals.h"

using lumora::model::SendLock;

void LinkController::ShowBulkTransfer() {
  m_nProgressCount = m_Transfers.m_nProgressCount;
  m_ops.ResetTransferProgress(m_Transfers.m_nProgressRange);
  g_bShowTransfer = true;
  // Started from the device-preset dialog when it is open; the window disables it.
  m_ops.ShowProgress(true);
}

bool LinkController::SendAllToDevice(int nPreset, bool bFromModel) {
  if (!m_bLinked) {
    // The current preset is sent by loads and the lock, which stay quiet offline; storing into a
    // device slot is the user's explicit request, so that one says why nothing happened.
    if (nPreset != 0) ShowConnectFailed();
    return false;
  }
  SendLock lock(g_csSend);
  m_Transfers.SendAllToDevice(nPreset, bFromModel, &m_data);
  ShowBulkTransfer();
  return true;
}

void LinkController::SendAllPresets() {
  if (!m_bLinked) return;
  SendLock lock(g_csSend);
  m_Transfers.SendAllPresets();
  ShowBulkTransfer();
}

bool LinkController::QueueStoredPresetReads() {
  if (!m_bLinked) {
    ShowConnectFailed();
    return false;
  }
  SendLock lock(g_csSend);
  m_Transfers.QueueStoredPresetReads();
  ShowBulkTransfer();
  return true;
}
