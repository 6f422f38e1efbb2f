/*
 * Defines the link's atomic flags, each starting false or null, and registers ResetLinkGlobals
 * with the model's globals reset, so a ResetGlobals() call puts every flag back to that same
 * start.
 */
#include "link/LinkGlobals.h"

#include "model/Globals.h"

std::atomic<bool> g_bHandshakeWait{false};
std::atomic<bool> g_bFirmwareOutdated{false};
std::atomic<bool> g_bFirmwareDone{false};
std::atomic<bool> g_bFirmwareHasDsp{false};
std::atomic<bool> g_bFirmwareHasMcu{false};
std::atomic<bool> g_bUpgradeClosing{false};
std::atomic<UpgradeProgress*> g_pUpgradeProgress{nullptr};
std::atomic<bool> g_bReadAllDone{false};
std::atomic<bool> g_bSourceSwitching{false};
std::atomic<bool> g_bOutMapDirty{false};
std::atomic<bool> g_bSoundFieldSet{false};

namespace {
void ResetLinkGlobals() {
  g_bHandshakeWait = false;
  g_bFirmwareOutdated = false;
  g_bFirmwareDone = false;
  g_bFirmwareHasDsp = false;
  g_bFirmwareHasMcu = false;
  g_bUpgradeClosing = false;
  g_pUpgradeProgress = nullptr;
  g_bReadAllDone = false;
  g_bSourceSwitching = false;
  g_bOutMapDirty = false;
  g_bSoundFieldSet = false;
}
// The comma expression runs the registration during this file's static initialization; the
// constant itself only holds true.
const bool kRegistered = (lumora::model::AddGlobalsReset(&ResetLinkGlobals), true);
}  // namespace
