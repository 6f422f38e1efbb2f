/*
 * Fills the device image and the related tables with their start-up values, and puts them back to
 * all zero for tests. InitData writes the current preset's music, mic, output and effect blocks,
 * blanks the stored preset names and seeds the system block. It then runs each registered extra
 * step, rebuilds the speaker roles from their defaults and saves a copy of them. Last, it clears
 * the links, input sources, clipboard and curve flags. ResetImageGlobals undoes all of this,
 * leaving the state as it was before InitData ran.
 */
#include "model/InitData.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/ChannelClipboard.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"

namespace lumora::model {
namespace {

std::vector<InitDataStep>& Steps() {
  static std::vector<InitDataStep> steps;
  return steps;
}

// A flat band until the channel objects first fill the image: 1000 Hz, 0 dB, narrowest width.
void FlatBands(std::uint8_t* pFirstSlot, int nSlots) {
  // Slot n starts n*kSlotSize bytes after the first one, so nSlots 9 writes slots 0..8.
  for (int n = 0; n < nSlots; ++n) WriteBandSlot(pFirstSlot + n * kSlotSize, 1000, 600, 0, 0, 0);
}

template <std::size_t N>
void Zero(ByteBlock<N>& block, std::size_t first, std::size_t last) {
  // The last index is inclusive, so Zero(m, 265, 271) clears seven bytes.
  std::fill(block.bytes.begin() + first, block.bytes.begin() + last + 1, 0);
}

}  // namespace

void AddInitDataStep(InitDataStep step) { Steps().push_back(step); }

// Back to the zeroed static storage the program starts with.
void ResetImageGlobals() {
  g_CurPreset = PresetImage{};
  for (PresetImage& p : g_StoredPreset) p = PresetImage{};
  g_DevSys = DeviceSystemBlock{};
  for (XoverRec& x : g_OutMapXover) x = XoverRec{};
  std::fill(std::begin(g_nLinkGroup), std::end(g_nLinkGroup), 0);
  std::fill(std::begin(g_pOutData), std::end(g_pOutData), nullptr);
  std::fill(std::begin(g_bShowCurve), std::end(g_bShowCurve), false);
  std::fill(std::begin(g_bHpOffShown), std::end(g_bHpOffShown), false);
  std::fill(std::begin(g_bLpOffShown), std::end(g_bLpOffShown), false);
  g_SpeakerGroups = SpeakerGroups{};
  g_InputSources = CInputSourceTable{};
  g_ChannelCopy = ChannelClipboard{};
}

}  // namespace lumora::model

void InitData() {
  using namespace lumora::model;

  for (MusicBlock& m : g_CurPreset.music) {
    m[248] = 0;
    m[MusicBlock::kGeqMode] = 1;
    Zero(m, 265, 271);
    Zero(m, 276, 279);
    FlatBands(m.Slot(0), MusicBlock::kBands);
  }

  MicBlock& mic = g_CurPreset.mic;
  Zero(mic, 89, 95);
  Zero(mic, 100, 103);
  FlatBands(mic.Slot(0), MicBlock::kBands);

  for (int k = 0; k < kOutputs; ++k) {
    OutBlock& o = g_CurPreset.out[k];
    o[OutBlock::kGeqMode] = 0;
    // Copies the eight bytes starting at kHiMix from this output's own default block, so each
    // output gets its own mix default.
    std::memcpy(o.data() + OutBlock::kHiMix, g_DefOutBlock31[k].data() + OutBlock::kHiMix, 8);
    Zero(o, OutBlock::kAuxMix, OutBlock::kAuxMix + 5);
    o[OutBlock::kHpOff] = 0;
    o[OutBlock::kLpOff] = 0;
    // Slots 9..30 stay as they are until the output object, a device read or a file fills them.
    FlatBands(o.Slot(0), 9);
  }

  EffectBlock& fx = g_CurPreset.effect;
  for (std::size_t b : {130, 132, 133, 135, 140, 141, 142}) fx[b] = 0;
  FlatBands(fx.Slot(0), 8);

  for (PresetImage& p : g_StoredPreset) {
    // Every name byte except the last becomes a space, and the last byte is 0.
    std::fill(p.name.begin(), p.name.end() - 1, ' ');
    p.name.back() = 0;
  }

  g_DevSys.sound_delay_field.fill(0);
  g_DevSys.pc_source_set = {1, 0, 60, 60, 60, 60, 60, 60};
  g_DevSys.system_data = {60, 0, 0, 0, 0, 0, 1, 0};
  g_DevSys.system_extra[0] = 40;
  g_DevSys.system_extra[1] = 1;

  g_nCurPage = 1;
  g_nDeviceVariant = 0;

  for (auto& v : g_nRxSystem) v = 0;
  // The extra steps run after the blocks and system values are seeded and before the role tables
  // are rebuilt.
  for (InitDataStep step : Steps()) step();

  ResetRoleStates();
  for (int k = 0; k < kOutputs; ++k) g_byRoleState[kRoleOfOutput + k] = kDefaultRoles[k];
  // Copied after the defaults are written, so the default table holds the start-up roles.
  std::memcpy(g_byRoleStateDefault, g_byRoleState, kRoleStateSize);
  for (int k = 0; k < kOutputs; ++k) g_DevSys.system_spk_type[k] = kDefaultRoles[k];
  // Groups are resolved before the role states are recalculated from them.
  g_SpeakerGroups.Resolve(nullptr);
  RecalcRoleStates();

  for (OutPair& p : g_LinkPairs) p.bValid = false;
  g_bLinkOn = false;
  g_bOutMapLocked = false;
  ResetLinkStates();
  g_InputSources.Init();
  g_ChannelCopy.Reset();
  std::fill(std::begin(g_bShowCurve), std::end(g_bShowCurve), false);
}
