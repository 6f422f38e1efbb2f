/*
 * Keeps an availability state for every speaker role in g_byRoleState, alongside the role each
 * output holds from kRoleOfOutput on. Taking or releasing a role runs that family's rule table
 * through RuleState. RuleState will not move a taken role out of taken unless it is the role being
 * released. Front and rear rules then mirror their states onto the twin side. Bulk helpers rebuild
 * the states from the output roles, strip duplicate roles, and pair outputs whose roles sit on
 * opposite sides.
 */
#include "model/SpeakerRoles.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/DeviceImage.h"
#include "model/OutputLinks.h"
#include "model/SystemValues.h"

std::uint8_t g_byRoleState[kRoleStateSize];
std::uint8_t g_byRoleStateDefault[kRoleStateSize];
OutPair g_RolePairs[kPairCount];
OutPair g_LinkPairs[kPairCount];

const char* const g_strRoleEn[kRoleTexts] = {
    "NULL",      "FL-Tweeter", "FL-Midrange", "FL-Woofer", "FL-M && T",   "FL-M && WF",
    "FL-Full",   "FR-Tweeter", "FR-Midrange", "FR-Woofer", "FR-M && T",   "FR-M && WF",
    "FR-Full",   "RL-Tweeter", "RL-Woofer",   "RL-Full",   "RR-Tweeter",  "RR-Woofer",
    "RR-Full",   "C-Tweeter",  "C-Woofer",    "C-Full",    "L-Subwoofer", "R-Subwoofer",
    "Subwoofer", "Front-Sub",  "Rear-Sub"};
const char* const g_strRoleCn[kRoleTexts] = {
    "空",         "前置左高频", "前置左中频", "前置左低频", "前置左中高频", "前置左中低频",
    "前置左全频", "前置右高频", "前置右中频", "前置右低频", "前置右中高频", "前置右中低频",
    "前置右全频", "后置左高频", "后置左低频", "后置左全频", "后置右高频",   "后置右低频",
    "后置右全频", "中置高频",   "中置低频",   "中置全频",   "左超低频",     "右超低频",
    "超低频",     "前超低频",   "后超低频"};

const char* RoleText(int nRole, bool bChinese) {
  // Any number outside the text tables gives an empty string, not a null pointer.
  if (nRole < 0 || nRole >= kRoleTexts) return "";
  return bChinese ? g_strRoleCn[nRole] : g_strRoleEn[nRole];
}

namespace {

// Returns a reference, so rule code reads and writes the state byte itself.
std::uint8_t& S(int role) { return g_byRoleState[role]; }

// The role whose release rule is running, or -1.
int s_nReleasing = -1;

// A state as the rules write it. A taken role is held by an output, so no rule of another role
// may mark it excluded or free: with the sides set up unlike each other (a left mid-woofer beside
// a right woofer) the tables would otherwise strip a held role of its taken state and offer it
// again. Only the role being released leaves the taken state.
class RuleState {
 public:
  explicit RuleState(int role) : m_nRole(role) {}
  // The write is dropped when the role is taken, the new value is not taken, and this is not the
  // releasing role. Example: with right woofer 9 held beside a left mid-woofer, TakeFront(6, 1)
  // tries to exclude role 9 and the role stays taken.
  void operator=(std::uint8_t v) {
    if (S(m_nRole) == kRoleTaken && v != kRoleTaken && m_nRole != s_nReleasing) return;
    S(m_nRole) = v;
  }
  // Reads pass straight through, so rule conditions see the current state.
  operator std::uint8_t() const { return S(m_nRole); }

 private:
  int m_nRole;
};

struct Releasing {
  // The marker does not nest: the destructor sets it back to -1, so later writes are guarded
  // again.
  explicit Releasing(int role) { s_nReleasing = role; }
  ~Releasing() { s_nReleasing = -1; }
  Releasing(const Releasing&) = delete;
  Releasing& operator=(const Releasing&) = delete;
};

// Compares with kRoleTaken only, so excluded and free both count as not taken.
bool Taken(int role) { return S(role) == kRoleTaken; }
// "Unblock": a taken role stays taken, any other becomes free.
std::uint8_t U(std::uint8_t s) { return s == kRoleTaken ? kRoleTaken : kRoleFree; }

// Tests over both front sides: neither role of the twin pair (position p, 1..6) is taken.
bool FrontFree(int p) { return !Taken(p) && !Taken(p + 6); }
// Position numbers 1..5 inside a front side, in the order of that side's role texts. Full is
// position 6.
constexpr int kT = 1, kM = 2, kW = 3, kMT = 4, kMW = 5;
// Checks positions 1..5 on both sides; neither full role is tested.
bool NoFrontTaken() {
  for (int p = 1; p <= 5; ++p)
    if (!FrontFree(p)) return false;
  return true;
}
// Tests the rear tweeter and woofer of both sides; the rear full roles are not checked.
bool NoRearTaken() { return !Taken(13) && !Taken(14) && !Taken(16) && !Taken(17); }

// Take rule of front position p (1..6) on the side whose roles start after base (0 or 6).
void TakeFront(int base, int p) {
  // s(q) builds a RuleState for role base+q, so every assignment below goes through its taken
  // guard.
  auto s = [base](int q) { return RuleState(base + q); };
  // Each case marks p taken and excludes the positions that cannot sit beside it. The rest are
  // freed through U, unless a position held on either side blocks them.
  switch (p) {
    case 1:
      s(1) = kRoleTaken;
      // Midrange and woofer stay open only while neither side holds a mid-woofer (position 5).
      s(2) = FrontFree(kMW) ? U(s(2)) : kRoleExcluded;
      s(3) = FrontFree(kMW) ? U(s(3)) : kRoleExcluded;
      s(4) = kRoleExcluded;
      // Position 5 stays open only while neither side holds a midrange or a woofer.
      s(5) = FrontFree(kM) && FrontFree(kW) ? U(s(5)) : kRoleExcluded;
      // Full is excluded as soon as any other front position on this side is taken.
      s(6) = kRoleExcluded;
      break;
    case 2:
      s(1) = U(s(1));
      s(2) = kRoleTaken;
      s(3) = U(s(3));
      s(4) = kRoleExcluded;
      s(5) = kRoleExcluded;
      s(6) = kRoleExcluded;
      break;
    case 3:
      // Tweeter and midrange stay open only while neither side holds position 4.
      s(1) = FrontFree(kMT) ? U(s(1)) : kRoleExcluded;
      s(2) = FrontFree(kMT) ? U(s(2)) : kRoleExcluded;
      s(3) = kRoleTaken;
      // Position 4 stays open only while neither side holds a midrange or a tweeter.
      s(4) = FrontFree(kM) && FrontFree(kT) ? U(s(4)) : kRoleExcluded;
      s(5) = kRoleExcluded;
      s(6) = kRoleExcluded;
      break;
    case 4:
      // Position 4 excludes 1, 2 and 5 on its side; only the woofer is offered again.
      s(1) = kRoleExcluded;
      s(2) = kRoleExcluded;
      s(3) = U(s(3));
      s(4) = kRoleTaken;
      s(5) = kRoleExcluded;
      s(6) = kRoleExcluded;
      break;
    case 5:
      // Position 5 leaves only the tweeter open.
      s(1) = U(s(1));
      s(2) = kRoleExcluded;
      s(3) = kRoleExcluded;
      s(4) = kRoleExcluded;
      s(5) = kRoleTaken;
      s(6) = kRoleExcluded;
      break;
    case 6:
      // Full excludes all five other positions on its side.
      s(1) = kRoleExcluded;
      s(2) = kRoleExcluded;
      s(3) = kRoleExcluded;
      s(4) = kRoleExcluded;
      s(5) = kRoleExcluded;
      s(6) = kRoleTaken;
      break;
  }
}

void ReleaseFront(int base, int p) {
  // Marks base+p as releasing, so its own taken state may be cleared while every other taken role
  // stays guarded.
  const Releasing releasing(base + p);
  auto s = [base](int q) { return RuleState(base + q); };
  switch (p) {
    case 1:
      s(1) = kRoleFree;
      // The twin side counts too: a tweeter held on the other side keeps position 4 excluded.
      if (FrontFree(kM) && FrontFree(kT) && FrontFree(kMW)) s(4) = kRoleFree;
      break;
    case 2:
      s(2) = kRoleFree;
      if (FrontFree(kM)) {
        // Position 4 needs this side's tweeter to be free and position 5 needs its woofer free. A
        // taken or excluded one keeps them shut.
        if (s(1) == kRoleFree) s(4) = kRoleFree;
        if (s(3) == kRoleFree) s(5) = kRoleFree;
      }
      break;
    case 3:
      s(3) = kRoleFree;
      if (FrontFree(kM) && FrontFree(kW) && FrontFree(kMT)) s(5) = kRoleFree;
      break;
    case 4:
      s(4) = kRoleFree;
      // Tweeter and midrange reopen only when neither side still holds a position 4.
      if (FrontFree(kMT)) {
        s(1) = kRoleFree;
        s(2) = kRoleFree;
      }
      if (FrontFree(kMT) && FrontFree(kW)) s(5) = kRoleFree;
      break;
    case 5:
      s(5) = kRoleFree;
      // Midrange and woofer reopen only when neither side still holds a mid-woofer.
      if (FrontFree(kMW)) {
        s(2) = kRoleFree;
        s(3) = kRoleFree;
      }
      if (FrontFree(kMW) && FrontFree(kT)) s(4) = kRoleFree;
      break;
    case 6: {
      // While the twin side's full is taken, positions 1..5 here stay excluded. The mirror that
      // follows copies them onto the twin side, where that full is still held.
      const int twinFull = base == 0 ? kRoleFrontRightFull : kRoleFrontLeftFull;
      if (!Taken(twinFull))
        for (int q = 1; q <= 5; ++q) s(q) = kRoleFree;
      s(6) = kRoleFree;
      return;
    }
  }
  // After releasing any of 1..5, full reopens only when no front position 1..5 is taken on either
  // side. For example, releasing the left tweeter while the right woofer is held leaves full
  // excluded.
  s(6) = NoFrontTaken() ? kRoleFree : kRoleExcluded;
}

// Copies the states of count roles after from onto the twins after to; a taken twin stays.
void Mirror(int from, int to, int count) {
  // A taken twin keeps its state. A taken source role shows as free on its twin, and excluded or
  // free states copy across unchanged.
  for (int k = 1; k <= count; ++k) {
    if (S(to + k) == kRoleTaken) continue;
    S(to + k) = S(from + k) == kRoleTaken ? kRoleFree : S(from + k);
  }
}

// Tweeter / woofer / full of a three-role family after base (rear, centre, subwoofer).
void TakeTriple(int base, int p) {
  auto s = [base](int q) { return RuleState(base + q); };
  switch (p) {
    case 1:
      // Tweeter and woofer of a triple may be held together. Either one excludes full, and full
      // excludes both.
      s(2) = U(s(2));
      s(1) = kRoleTaken;
      s(3) = kRoleExcluded;
      break;
    case 2:
      s(2) = kRoleTaken;
      s(1) = U(s(1));
      s(3) = kRoleExcluded;
      break;
    case 3:
      s(1) = kRoleExcluded;
      s(2) = kRoleExcluded;
      s(3) = kRoleTaken;
      break;
  }
}

void ReleaseRear(int base, int p) {
  const Releasing releasing(base + p);
  auto s = [base](int q) { return RuleState(base + q); };
  switch (p) {
    case 1:
    case 2:
      s(p) = kRoleFree;
      // Full is offered again only when no rear tweeter or woofer is taken on either side.
      s(3) = NoRearTaken() ? kRoleFree : kRoleExcluded;
      break;
    case 3: {
      // Base 12 is the rear-left family, so its twin full is the rear-right one, and the other way
      // round.
      const int twinFull = base == 12 ? kRoleRearRightFull : kRoleRearLeftFull;
      if (!Taken(twinFull)) {
        s(2) = kRoleFree;
        s(1) = kRoleFree;
      }
      s(3) = kRoleFree;
      break;
    }
  }
}

void ReleaseTriple(int base, int p) {
  const Releasing releasing(base + p);
  auto s = [base](int q) { return RuleState(base + q); };
  switch (p) {
    case 1:
      s(1) = kRoleFree;
      // Centre and subwoofer have no twin, so full reopens once the family's other member is not
      // taken.
      s(3) = Taken(base + 2) ? kRoleExcluded : kRoleFree;
      break;
    case 2:
      s(2) = kRoleFree;
      s(3) = Taken(base + 1) ? kRoleExcluded : kRoleFree;
      break;
    case 3:
      // Releasing full frees all three roles of the family.
      s(1) = kRoleFree;
      s(2) = kRoleFree;
      s(3) = kRoleFree;
      break;
  }
}

// The role number before each family's first role: front right 7..12, rear left 13..15, rear right
// 16..18, centre 19..21, subwoofer 22..24.
constexpr int kFrontRightBase = 6, kRearLeftBase = 12, kRearRightBase = 15, kCentreBase = 18,
              kSubBase = 21;

}  // namespace

// Each front or rear take or release mirrors from the side just edited to its twin.
void MirrorFrontLeftToRight() { Mirror(0, kFrontRightBase, 6); }
void MirrorFrontRightToLeft() { Mirror(kFrontRightBase, 0, 6); }
void MirrorRearLeftToRight() { Mirror(kRearLeftBase, kRearRightBase, 3); }
void MirrorRearRightToLeft() { Mirror(kRearRightBase, kRearLeftBase, 3); }

// Several outputs may hold role none at once, so taking it just marks it taken.
void TakeNoRole() { S(kRoleNone) = kRoleTaken; }

void ReleaseNoRole(int nOutput) {
  bool other = false;
  // None stays taken while any other output still has no role. For example, with outputs 2 and 5
  // both at none, releasing output 2 leaves it taken.
  for (int k = 0; k < kOutputs; ++k)
    if (k != nOutput && OutputRole(k) == kRoleNone) other = true;
  S(kRoleNone) = other ? kRoleTaken : kRoleFree;
}

void TakeFrontLeftRole(int nRole) {
  TakeFront(0, nRole);
  MirrorFrontLeftToRight();
}
void TakeFrontRightRole(int nRole) {
  // Subtracting the base turns right-side roles 7..12 into positions 1..6.
  TakeFront(kFrontRightBase, nRole - kFrontRightBase);
  MirrorFrontRightToLeft();
}
void ReleaseFrontLeftRole(int nRole) {
  ReleaseFront(0, nRole);
  MirrorFrontLeftToRight();
}
void ReleaseFrontRightRole(int nRole) {
  ReleaseFront(kFrontRightBase, nRole - kFrontRightBase);
  MirrorFrontRightToLeft();
}
void TakeRearLeftRole(int nRole) {
  TakeTriple(kRearLeftBase, nRole - kRearLeftBase);
  MirrorRearLeftToRight();
}
void TakeRearRightRole(int nRole) {
  TakeTriple(kRearRightBase, nRole - kRearRightBase);
  MirrorRearRightToLeft();
}
void ReleaseRearLeftRole(int nRole) {
  ReleaseRear(kRearLeftBase, nRole - kRearLeftBase);
  MirrorRearLeftToRight();
}
void ReleaseRearRightRole(int nRole) {
  ReleaseRear(kRearRightBase, nRole - kRearRightBase);
  MirrorRearRightToLeft();
}
// Centre and subwoofer have no twin side, so no mirror follows.
void TakeCentreRole(int nRole) { TakeTriple(kCentreBase, nRole - kCentreBase); }
void ReleaseCentreRole(int nRole) { ReleaseTriple(kCentreBase, nRole - kCentreBase); }
void TakeSubRole(int nRole) { TakeTriple(kSubBase, nRole - kSubBase); }
void ReleaseSubRole(int nRole) { ReleaseTriple(kSubBase, nRole - kSubBase); }

// This also overwrites the output-role area. TakeDeviceRoles and AdoptOutputRoles write the roles
// back right after calling it.
void ResetRoleStates() { std::fill(std::begin(g_byRoleState), std::end(g_byRoleState), kRoleFree); }

namespace {

// The rules of each family of roles with a state.
struct RoleFamily {
  int nFirst, nLast;
  void (*take)(int);
  void (*release)(int);
};
// Roles above 24 belong to no family, so TakeRole and ReleaseRole return false for them.
constexpr RoleFamily kFamilies[] = {
    {1, 6, TakeFrontLeftRole, ReleaseFrontLeftRole},
    {7, 12, TakeFrontRightRole, ReleaseFrontRightRole},
    {13, 15, TakeRearLeftRole, ReleaseRearLeftRole},
    {16, 18, TakeRearRightRole, ReleaseRearRightRole},
    {19, 21, TakeCentreRole, ReleaseCentreRole},
    {22, 24, TakeSubRole, ReleaseSubRole},
};

const RoleFamily* FindFamily(int nRole) {
  for (const RoleFamily& f : kFamilies)
    if (nRole >= f.nFirst && nRole <= f.nLast) return &f;
  return nullptr;
}

}  // namespace

// nOutput is not used; callers pass either 0 or the output index.
bool TakeRole(int nRole, int /*nOutput*/) {
  if (nRole == kRoleNone) {
    TakeNoRole();
    return true;
  }
  const RoleFamily* f = FindFamily(nRole);
  if (!f) return false;
  f->take(nRole);
  return true;
}

bool ReleaseRole(int nRole, int nOutput) {
  if (nRole == kRoleNone) {
    ReleaseNoRole(nOutput);
    return true;
  }
  const RoleFamily* f = FindFamily(nRole);
  if (!f) return false;
  f->release(nRole);
  return true;
}

void RecalcRoleStates() {
  // Each output's role is taken in turn on top of the current states. The callers shown reset the
  // states first, so no earlier state lingers.
  for (int k = 0; k < kOutputs; ++k) TakeRole(OutputRole(k), k);
}

// The first output keeps a role and later outputs with the same role get none. For example, roles
// {3,5,3,...} become {3,5,none,...} and the result is true.
bool RemoveDuplicateRoles(std::uint8_t* roles) {
  bool changed = false;
  for (int i = 0; i < kOutputs - 1; ++i) {
    const int r = roles[i];
    // Role none may repeat freely.
    if (r == kRoleNone) continue;
    for (int j = i + 1; j < kOutputs; ++j) {
      if (roles[j] == r) {
        roles[j] = kRoleNone;
        changed = true;
      }
    }
  }
  return changed;
}

bool RemoveDuplicateRoles() { return RemoveDuplicateRoles(&g_byRoleState[kRoleOfOutput]); }

int OutputRole(int nOutput) { return g_byRoleState[kRoleOfOutput + nOutput]; }

int DefaultOutputRole(int nOutput) { return g_byRoleStateDefault[kRoleOfOutput + nOutput]; }

void SetOutputRole(int nOutput, int nRole) {
  if (nOutput < 0 || nOutput >= kOutputs) return;
  g_byRoleState[kRoleOfOutput + nOutput] = static_cast<std::uint8_t>(nRole);
  // The role goes into the role table and also to WriteSpeakerRole, as in TakePresetRoles.
  lumora::model::WriteSpeakerRole(nOutput, nRole);
}

RoleStates RoleStatesWithoutOutput(int nOutput) {
  // The output is given role none for a moment, the states are copied, and then its role is
  // restored. The copy shows what this output could choose if it held no role.
  const int r = OutputRole(nOutput);
  ReleaseRole(r, nOutput);
  g_byRoleState[kRoleOfOutput + nOutput] = kRoleNone;
  TakeRole(kRoleNone, 0);
  RoleStates states;
  std::copy(std::begin(g_byRoleState), std::end(g_byRoleState), states.begin());
  ReleaseRole(kRoleNone, nOutput);
  g_byRoleState[kRoleOfOutput + nOutput] = static_cast<std::uint8_t>(r);
  TakeRole(r, 0);
  // The copy was taken with none in the output's slot, so its real role is written back into it.
  states[static_cast<std::size_t>(kRoleOfOutput + nOutput)] = static_cast<std::uint8_t>(r);
  return states;
}

void TakeDeviceRoles(const std::uint8_t* roles) {
  ResetRoleStates();
  // Bytes are copied as they are, with no range or duplicate check, before the states are
  // recomputed.
  std::copy_n(roles, kOutputs, &g_byRoleState[kRoleOfOutput]);
  RecalcRoleStates();
}

bool AdoptOutputRoles(std::uint8_t* roles) {
  ResetRoleStates();
  for (int k = 0; k < kOutputs; ++k)
    g_byRoleState[kRoleOfOutput + k] = roles[k] < kRoleTexts ? roles[k] : std::uint8_t{0};
  RemoveDuplicateRoles();
  RecalcRoleStates();
  bool changed = false;
  for (int k = 0; k < kOutputs; ++k) {
    // Compares the caller's byte with the corrected role, then writes the corrected role back. The
    // result is true when any byte changed.
    changed = changed || roles[k] != OutputRole(k);
    roles[k] = static_cast<std::uint8_t>(OutputRole(k));
  }
  return changed;
}

bool AnyOutputHasRole() {
  for (int k = 0; k < kOutputs; ++k)
    if (OutputRole(k) != kRoleNone) return true;
  return false;
}

bool IsTweeterRole(int nRole) {
  return nRole == kRoleFrontLeftTweeter || nRole == kRoleFrontRightTweeter ||
         nRole == kRoleRearLeftTweeter || nRole == kRoleRearRightTweeter ||
         nRole == kRoleCentreTweeter;
}

namespace {

// The role that pairs with r on the other side, or -1.
int PartnerRole(int r, bool bWithSubPair) {
  // Front left 1..6 pairs with 7..12 and rear left 13..15 with 16..18; for example, role 14 pairs
  // with 17.
  if (r >= 1 && r <= 6) return r + 6;
  if (r >= 7 && r <= 12) return r - 6;
  if (r >= 13 && r <= 15) return r + 3;
  if (r >= 16 && r <= 18) return r - 3;
  if (r == kRoleSubLeft) return kRoleSubRight;
  if (r == kRoleSubRight) return kRoleSubLeft;
  if (bWithSubPair && r == kRoleFrontSub) return kRoleRearSub;
  if (bWithSubPair && r == kRoleRearSub) return kRoleFrontSub;
  return -1;
}

// The right side is front 7..12, rear 16..18 and the right subwoofer.
bool IsRightRole(int r) {
  return (r >= 7 && r <= 12) || (r >= 16 && r <= 18) || r == kRoleSubRight;
}

bool FillPairs(OutPair* pairs, bool bWithSubPair) {
  // Every slot is cleared first, so pairs from an earlier build do not linger.
  for (int n = 0; n < kPairCount; ++n) pairs[n].bValid = false;
  int used = 0;
  for (int i = 0; i < kOutputs - 1; ++i) {
    const int partner = PartnerRole(OutputRole(i), bWithSubPair);
    if (partner < 0) continue;
    for (int j = i + 1; j < kOutputs; ++j) {
      if (OutputRole(j) != partner) continue;
      // Each output pairs with the first later output holding its partner role. Pairs beyond
      // kPairCount are dropped but still end the search.
      if (used < kPairCount) pairs[used++] = {i, j, true};
      break;
    }
  }
  return used > 0;
}

}  // namespace

bool BuildLinkPairs() { return FillPairs(g_RolePairs, false); }

// This version also pairs front and rear subwoofers, and then puts the left-side output first in
// each pair.
bool BuildOrderedLinkPairs() {
  if (!FillPairs(g_LinkPairs, true)) return false;
  for (OutPair& p : g_LinkPairs)
    if (p.bValid && IsRightRole(OutputRole(p.nFirst))) std::swap(p.nFirst, p.nSecond);
  return true;
}

namespace lumora::model {
void ResetRoleGlobals() {
  // Writes zero, not kRoleFree, into the states, the defaults and both pair tables.
  std::memset(g_byRoleState, 0, sizeof g_byRoleState);
  std::memset(g_byRoleStateDefault, 0, sizeof g_byRoleStateDefault);
  for (int n = 0; n < kPairCount; ++n) g_RolePairs[n] = g_LinkPairs[n] = OutPair{0, 0, false};
}
}  // namespace lumora::model
