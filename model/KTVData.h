// The processor's whole parameter set as objects: the effect block, the microphone input, the six
// music inputs and the eight outputs. Loads itself from and fills itself into the device image at
// fixed moments; between those, single edits leave through the change walk SendNextChanged.
//
// Threads: the walk runs on the I/O worker and takes g_csSend for the whole call; the channels'
// setters, the image fill and load take it for their short work on the GUI thread. Filter
// setters mark with atomics without the lock (Filter.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/DeviceImage.h"
#include "model/EffectData.h"
#include "model/Routes.h"
#include "model/frames/SendData.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"

class CKTV_Data {
 public:
  // Builds every channel, then ResetOutputLinks. Create after InitData (roles and image).
  CKTV_Data();
  CKTV_Data(const CKTV_Data&) = delete;
  CKTV_Data& operator=(const CKTV_Data&) = delete;

  // Every output alone in its link group, g_pOutData pointing at the outputs, links off.
  void ResetOutputLinks();
  // Wipes the pending group marks of every channel and steps each filter (a frequency still on
  // its way keeps going); g_bMasterDirty = b, the source settings' mark and the pending bytes of
  // both items cleared.
  void SetAllDirty(bool b);
  void FillDeviceImage();
  // nPreset 0 or 6 also loads the effect block; -1 leaves it. Marks nothing.
  void LoadFromDeviceImage(const std::uint8_t* pImage, int nPreset);
  void LayoutOutputCurves(lumora::platform::Rect rc);
  void LayoutMusicCurves(lumora::platform::Rect rc);
  void StoreCrossovers();

  CMIC_InData* GetMicInput(int i) const { return m_MicRoute.GetAt(i); }
  // Null outside inputs 0..5: input 6 (off) comes from the device and from files.
  CMusic_InData* GetMusicInput(int i) const {
    return i >= 0 && i < m_MusicRoute.GetSize() ? m_MusicRoute.GetAt(i) : nullptr;
  }
  CKTV_OutData* GetOutput(int i) const { return m_OutRoute.GetAt(i); }
  CEffect_Data* GetEffect() { return &m_Effect; }

  // The next pending change as one new frame, or the status request when nothing is pending.
  // The preset name first, then the master and the channels in turn: each call starts after
  // the place it served last, and takes a channel's rules in their fixed order. The master's
  // place holds two items, the source settings (item 2) and the system data (item 5); with both
  // marked they leave at its turns one after the other.
  std::unique_ptr<CSendData> SendNextChanged();

  // Effect, microphone, music and output routes, no counts, no name.
  bool Serialize(lumora::platform::Archive& ar);

 private:
  std::unique_ptr<CSendData> PresetNameStep();
  // The places of the walk's ring: the master (system items 2 and 5), then the channels, music
  // inputs 1..6 and outputs 1..8.
  static constexpr int kWalkMaster = 0;
  static constexpr int kWalkPlaces = 1 + kMusicInputs + kOutputs;
  // The walk's rules for one place of the ring, in their order; null when it has none pending.
  std::unique_ptr<CSendData> RingStep(int nPlace);
  // The master's place: its marked item, the one it did not serve last first when both are.
  std::unique_ptr<CSendData> MasterStep();

  CEffect_Data m_Effect;
  CKTV_MicRoute m_MicRoute;
  CKTV_MusicRoute m_MusicRoute;
  CKTV_OutRoute m_OutRoute;
  std::string m_strName;  // the current preset name as the walk last read it
  // The ring place the walk served last (worker thread, under g_csSend); a fresh walk starts
  // with the master.
  int m_nLastServed = kWalkPlaces - 1;
  // Whether the master's place served item 5 last (same thread and lock); a fresh walk sends
  // the source settings first, the order the output page's edit marks the two in.
  bool m_bSystemDataLast = true;
};
