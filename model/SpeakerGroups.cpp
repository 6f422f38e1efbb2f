/*
 * Rebuilds the speaker-group table from the role table. Resolve sets every entry to -1 and files
 * each output under its car position. It then sets each position's flag and, for the two front
 * sides, a group code chosen from how many roles were recorded and which ones. The table is one
 * flat int array with a fixed index area for each position.
 */
#include "model/SpeakerGroups.h"

#include <algorithm>
#include <iterator>

#include "model/DeviceImage.h"
#include "model/SpeakerRoles.h"

SpeakerGroups g_SpeakerGroups;

void SpeakerGroups::Clear() { std::fill(std::begin(m_nValue), std::end(m_nValue), -1); }

void SpeakerGroups::SetPairFlag(int nCount, int* pFlag) {
  // Example: two centre outputs give flag 0 and one gives -1. Four or more leave the -1 that Clear
  // wrote, because Resolve always clears first.
  if (nCount == 2 || nCount == 3)
    *pFlag = 0;
  else if (nCount == 0 || nCount == 1)
    *pFlag = -1;
}

void SpeakerGroups::ResolveFront(int nCount, int nFlag, int nCode, int nRoles, int nTweeter,
                                 int nWoofer) {
  if (nCount == 2) {
    const int first = m_nValue[nRoles], second = m_nValue[nRoles + 1];
    m_nValue[nFlag] = 0;
    // With two front roles, the code is 2 for a tweeter with the woofer, 1 for a tweeter with
    // another role, and 3 for a pair without a tweeter.
    if (first == nTweeter || second == nTweeter)
      m_nValue[nCode] = (first == nWoofer || second == nWoofer) ? 2 : 1;
    else
      m_nValue[nCode] = 3;
  } else if (nCount == 3) {
    m_nValue[nFlag] = 0;
    m_nValue[nCode] = 4;
  } else if (nCount < 2) {
    m_nValue[nFlag] = -1;
  }
}

void SpeakerGroups::ResolveFrontLeft(int nCount) {
  ResolveFront(nCount, kFrontLeftFlag, kFrontLeftCode, kFrontLeftRoles, kRoleFrontLeftTweeter,
               kRoleFrontLeftWoofer);
}

void SpeakerGroups::ResolveFrontRight(int nCount) {
  ResolveFront(nCount, kFrontRightFlag, kFrontRightCode, kFrontRightRoles, kRoleFrontRightTweeter,
               kRoleFrontRightWoofer);
}

void SpeakerGroups::Resolve(ResolveWindow* pWnd) {
  Clear();
  int centre = 0, frontLeft = 0, frontRight = 0, rearLeft = 0, rearRight = 0, sub = 0;
  auto recordFront = [this](int roles, int outputs, int k, int role, int& count) {
    m_nValue[outputs + k] = k;
    // Only the first three roles of a side are stored. The count still grows, so ResolveFront sees
    // the true number.
    if (count < kRolesPerSide) m_nValue[roles + count] = role;
    ++count;
  };
  auto place = [this](int outputs, int k, int& count) {
    m_nValue[outputs + k] = k;
    ++count;
  };
  for (int k = 0; k < kOutputs; ++k) {
    const int r = g_byRoleState[kRoleOfOutput + k];
    // Roles 6, 12, 15, 18 and 21 fall outside every test here, so an output holding one of them
    // joins no position.
    if (r >= 1 && r <= 5)
      recordFront(kFrontLeftRoles, kFrontLeftOutputs, k, r, frontLeft);
    else if (r >= 7 && r <= 11)
      recordFront(kFrontRightRoles, kFrontRightOutputs, k, r, frontRight);
    else if (r == 13 || r == 14)
      place(kRearLeftOutputs, k, rearLeft);
    else if (r == 16 || r == 17)
      place(kRearRightOutputs, k, rearRight);
    else if (r == 19 || r == 20)
      place(kCentreOutputs, k, centre);
    else if (r == kRoleSubLeft || r == kRoleSubRight)
      place(kSubOutputs, k, sub);
  }
  SetPairFlag(centre, &m_nValue[kCentreFlag]);
  SetPairFlag(rearLeft, &m_nValue[kRearLeftFlag]);
  SetPairFlag(rearRight, &m_nValue[kRearRightFlag]);
  SetPairFlag(sub, &m_nValue[kSubFlag]);
  ResolveFrontLeft(frontLeft);
  ResolveFrontRight(frontRight);
  // The window is hidden only after the whole table is built.
  if (pWnd) pWnd->Hide();
}
