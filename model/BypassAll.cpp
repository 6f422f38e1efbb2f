#include "model/BypassAll.h"

#include "model/Filter.h"
#include "model/KTVEQ.h"
#include "model/MusicInData.h"
#include "model/OutData.h"

namespace lumora::model {
namespace {

// The filter's state after CFilter::SetAllBypass(false): its saved mute back, its zero gain kept.
bool BypassedOnRestore(const CFilter& f) { return f.m_bSavedMute || f.m_bZeroGain; }

bool AllOnRestore(const CKTVEQ& eq, int nCount) {
  for (int i = 0; i < nCount && i < eq.GetSize(); ++i)
    if (!BypassedOnRestore(*eq[i])) return false;
  return true;
}

}  // namespace

bool AllBypassedOnRestore(const CKTV_OutData& out) {
  return AllOnRestore(out.GetEq(), out.GetEq().GetSize());
}

bool AllBypassedOnRestore(const CMusic_InData& in) {
  return AllOnRestore(in.GetEq(), CMusic_InData::kBands);
}

}  // namespace lumora::model
