#include "model/KTVData.h"

#include <atomic>

#include "model/ChannelItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/ModelView.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "model/frames/DeviceFrame.h"

using lumora::model::SendLock;

namespace {
constexpr const char* kOutputNames[kOutputs] = {"FL", "FR", "SL", "SR", "Center", "ULF", "", ""};
// Gain that music input 1 starts with.
constexpr int kMusic1Gain = 450;
constexpr int kOutHpGraphKind = 12;

std::uint8_t& CurrentPresetNumber() { return g_DevSys.cur_password_data[0]; }
}  // namespace

void CKTV_MicRoute::Init() {
  CMIC_InData& mic = Append();
  mic.SetName("Mic 1");
  mic.SetIndex(0);
  mic.SetColor(g_clrMic1);
  mic.SetCurveColor(g_clrMic1);
  mic.BuildEq(8, 10);
}

void CKTV_MusicRoute::Init() {
  for (int i = 0; i < kMusicInputs; ++i) {
    CMusic_InData& m = Append();
    m.SetName("Music " + std::to_string(i + 1));
    m.SetIndex(i);
    m.SetColor(g_clrMusic[i]);
    m.SetCurveColor(g_clrMusic[i]);
    m.BuildEq(30, 32);
    if (i == 0)
      m.SetGain(kMusic1Gain);
    else
      m.SetShown(false);
  }
}

void CKTV_OutRoute::Init() {
  for (int i = 0; i < kOutputs; ++i) {
    CKTV_OutData& o = Append();
    o.SetName(kOutputNames[i]);
    o.SetIndex(static_cast<std::uint8_t>(i));
    o.SetColor(g_clrOut[i]);
    o.SetCurveColor(g_clrOut[i]);
    o.BuildEq(30, 32, kOutHpGraphKind, 20, 20000);
    o.SetSpeakerType(g_byRoleState[kRoleOfOutput + i]);
  }
}

CKTV_Data::CKTV_Data() { ResetOutputLinks(); }

void CKTV_Data::ResetOutputLinks() {
  SendLock lock(g_csSend);
  for (int i = 0; i < kOutputs; ++i) {
    g_nLinkGroup[i] = i;
    g_pOutData[i] = GetOutput(i);
  }
  g_bLinkOn = false;
}

void CKTV_Data::SetAllDirty(bool b) {
  SendLock lock(g_csSend);
  m_Effect.SetAllDirty(false);
  m_MicRoute.SetAllDirty(false);
  m_MusicRoute.SetAllDirty(false);
  m_OutRoute.SetAllDirty(false);
  g_bMasterDirty = b;
  g_bSourceSetDirty = false;
  lumora::model::ClearPendingBytes(lumora::kItemSourceSet);
  lumora::model::ClearPendingBytes(lumora::kItemSystemData);
}

void CKTV_Data::FillDeviceImage() {
  SendLock lock(g_csSend);
  m_Effect.FillDeviceImage();
  GetMicInput(0)->FillDeviceImage();
  for (int i = 0; i < kMusicInputs; ++i) GetMusicInput(i)->FillDeviceImage();
  for (int i = 0; i < kOutputs; ++i) GetOutput(i)->FillDeviceImage();
}

void CKTV_Data::LoadFromDeviceImage(const std::uint8_t* pImage, int nPreset) {
  SendLock lock(g_csSend);
  if (nPreset == 0 || nPreset == 6)
    m_Effect.LoadFromDeviceImage(pImage + PresetImage::kEffectOffset);
  m_MicRoute.LoadFromDeviceImage(pImage + PresetImage::kMicOffset, 0);
  for (int i = 0; i < kMusicInputs; ++i)
    m_MusicRoute.LoadFromDeviceImage(pImage + PresetImage::kMusicOffset + MusicBlock::kSize * i, i);
  for (int i = 0; i < kOutputs; ++i)
    m_OutRoute.LoadFromDeviceImage(pImage + PresetImage::kOutOffset + OutBlock::kSize * i, i);
}

void CKTV_Data::LayoutOutputCurves(lumora::platform::Rect rc) {
  for (int i = 0; i < kOutputs; ++i) GetOutput(i)->LayoutCurve(rc);
}

void CKTV_Data::LayoutMusicCurves(lumora::platform::Rect rc) {
  for (int i = 0; i < kMusicInputs; ++i) GetMusicInput(i)->LayoutCurve(rc);
}

void CKTV_Data::StoreCrossovers() {
  for (int i = 0; i < kOutputs; ++i) {
    std::uint8_t rec[8];
    GetOutput(i)->GetCrossoverRecord(rec);
    g_OutMapXover[i] = XoverRec::FromItem(rec);
  }
}

bool CKTV_Data::Serialize(lumora::platform::Archive& ar) {
  return m_Effect.Serialize(ar) && m_MicRoute.Serialize(ar) && m_MusicRoute.Serialize(ar) &&
         m_OutRoute.Serialize(ar);
}

// ---- The change walk.

std::unique_ptr<CSendData> CKTV_Data::PresetNameStep() {
  std::uint8_t* name = g_CurPreset.name.data();
  m_strName = BytesToString(name, PresetImage::kNameSize);
  if (m_strName != g_strCustom) {
    StringToField(name, PresetImage::kNameSize, g_strCustom);
  } else if (CurrentPresetNumber() != 0) {
    // The view has not shown the new name yet: send it again.
  } else if (g_strEmpty != g_strCustom) {
    g_strEmpty = g_strCustom;
    StringToField(name, PresetImage::kNameSize, g_strCustom);
  } else {
    return nullptr;
  }
  PostPresetNameNotice();
  return BuildType9Frame(lumora::kItemName, 0);
}

namespace {
// Steps a dirty band one octave toward its frequency and hands out its item.
template <typename Channel>
std::unique_ptr<CSendData> NextBand(Channel& c, int nBands) {
  for (int j = 0; j < nBands; ++j) {
    CFilter& f = *c.GetBand(j);
    if (!f.IsDirty()) continue;
    f.StepSentFreq(false);
    g_bBulkQueued = true;
    return c.WriteBandItem(j, f.GetIndex());
  }
  return nullptr;
}

// A group of items polled by the walk: its mark, how to clear it and its item writer.
template <typename Channel>
struct ItemGroup {
  bool (Channel::*isDirty)() const;
  void (Channel::*setDirty)(bool);
  std::unique_ptr<CSendData> (Channel::*write)(bool);
};

// The first marked group in table order: clears its mark, then writes its item, so an edit
// that marks again meanwhile is sent again.
template <typename Channel, std::size_t N>
std::unique_ptr<CSendData> NextGroup(Channel& c, const ItemGroup<Channel> (&groups)[N]) {
  for (const ItemGroup<Channel>& g : groups) {
    if (!(c.*g.isDirty)()) continue;
    (c.*g.setDirty)(false);
    g_bBulkQueued = true;
    return (c.*g.write)(true);
  }
  return nullptr;
}

constexpr ItemGroup<CMusic_InData> kMusicGroups[] = {
    {&CMusic_InData::IsLevelDirty, &CMusic_InData::SetLevelDirty, &CMusic_InData::WriteLevelItem},
    {&CMusic_InData::IsNoiseGateDirty, &CMusic_InData::SetNoiseGateDirty,
     &CMusic_InData::WriteNoiseGateItem}};
constexpr ItemGroup<CKTV_OutData> kOutLevelGroup[] = {
    {&CKTV_OutData::IsLevelDirty, &CKTV_OutData::SetLevelDirty, &CKTV_OutData::WriteLevelItem}};
constexpr ItemGroup<CKTV_OutData> kOutMixGroups[] = {
    {&CKTV_OutData::IsAuxMixDirty, &CKTV_OutData::SetAuxMixDirty, &CKTV_OutData::WriteAuxMixItem},
    {&CKTV_OutData::IsLimiterDirty, &CKTV_OutData::SetLimiterDirty,
     &CKTV_OutData::WriteLimiterItem},
    {&CKTV_OutData::IsSourceMixDirty, &CKTV_OutData::SetSourceMixDirty,
     &CKTV_OutData::WriteSourceMixItem}};
}  // namespace

std::unique_ptr<CSendData> CKTV_Data::MasterStep() {
  // A drag of the output page's master marks both items at every move: taking them in turn
  // keeps either from starving the other (the unmute in item 5, the volume in item 2). Each
  // mark is cleared before its frame is built from the image, so a value stored after the
  // build marks it again and its last value always leaves.
  std::atomic<bool>* marks[] = {&g_bSourceSetDirty, &g_bMasterDirty};
  constexpr int kItems[] = {lumora::kItemSourceSet, lumora::kItemSystemData};
  const int nFirst = m_bSystemDataLast ? 0 : 1;
  for (const int n : {nFirst, 1 - nFirst}) {
    if (!marks[n]->exchange(false)) continue;
    m_bSystemDataLast = n == 1;
    // The frame carries the user's bytes now: a read sent after it brings them back.
    lumora::model::ClearPendingBytes(kItems[n]);
    return BuildType9Frame(kItems[n], 0);
  }
  return nullptr;
}

std::unique_ptr<CSendData> CKTV_Data::RingStep(int nPlace) {
  if (nPlace == kWalkMaster) return MasterStep();
  const int nChannel = nPlace - 1;
  if (nChannel < kMusicInputs) {
    CMusic_InData& m = *GetMusicInput(nChannel);
    if (auto frame = NextGroup(m, kMusicGroups)) return frame;
    return NextBand(m, CMusic_InData::kBands);
  }
  CKTV_OutData& o = *GetOutput(nChannel - kMusicInputs);
  if (o.IsNameDirty()) {
    o.SetNameDirty(false);
    g_bBulkQueued = true;
    return o.MakeNameItemFrame();
  }
  if (auto frame = NextGroup(o, kOutLevelGroup)) return frame;
  if (o.TakeCrossoverDirty()) {
    g_bBulkQueued = true;
    return o.WriteCrossoverItem(true);
  }
  if (auto frame = NextGroup(o, kOutMixGroups)) return frame;
  return NextBand(o, OutBlock::kBands);
}

std::unique_ptr<CSendData> CKTV_Data::SendNextChanged() {
  SendLock lock(g_csSend);
  if (g_bPresetNameDirty.exchange(false)) {
    CurrentPresetNumber() = 0;
    return BuildType9Frame(lumora::kItemName, 0);
  }
  if (g_bBulkQueued)
    if (auto frame = PresetNameStep()) return frame;

  // The master and the channels take turns: the scan starts after the place served last, so
  // one that is marked again faster than its frames leave (a dragged handle, the master volume
  // over a slow link) cannot hold back the others, a dragged output's linked partner among them.
  for (int k = 1; k <= kWalkPlaces; ++k) {
    const int nPlace = (m_nLastServed + k) % kWalkPlaces;
    if (auto frame = RingStep(nPlace)) {
      m_nLastServed = nPlace;
      return frame;
    }
  }
  return BuildItemFrame(lumora::model::kTypeStatus, 0, 0);
}
