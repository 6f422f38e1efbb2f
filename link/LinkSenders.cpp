// The parameter senders of the view: system items, speaker roles, whole-channel sends wrapped in
// a mute, and the EQ copies and resets. The model makes each change (model/RoleEdits,
// model/EqEdits); here it gets its frames. GUI thread; every queueing happens under g_csSend,
// and a mute ... unmute sequence is queued in the same holding as the change, so the worker
// never sends half of it.
#include "link/LinkController.h"
#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/EqEdits.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/RoleEdits.h"
#include "model/frames/DeviceFrame.h"

using lumora::ModelEvent;
using lumora::model::SendLock;
using namespace lumora::link;

void LinkController::SendCommand(int nCommand, int nIndex) {
  if (!m_bLinked) return;
  SendLock lock(g_csSend);
  auto pFrame = BuildType9Frame(nCommand, nIndex);
  if (!pFrame) return;
  const bool bWifiReset = nCommand == kItemWifiReset;
  if (bWifiReset) pFrame->SetNotify(true);
  m_KTVCommand.QueueCommand(std::move(pFrame));
  if (bWifiReset) {
    g_bShowTransfer = true;
    m_ops.StartFixedProgress();
    m_ops.ShowProgress(true);
  }
  if (nCommand == kItemFactoryReset) QueueReadAfterReset();
}

void LinkController::QueueReadAfterReset() {
  // The processor restarts in its factory state: what the pages still mark for sending belongs
  // to the state it has left. Once it answers again (the queue sends the next frame only after
  // the reset's reply) it is read as at a connection: its version first, whose report reads the
  // system block and the current image (OnDeviceVersion). No handshake: its wait would refuse a
  // reply to a request already on its way.
  m_data.SetAllDirty(false);
  m_nProgressCount = 0;
  m_KTVCommand.QueueCommand(BuildSystemRequestFrame(kItemVersion, 0));
}

void LinkController::SetMasterDirty(bool bSet) { g_bMasterDirty = bSet && m_bLinked; }

void LinkController::SetSourceSetDirty(bool bSet) { g_bSourceSetDirty = bSet && m_bLinked; }

void LinkController::MuteForTransfer(bool bRestore) {
  std::uint8_t& byOn = g_DevSys.system_data[kMasterOnByte];
  if (bRestore) {
    byOn = m_nSavedMasterOn;
  } else {
    m_nSavedMasterOn = byOn;
    byOn = 0;
  }
  m_KTVCommand.QueueCommand(BuildType9Frame(kItemSystemData, 0));
}

void LinkController::SendSpeakerRoles(int nOutput, int nMode) {
  SendLock lock(g_csSend);
  if (nMode == 0) {
    CKTV_OutData* pOut = lumora::model::ApplyOutputRole(m_data, nOutput);
    if (!pOut || !m_bLinked) return;
    MuteForTransfer(false);
    m_KTVCommand.QueueCommand(BuildType9Frame(kItemSpkType, 0));
    m_KTVCommand.QueueCommand(pOut->WriteCrossoverItemDirect());
    MuteForTransfer(true);
  } else if (nMode == 1 && m_bLinked) {
    MuteForTransfer(false);
    m_KTVCommand.QueueCommand(BuildType9Frame(kItemSpkType, 0));
    for (int i = 0; i < kOutputs; ++i)
      if (CKTV_OutData* pOut = m_data.GetOutput(i))
        m_KTVCommand.QueueCommand(pOut->WriteCrossoverItemDirect());
    MuteForTransfer(true);
  }
}

void LinkController::DeleteCurrentPreset(int nPreset) {
  if (!m_bLinked) return;
  SendLock lock(g_csSend);
  m_KTVCommand.QueueCommand(BuildType9Frame(kItemName, nPreset));
  g_DevSys.cur_password_data[0] = 0;
  m_KTVCommand.QueueCommand(BuildType9Frame(kItemCurPreset, 0));
}

void LinkController::RefreshInputPanel() {
  // The mixer source or its availability changed. The input page knows which input it shows and
  // whether it is the page showing; the link reads neither.
  m_events.Dispatch({ModelEvent::kInputTitle, -1, 0});
}

void LinkController::SendInputChannel(int nInput) {
  if (!m_bLinked) return;
  CMusic_InData* pIn = m_data.GetMusicInput(nInput);
  if (!pIn) return;
  SendLock lock(g_csSend);
  MuteForTransfer(false);
  m_nSavedChannelOn = pIn->GetOn();
  pIn->SetOn(0);
  pIn->SetLevelDirty(false);
  m_KTVCommand.QueueCommand(pIn->WriteLevelItem(true));
  pIn->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockMusic, nInput, true, true));
  pIn->SetOn(m_nSavedChannelOn);
  pIn->SetLevelDirty(false);
  m_KTVCommand.QueueCommand(pIn->WriteLevelItem(true));
  MuteForTransfer(true);
}

void LinkController::SendOutputChannel(int nOutput) {
  if (!m_bLinked) return;
  CKTV_OutData* pOut = m_data.GetOutput(nOutput);
  if (!pOut) return;
  SendLock lock(g_csSend);
  m_nSavedChannelOn = pOut->GetOn();
  pOut->SetOn(0);
  pOut->SetLevelDirty(false);
  m_KTVCommand.QueueCommand(pOut->WriteLevelItem(true));
  pOut->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockOutput, nOutput, true, true));
  pOut->SetOn(static_cast<std::uint8_t>(m_nSavedChannelOn));
  pOut->SetLevelDirty(false);
  m_KTVCommand.QueueCommand(pOut->WriteLevelItem(true));
}

void LinkController::QueueOutputBlock(int nOutput) {
  m_data.GetOutput(nOutput)->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockOutput, nOutput, true, true));
}

void LinkController::CopyOutputEq(int nFrom, int nTo) {
  SendLock lock(g_csSend);
  if (!lumora::model::CopyOutputEq(m_data, nFrom, nTo) || !m_bLinked) return;
  QueueOutputBlock(nTo);
}

void LinkController::PasteOutputEq(int nFrom, int nTo) {
  SendLock lock(g_csSend);
  if (!lumora::model::PasteOutputEq(m_data, nFrom, nTo) || !m_bLinked) return;
  MuteForTransfer(false);
  QueueOutputBlock(nTo);
  MuteForTransfer(true);
}

void LinkController::ResetOutputEq(int nOutput) {
  SendLock lock(g_csSend);
  if (!lumora::model::ResetOutputEq(m_data, nOutput) || !m_bLinked) return;
  QueueOutputBlock(nOutput);
}

void LinkController::ResetLinkedOutputEq(int nCur) {
  if (nCur < 0 || nCur >= kOutputs) return;
  {
    SendLock lock(g_csSend);
    MuteForTransfer(false);
    for (const int nOutput : lumora::model::ResetLinkedOutputEq(m_data, nCur))
      if (m_bLinked) QueueOutputBlock(nOutput);
    MuteForTransfer(true);
  }
  m_events.Dispatch({ModelEvent::kOutputEqReset, nCur, 0});
}

void LinkController::ResetInputEq(int nInput) {
  {
    SendLock lock(g_csSend);
    if (!lumora::model::ResetInputEq(m_data, nInput)) return;
    if (m_bLinked) {
      MuteForTransfer(false);
      m_data.GetMusicInput(nInput)->FillDeviceImage();
      m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockMusic, nInput, true, true));
      MuteForTransfer(true);
    }
  }
  m_events.Dispatch({ModelEvent::kInputEqReset, nInput, 0});
}

void LinkController::SetOutputMixDefaults(int nOutput, int nType) {
  lumora::model::WriteMixDefaults(m_data, nOutput, nType);
}
