// The parameter senders of the view: system items, speaker roles, whole-channel sends wrapped in
// a mute, and the EQ copies and resets. GUI thread; every queueing happens under g_csSend, and a
// mute ... unmute sequence is queued within one holding, so the worker never sends half of it.
#include <array>

#include "link/LinkController.h"
#include "link/SystemItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "model/frames/DeviceFrame.h"

using lumora::ModelEvent;
using lumora::model::SendLock;
using namespace lumora::link;

namespace {
constexpr int kMixBytes = 14;
constexpr int kOutputBands = 31;
constexpr int kInputLowBands = 15;
constexpr std::uint8_t kSlopeOff = 8;
constexpr std::uint8_t kSlope12 = 1;
constexpr std::size_t kHighPassSlope = 3;  // of the crossover record

bool IsTweeterRole(int nRole) {
  return nRole == 1 || nRole == 7 || nRole == 13 || nRole == 16 || nRole == 19;
}

// Input-mix defaults by speaker type: high-level 1..6, Bluetooth L, R, AUX 1..6.
std::array<std::uint8_t, kMixBytes> MixDefaults(int nType) {
  auto row = [](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t l,
                std::uint8_t r) {
    return std::array<std::uint8_t, kMixBytes>{a, b, c, d, 0, 0, l, r, a, b, c, d, 0, 0};
  };
  if (nType >= 1 && nType <= 6) return row(100, 0, 0, 0, 100, 0);
  if (nType >= 7 && nType <= 12) return row(0, 100, 0, 0, 0, 100);
  if (nType >= 13 && nType <= 15) return row(0, 0, 100, 0, 100, 0);
  if (nType >= 16 && nType <= 18) return row(0, 0, 0, 100, 0, 100);
  if (nType >= 19 && nType <= 21) return row(50, 50, 0, 0, 50, 50);
  if (nType == 22 || nType == 25) return row(100, 0, 0, 0, 100, 0);
  if (nType == 23 || nType == 26) return row(0, 100, 0, 0, 0, 100);
  if (nType == 24) return row(100, 100, 0, 0, 100, 100);
  return {};
}
}  // namespace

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
}

void LinkController::SetMasterDirty(bool bSet) { g_bMasterDirty = bSet && m_bLinked; }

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
    if (nOutput < 0 || nOutput >= kOutputs) return;
    CKTV_OutData* pOut = m_data.GetOutput(nOutput);
    if (!pOut) return;
    pOut->SetSpeakerType(g_byRoleState[kRoleOfOutput + nOutput]);
    if (!m_bLinked) return;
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

void LinkController::CopyOutputEq(int nFrom, int nTo) {
  CKTV_OutData* pFrom = m_data.GetOutput(nFrom);
  CKTV_OutData* pTo = m_data.GetOutput(nTo);
  if (!pFrom || !pTo) return;
  pTo->CopyEqFrom(*pFrom);
  if (!m_bLinked) return;
  pTo->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockOutput, nTo, true, true));
}

void LinkController::PasteOutputEq(int nFrom, int nTo) {
  CKTV_OutData* pFrom = m_data.GetOutput(nFrom);
  CKTV_OutData* pTo = m_data.GetOutput(nTo);
  if (!pFrom || !pTo) return;
  SendLock lock(g_csSend);
  pTo->CopyEqFrom(*pFrom);
  if (IsTweeterRole(g_byRoleState[kRoleOfOutput + nTo])) {
    // A tweeter never gets a high-pass switched off by a paste.
    std::uint8_t rec[8];
    pTo->GetCrossoverRecord(rec);
    if (rec[kHighPassSlope] == kSlopeOff) rec[kHighPassSlope] = kSlope12;
    pTo->LoadCrossover(rec);
  }
  if (!m_bLinked) return;
  MuteForTransfer(false);
  pTo->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockOutput, nTo, true, true));
  MuteForTransfer(true);
}

void LinkController::ResetOutputEq(int nOutput) {
  CKTV_OutData* pOut = m_data.GetOutput(nOutput);
  if (!pOut) return;
  for (int i = 0; i < kOutputBands; ++i)
    if (CFilter* pBand = pOut->GetBand(i)) pBand->ResetBand(g_nThirdOctFreq[i]);
  if (!m_bLinked) return;
  pOut->FillDeviceImage();
  m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockOutput, nOutput, true, true));
}

void LinkController::ResetLinkedOutputEq(int nCur) {
  if (nCur < 0 || nCur >= kOutputs) return;
  {
    SendLock lock(g_csSend);
    MuteForTransfer(false);
    ResetOutputEq(nCur);
    for (int i = 0; i < kOutputs; ++i)
      if (i != nCur && g_nLinkGroup[i] == g_nLinkGroup[nCur]) ResetOutputEq(i);
    MuteForTransfer(true);
  }
  m_events.Dispatch({ModelEvent::kOutputEqReset, nCur, 0});
}

void LinkController::OnResetOutputEq() { ResetLinkedOutputEq(g_nCurOut); }

void LinkController::ResetInputEq(int nInput) {
  CMusic_InData* pIn = m_data.GetMusicInput(nInput);
  if (!pIn) return;
  {
    SendLock lock(g_csSend);
    for (int i = 0; i < pIn->GetBandCount() && i < kOutputBands; ++i)
      if (CFilter* pBand = pIn->GetBand(i))
        pBand->ResetBand(i < kInputLowBands ? g_nBandFreq15[i] : g_nThirdOctFreq[i]);
    if (m_bLinked) {
      MuteForTransfer(false);
      pIn->FillDeviceImage();
      m_KTVCommand.QueueCommand(BuildBlockFrame(0, kBlockMusic, nInput, true, true));
      MuteForTransfer(true);
    }
  }
  m_events.Dispatch({ModelEvent::kInputEqReset, nInput, 0});
}

void LinkController::SetOutputMixDefaults(int nOutput, int nType) {
  CKTV_OutData* pOut = m_data.GetOutput(nOutput);
  if (!pOut || nOutput < 0 || nOutput >= kOutputs) return;
  SendLock lock(g_csSend);
  std::uint8_t* pMix = g_CurPreset.out[static_cast<std::size_t>(nOutput)].data() + kMixSlot;
  if (nType >= 0 && nType <= 26) {
    const auto mix = MixDefaults(nType);
    std::copy(mix.begin(), mix.end(), pMix);
  }
  pOut->SetHiLevelMix1(pMix[0]);
  pOut->SetHiLevelMix2(pMix[1]);
  pOut->SetHiLevelMix3(pMix[2]);
  pOut->SetHiLevelMix4(pMix[3]);
  pOut->SetHiLevelMix5(pMix[4]);
  pOut->SetHiLevelMix6(pMix[5]);
  pOut->SetBluetoothMixL(pMix[6]);
  pOut->SetBluetoothMixR(pMix[7]);
  pOut->SetAuxMix1(pMix[8]);
  pOut->SetAuxMix2(pMix[9]);
  pOut->SetAuxMix3(pMix[10]);
  pOut->SetAuxMix4(pMix[11]);
  pOut->SetAuxMix5(pMix[12]);
  pOut->SetAuxMix6(pMix[13]);
}
