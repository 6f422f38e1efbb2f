/*
 * Answers the car map's questions from one role table and the speaker-group slots. Each role has
 * an output-page button, a delay field and a level-page button. Most roles from 1 to 23 belong to
 * one of six linkable groups, and each group has slots in SpeakerGroups::m_nValue for its linked
 * flag, its front-side code and its output list. LinkedStepPartners joins these: a role's group,
 * when flagged linked, yields the other outputs, and StepDelayInUnit moves each delay within
 * 0..354.
 */
#include "panels/CarMap.h"

#include <algorithm>

#include "model/Conversions.h"
#include "model/SpeakerGroups.h"

namespace lumora::panels {
namespace {

// Role -> output-page button, delay field, level-page button. Roles sharing a place on the car
// share a delay field; role 26 stands on the mono subwoofer's place, role 25 has a button only.
constexpr RolePlace kPlaces[kCarRoles] = {
    {},
    {4605, 0, 6040},
    {4604, 1, 6041},
    {4603, 2, 6042},
    {4606, 1, 6043},
    {4607, 1, 6044},
    {4608, 1, 6045},
    {4611, 3, 6046},
    {4610, 4, 6047},
    {4609, 5, 6048},
    {4612, 4, 6049},
    {4613, 4, 6050},
    {4614, 4, 6051},
    {4616, 8, 6055},
    {4615, 9, 6056},
    {4619, 9, 6057},
    {4618, 10, 6058},
    {4617, 11, 6059},
    {4620, 11, 6060},
    {4601, 6, 6052},
    {4600, 7, 6053},
    {4602, 7, 6054},
    {4621, 12, 6061},
    {4622, 13, 6062},
    {4623, 14, 6063},
    {4624, -1, -1},
    {4623, 14, 6063},
};

// Indexes into m_nValue for one group: the flag, the code (or -1), and the first of kCarOutputs
// consecutive output slots.
struct GroupSlots {
  int nFlag;
  int nCode;  // -1: no group code
  int nOutputs;
};
GroupSlots SlotsOf(CarGroup group) {
  using G = SpeakerGroups;
  switch (group) {
    case CarGroup::kCentre:
      return {G::kCentreFlag, -1, G::kCentreOutputs};
    case CarGroup::kFrontLeft:
      return {G::kFrontLeftFlag, G::kFrontLeftCode, G::kFrontLeftOutputs};
    case CarGroup::kFrontRight:
      return {G::kFrontRightFlag, G::kFrontRightCode, G::kFrontRightOutputs};
    case CarGroup::kRearLeft:
      return {G::kRearLeftFlag, -1, G::kRearLeftOutputs};
    case CarGroup::kRearRight:
      return {G::kRearRightFlag, -1, G::kRearRightOutputs};
    case CarGroup::kSubs:
      return {G::kSubFlag, -1, G::kSubOutputs};
    case CarGroup::kNone:
      break;
  }
  // kNone, and any value outside the listed enumerators, ends here with all -1. Every reader
  // treats a negative index as "no slot".
  return {-1, -1, -1};
}

}  // namespace

RolePlace PlaceOfRole(int nRole) {
  // Role 0 has an empty entry in the table anyway; the bound check also turns every code outside
  // 1..26 into RolePlace{}, which is all -1.
  return nRole > 0 && nRole < kCarRoles ? kPlaces[nRole] : RolePlace{};
}

int RoleOfMapButton(int nButton) {
  // The search runs from role 1 in table order, so a button shared by two roles returns the lower
  // one: 4623 gives 24, never 26.
  for (int r = 1; r < kCarRoles; ++r)
    if (kPlaces[r].nMapButton == nButton) return r;
  return -1;
}

CarGroup GroupOfRole(int nRole) {
  // Roles 6, 12, 15, 18, 21 and 24..26 belong to no group, so their delays never step linked.
  if (nRole >= 1 && nRole <= 5) return CarGroup::kFrontLeft;
  if (nRole >= 7 && nRole <= 11) return CarGroup::kFrontRight;
  if (nRole == 13 || nRole == 14) return CarGroup::kRearLeft;
  if (nRole == 16 || nRole == 17) return CarGroup::kRearRight;
  if (nRole == 19 || nRole == 20) return CarGroup::kCentre;
  if (nRole == 22 || nRole == 23) return CarGroup::kSubs;
  return CarGroup::kNone;
}

int GroupFlag(const SpeakerGroups& g, CarGroup group) {
  const GroupSlots s = SlotsOf(group);
  return s.nFlag < 0 ? -1 : g.m_nValue[s.nFlag];
}

void SetGroupFlag(SpeakerGroups& g, CarGroup group, int nFlag) {
  const GroupSlots s = SlotsOf(group);
  if (s.nFlag >= 0) g.m_nValue[s.nFlag] = nFlag;
}

std::vector<int> GroupOutputs(const SpeakerGroups& g, CarGroup group) {
  std::vector<int> outputs;
  const GroupSlots s = SlotsOf(group);
  if (s.nOutputs < 0) return outputs;
  for (int k = 0; k < kCarOutputs; ++k) {
    const int n = g.m_nValue[s.nOutputs + k];
    // Each of the kCarOutputs slots is read. Values outside 0..7 are skipped, and duplicate
    // outputs are kept.
    if (n >= 0 && n < kCarOutputs) outputs.push_back(n);
  }
  return outputs;
}

int GroupCode(const SpeakerGroups& g, CarGroup group) {
  const GroupSlots s = SlotsOf(group);
  return s.nCode < 0 ? 0 : g.m_nValue[s.nCode];
}

int GroupLinkButton(const SpeakerGroups& g, CarGroup group) {
  const auto front = [&](int nBase) {
    const int nCode = GroupCode(g, group);
    // Codes 1..3 step past the base, so front left with code 2 gives 6802. Code 4, 0 or any other
    // value stays on the base 6800.
    return nCode >= 1 && nCode <= 3 ? nBase + nCode : nBase;
  };
  switch (group) {
    case CarGroup::kCentre:
      return 6810;
    case CarGroup::kFrontLeft:
      return front(6800);
    case CarGroup::kFrontRight:
      return front(6804);
    case CarGroup::kRearLeft:
      return 6808;
    case CarGroup::kRearRight:
      return 6809;
    case CarGroup::kSubs:
      return 6811;
    case CarGroup::kNone:
      break;
  }
  return -1;
}

CarGroup GroupOfLinkButton(int nButton) {
  if (nButton >= 6800 && nButton <= 6803) return CarGroup::kFrontLeft;
  if (nButton >= 6804 && nButton <= 6807) return CarGroup::kFrontRight;
  switch (nButton) {
    case 6808:
      return CarGroup::kRearLeft;
    case 6809:
      return CarGroup::kRearRight;
    case 6810:
      return CarGroup::kCentre;
    case 6811:
      return CarGroup::kSubs;
    default:
      return CarGroup::kNone;
  }
}

std::vector<int> LinkedStepPartners(const SpeakerGroups& g, int nRole, int nOutput) {
  const CarGroup group = GroupOfRole(nRole);
  // A hidden (-1) or merely shown (0) group yields no partners; only flag 1 links.
  if (group == CarGroup::kNone || GroupFlag(g, group) != 1) return {};
  std::vector<int> partners = GroupOutputs(g, group);
  // std::erase removes every entry equal to nOutput, duplicates included, so the stepped output is
  // not moved again.
  std::erase(partners, nOutput);
  return partners;
}

int StepDelayInUnit(int d, int nDir, int nUnit) {
  switch (nUnit) {
    case 2:
      d = StepDelayCm(d, nDir);
      break;
    case 3:
      d = StepDelayInch(d, nDir);
      break;
    default:
      d += nDir;
      break;
  }
  // The clamp follows every unit, so stepping -1 from 0 in ms stays at 0 and stepping +1 at 354
  // stays at 354.
  return std::clamp(d, 0, kDelayStepMax);
}

std::array<int, kDelayFields> DelayFieldOwners(const std::array<int, kCarOutputs>& roles) {
  std::array<int, kDelayFields> owners;
  owners.fill(-1);
  for (int n = 0; n < kCarOutputs; ++n) {
    const int k = PlaceOfRole(roles[static_cast<std::size_t>(n)]).nDelayField;
    // Outputs are visited in index order, so if roles 2 and 4 (both on field 1) sit at indexes 1
    // and 5, field 1 goes to 5. Roles with no field, such as 0 and 25, leave owners unchanged.
    if (k >= 0) owners[static_cast<std::size_t>(k)] = n;
  }
  return owners;
}

// Each centre button's place depends only on whether the other one is shown.
CentrePlace CentreTweeterPlace(bool bWooferShown) {
  return bWooferShown ? CentrePlace::kTogether : CentrePlace::kAlone;
}

CentrePlace CentreWooferPlace(bool bTweeterShown) {
  return bTweeterShown ? CentrePlace::kTogether : CentrePlace::kAlone;
}

}  // namespace lumora::panels
