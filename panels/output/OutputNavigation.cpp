/*
 * Maps a Left, Right or Enter press on one field id to the next field id and the band to
 * highlight. It walks the band rows (frequency, Q, gain) band by band, then the crossover, the
 * master or subwoofer level, the strips and the delay fields. Where a field may be hidden, it asks
 * the context's visible or stripEnabled callback. An id of 0 means the key moves nothing.
 */
#include "panels/output/OutputNavigation.h"

namespace lumora::panels {
namespace {

// Each row's base plus the band index gives that band's field: band 3's gain edit is 5003.
constexpr int kFreq = 5200, kQ = 4500, kGain = 5000, kHp = 1004, kLp = 1005, kMaster = 2572,
              kSub = 2837, kDelay = 6000, kDelayCount = 15;

bool In(int nId, int nBase, int nLast) { return nId >= nBase && nId <= nBase + nLast; }

}  // namespace

int LastNavBand(int nOutput) { return nOutput >= 6 ? 9 : 30; }

NavMove NavLeft(int nFrom, const NavContext& ctx) {
  const int L = LastNavBand(ctx.nOutput);
  if (nFrom == kMaster || nFrom == kSub) return {kGain + L, L};
  if (nFrom == kHp) return {kNavStripDelay + 7};
  if (nFrom == kLp) return {kHp};
  if (nFrom == kFreq) return {kLp, -1, true};
  if (In(nFrom, kFreq + 1, L - 1)) return {nFrom - 1, nFrom - 1 - kFreq};
  if (nFrom == kQ) return {kFreq + L, L};
  if (In(nFrom, kQ + 1, L - 1)) return {nFrom - 1, nFrom - 1 - kQ};
  if (nFrom == kGain) {
    if (ctx.nOutput < 6) return {kQ + 30, 30};
    // On outputs 7 and 8 the Q field of band 9 may be hidden, so Left from gain band 0 falls back
    // to band 8.
    return ctx.visible(kQ + 9) ? NavMove{kQ + 9, 9} : NavMove{kQ + 8, 8};
  }
  if (In(nFrom, kGain + 1, L - 1)) return {nFrom - 1, nFrom - 1 - kGain};
  if (nFrom == kDelay) return {kMaster};
  if (In(nFrom, kDelay + 1, kDelayCount - 2)) {
    for (int id = nFrom - 1; id >= kDelay; --id)
      if (ctx.visible(id)) return {id};
    return {kMaster};
  }
  return {};
}

NavMove NavRight(int nFrom, const NavContext& ctx) {
  const int L = LastNavBand(ctx.nOutput);
  if (nFrom == kMaster || nFrom == kSub) return {kNavStripLevel};
  if (nFrom == kHp) return {kLp};
  if (nFrom == kLp) return {kFreq};
  if (In(nFrom, kFreq, L - 1)) return {nFrom + 1, nFrom + 1 - kFreq};
  if (nFrom == kFreq + L) return ctx.visible(kQ) ? NavMove{kQ, 0} : NavMove{kQ + 1, 1};
  if (ctx.nOutput >= 6 && nFrom == kQ + 8)
    return ctx.visible(kQ + 9) ? NavMove{kQ + 9, 9} : NavMove{kGain, 0};
  if (In(nFrom, kQ, L - 1)) return {nFrom + 1, nFrom + 1 - kQ};
  if (nFrom == kQ + L) return {kGain, 0};
  if (In(nFrom, kGain, L - 1)) return {nFrom + 1, nFrom + 1 - kGain};
  if (nFrom == kGain + L) {
    if (ctx.nOutput >= 6 && ctx.bSubToggleOn) return {kSub};
    return {kMaster};
  }
  if (In(nFrom, kDelay, kDelayCount - 1)) {
    for (int id = nFrom + 1; id < kDelay + kDelayCount; ++id)
      if (ctx.visible(id)) return {id};
    return {kFreq};
  }
  if (In(nFrom, kNavStripLevel, 7)) {
    // The scan starts after the strip holding the focus, not after nFrom; with no enabled strip
    // after it, the focus goes to master.
    for (int n = ctx.nFocusStrip + 1; n < 8; ++n)
      if (ctx.stripEnabled(n)) return {kNavStripLevel + n};
    return {kMaster};
  }
  return {};
}

NavMove NavEnter(int nFrom, const NavContext& ctx) {
  const int L = LastNavBand(ctx.nOutput);
  if (In(nFrom, kFreq, L)) return {kQ + nFrom - kFreq, nFrom - kFreq};
  if (In(nFrom, kQ, L)) return {kGain + nFrom - kQ, nFrom - kQ};
  // Enter goes down a column, then to the next band's frequency; the last gain falls through to
  // NavRight, which goes to master or subwoofer.
  if (In(nFrom, kGain, L - 1)) return {kFreq + nFrom - kGain + 1, nFrom - kGain + 1};
  return NavRight(nFrom, ctx);
}

}  // namespace lumora::panels
