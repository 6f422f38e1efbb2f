#include "model/Globals.h"

#include <vector>

#include "model/ModelView.h"
#include "model/Prompts.h"

std::atomic<bool> g_bChineseUi{false};
unsigned g_lcidSystem = 0;
std::atomic<bool> g_bOnline{false};
std::atomic<int> g_nLinkType{0};
std::atomic<int> g_nLinkState[6] = {};
std::atomic<bool> g_bDataLocked{false};
std::atomic<bool> g_bUnlocked{false};
std::atomic<bool> g_bIapMode{false};
std::atomic<bool> g_bUpgrading{false};
std::atomic<bool> g_bShowTransfer{false};
bool g_bLinkOn = false;
bool g_bLockCmd = false;
bool g_bOutMapLocked = false;
int g_nCurPage = 1;
int g_nCurOut = 0;
int g_nCurInput = 0;
int g_nDeviceVariant = 0;
int g_nDelayUnit = 1;
int g_nWorkMode = 1;
int g_nDevicePort = lumora::model::kDefaultDevicePort;
std::string g_strDeviceIp = lumora::model::kDefaultDeviceIp;
std::uint8_t g_byDeviceId = 1;
bool g_bShowOtherCurves = true;
std::atomic<int> g_nRxSystem[30] = {};
std::recursive_mutex g_csSend;
std::atomic<bool> g_bBulkQueued{false};
std::atomic<bool> g_bMasterDirty{false};
std::atomic<bool> g_bPresetNameDirty{false};

std::string g_strAllPresetsPath;
std::string g_strEmpty;
std::string g_strLockPassword;
std::string g_strFilePassword = "000000";
std::string g_strDeviceName;
std::string g_strLanguage;

void ResetLinkStates() {
  ResetUsbLinkState();
  ResetNetLinkState();
}

void ResetUsbLinkState() {
  for (int i = 0; i < 3; ++i) g_nLinkState[i] = 0;
}

void ResetNetLinkState() {
  for (int i = 3; i < 6; ++i) g_nLinkState[i] = 0;
}

namespace lumora::model {
namespace {

std::vector<GlobalsReset>& Resets() {
  static std::vector<GlobalsReset> resets;
  return resets;
}

void ResetFlagsAndTexts() {
  g_bChineseUi = false;
  g_lcidSystem = 0;
  g_bOnline = false;
  g_nLinkType = 0;
  ResetLinkStates();
  g_bDataLocked = false;
  g_bUnlocked = false;
  g_bIapMode = false;
  g_bUpgrading = false;
  g_bShowTransfer = false;
  g_bLinkOn = false;
  g_bLockCmd = false;
  g_bOutMapLocked = false;
  g_nCurPage = 1;
  g_nCurOut = 0;
  g_nCurInput = 0;
  g_nDeviceVariant = 0;
  g_nDelayUnit = 1;
  g_nWorkMode = 1;
  g_nDevicePort = kDefaultDevicePort;
  g_strDeviceIp = kDefaultDeviceIp;
  g_byDeviceId = 1;
  g_bShowOtherCurves = true;
  for (auto& v : g_nRxSystem) v = 0;
  g_bBulkQueued = false;
  g_bMasterDirty = false;
  g_bPresetNameDirty = false;
  g_strAllPresetsPath.clear();
  g_strEmpty.clear();
  g_strLockPassword.clear();
  g_strFilePassword = "000000";
  g_strDeviceName.clear();
  g_strLanguage.clear();
  g_pModelPrompts = nullptr;
  g_pModelView = nullptr;
  g_bPresetNamePending = false;
}

}  // namespace

// Defined beside the tables they reset.
void ResetImageGlobals();
void ResetRoleGlobals();

void AddGlobalsReset(GlobalsReset reset) { Resets().push_back(reset); }

void ResetGlobals() {
  ResetFlagsAndTexts();
  ResetImageGlobals();
  ResetRoleGlobals();
  for (GlobalsReset reset : Resets()) reset();
}

}  // namespace lumora::model
