/*
 * Free functions for EQ edits on the outputs and music inputs of a CKTV_Data: copying and pasting
 * one output's EQ, flattening outputs or inputs, and linking output pairs. Outputs are numbered
 * 0..7 and checked through OutputAt, so a bad index yields false or an empty list. Link groups
 * (g_nLinkGroup), the pair list (g_LinkPairs) and the role state (g_byRoleState) are read and
 * written under the send lock.
 */
#include "model/EqEdits.h"

#include <cstdint>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"

namespace lumora::model {

namespace {
// Input bands 0..14 reset to g_nBandFreq15 and later bands to the third-octave frequencies.
constexpr int kInputLowBands = 15;
constexpr int kOutputBanks = 6;  // outputs 1..6 share the 10-band EQ mode, 7 and 8 stay at 31
constexpr std::uint8_t kSlope12 = 1;

// Returns null for an index outside 0..7, so callers can reject it without asking data.
CKTV_OutData* OutputAt(CKTV_Data& data, int nOutput) {
  return nOutput >= 0 && nOutput < kOutputs ? data.GetOutput(nOutput) : nullptr;
}
}  // namespace

bool CopyOutputEq(CKTV_Data& data, int nFrom, int nTo) {
  CKTV_OutData* pFrom = OutputAt(data, nFrom);
  CKTV_OutData* pTo = OutputAt(data, nTo);
  if (!pFrom || !pTo) return false;
  pTo->CopyEqFrom(*pFrom);
  return true;
}

bool PasteOutputEq(CKTV_Data& data, int nFrom, int nTo) {
  SendLock lock(g_csSend);
  if (!CopyOutputEq(data, nFrom, nTo)) return false;
  // For an output whose role is a tweeter, a pasted high-pass that is switched off gets kSlope12
  // (1) instead; any other slope is kept.
  if (IsTweeterRole(g_byRoleState[kRoleOfOutput + nTo])) {
    CKTV_OutData* pTo = data.GetOutput(nTo);
    std::uint8_t rec[8];
    pTo->GetCrossoverRecord(rec);
    if (rec[XoverOffsets::kHpSlope] == CFilter::kSlopeOff) rec[XoverOffsets::kHpSlope] = kSlope12;
    pTo->LoadCrossover(rec);
  }
  return true;
}

bool ResetOutputEq(CKTV_Data& data, int nOutput) {
  CKTV_OutData* pOut = OutputAt(data, nOutput);
  if (!pOut) return false;
  pOut->FlattenBandsFrom(0);
  return true;
}

std::vector<int> ResetLinkedOutputEq(CKTV_Data& data, int nOutput) {
  if (nOutput < 0 || nOutput >= kOutputs) return {};
  SendLock lock(g_csSend);
  // The edited output comes first, then the others in its group in index order: if outputs 0, 1
  // and 4 share a group, output 1 gives {1, 0, 4}.
  std::vector<int> reset{nOutput};
  for (int i = 0; i < kOutputs; ++i)
    if (i != nOutput && g_nLinkGroup[i] == g_nLinkGroup[nOutput]) reset.push_back(i);
  for (const int n : reset) ResetOutputEq(data, n);
  return reset;
}

bool ResetInputEq(CKTV_Data& data, int nInput) {
  CMusic_InData* pIn = data.GetMusicInput(nInput);
  if (!pIn) return false;
  SendLock lock(g_csSend);
  // Bounded by both the input's band count and 31, so a shorter chain resets only the bands it
  // has.
  for (int i = 0; i < pIn->GetBandCount() && i < OutBlock::kBands; ++i)
    if (CFilter* pBand = pIn->GetBand(i))
      pBand->ResetBand(i < kInputLowBands ? g_nBandFreq15[i] : g_nThirdOctFreq[i]);
  return true;
}

bool LinkOutputPairs(int nDirection, const std::function<void(int nLeader, int nLed)>& takeEq) {
  SendLock lock(g_csSend);
  const bool bTenBands = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0;
  bool bAnyPair = false;
  for (const OutPair& pair : g_LinkPairs) {
    if (!pair.bValid) continue;
    bAnyPair = true;
    // Direction 0 makes the first output of the pair lead; any other value makes the second lead.
    const int nLeader = nDirection == 0 ? pair.nFirst : pair.nSecond;
    const int nLed = nDirection == 0 ? pair.nSecond : pair.nFirst;
    // A pair crosses banks when one output is among 1..6 and the other is 7 or 8: for outputs 5
    // and 6, 5 < 6 holds and 6 < 6 does not. In 31-band mode such a pair is not linked, and the
    // led output becomes its own group.
    const bool bAcrossBanks = (nLeader < kOutputBanks) != (nLed < kOutputBanks);
    if (bTenBands || !bAcrossBanks) {
      g_nLinkGroup[nLed] = nLeader;
      takeEq(nLeader, nLed);
    } else {
      g_nLinkGroup[nLed] = nLed;
    }
  }
  // True whenever a valid pair exists, even if none of them was linked.
  return bAnyPair;
}

}  // namespace lumora::model
