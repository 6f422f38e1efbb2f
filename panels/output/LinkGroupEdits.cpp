/*
 * Finds an output's link-group partners by comparing entries of g_nLinkGroup over outputs 0..7,
 * and applies an edit to each partner either as a plain callback or as a level or delay shift
 * clipped to that output's range.
 */
#include "panels/output/LinkGroupEdits.h"

#include <algorithm>

#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"

namespace lumora::panels {

std::vector<int> LinkedOutputs(int nOutput) {
  std::vector<int> v;
  // Guards the g_nLinkGroup lookup below: an index outside 0..7 yields no partners.
  if (nOutput < 0 || nOutput >= 8) return v;
  for (int i = 0; i < 8; ++i)
    if (i != nOutput && g_nLinkGroup[i] == g_nLinkGroup[nOutput]) v.push_back(i);
  return v;
}

void ForEachLinkedOutput(const CKTV_Data& data, int nOutput,
                         const std::function<void(CKTV_OutData&)>& fn) {
  for (int i : LinkedOutputs(nOutput))
    if (CKTV_OutData* o = data.GetOutput(i)) fn(*o);
}

// Example: a partner at level 550 while the edited output goes from 300 to 400 becomes 650,
// clipped to 600.
int ShiftClipped(int nValue, int nOld, int nNew, int nMin, int nMax) {
  return std::clamp(nValue + (nNew - nOld), nMin, nMax);
}

void PassLevelChange(const CKTV_Data& data, int nOutput, int nOld, int nNew) {
  // The lambda captures by reference and runs before ForEachLinkedOutput returns; a partner that
  // GetOutput does not give is skipped.
  ForEachLinkedOutput(data, nOutput, [&](CKTV_OutData& o) {
    o.SetLevel(static_cast<short>(ShiftClipped(o.GetLevel(), nOld, nNew, 0, kLevelMax)));
  });
}

void PassDelayChange(const CKTV_Data& data, int nOutput, int nOld, int nNew) {
  ForEachLinkedOutput(data, nOutput, [&](CKTV_OutData& o) {
    o.SetDelay(static_cast<short>(ShiftClipped(o.GetDelay(), nOld, nNew, 0, kDelayMax)));
  });
}

}  // namespace lumora::panels
