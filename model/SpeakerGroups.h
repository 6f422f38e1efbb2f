// Speaker groups: for each position of the car, which outputs carry it and a group code,
// derived from the outputs' speaker roles. GUI thread.
#pragma once

// A window that the caller wants hidden once the groups are rebuilt.
class ResolveWindow {
 public:
  virtual ~ResolveWindow() = default;
  virtual void Hide() = 0;
};

struct SpeakerGroups {
  static constexpr int kSize = 62;
  // Layout by index. An outputs entry k holds k when output k+1 belongs to the position, else -1.
  static constexpr int kCentreFlag = 0, kCentreOutputs = 1;
  static constexpr int kFrontLeftFlag = 9, kFrontLeftCode = 10, kFrontLeftRoles = 11,
                       kFrontLeftOutputs = 14;
  static constexpr int kFrontRightFlag = 22, kFrontRightCode = 23, kFrontRightRoles = 24,
                       kFrontRightOutputs = 27;
  static constexpr int kRearLeftFlag = 35, kRearLeftOutputs = 36;
  static constexpr int kRearRightFlag = 44, kRearRightOutputs = 45;
  static constexpr int kSubFlag = 53, kSubOutputs = 54;
  static constexpr int kRolesPerSide = 3;

  int m_nValue[kSize];

  // Rebuilds the groups from the roles of outputs 1..8, then hides pWnd when one is given.
  // At most three roles are recorded per front side; further ones are only counted, so no role
  // from a device or a file can write past its area.
  void Resolve(ResolveWindow* pWnd);
  // Sets all entries to -1.
  void Clear();
  // Count 2 or 3: flag 0; 0 or 1: -1; more than 3: unchanged.
  static void SetPairFlag(int nCount, int* pFlag);
  // Flag and group code of the front-left (roles 1..5) or front-right (7..11) position.
  void ResolveFrontLeft(int nCount);
  void ResolveFrontRight(int nCount);

 private:
  void ResolveFront(int nCount, int nFlag, int nCode, int nRoles, int nTweeter, int nWoofer);
};

// Rebuilt by Resolve on the GUI thread.
extern SpeakerGroups g_SpeakerGroups;
