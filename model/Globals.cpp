/*
 * Defines every program-wide global of the model at its start value, tracks which thread holds the
 * send lock, and puts all globals back on request. SendMutex wraps a recursive mutex and records
 * the holding thread and the nesting depth, so HeldByThisThread can answer for the caller.
 * AssertSendLockFree uses that answer and calls the installed violation handler. ResetGlobals
 * resets the flags and texts here first, then the image and role tables, then each reset that a
 * higher layer registered.
 */
#include "model/Globals.h"

#include <cstdio>
#include <cstdlib>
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
int g_nDeviceVariant = 0;
int g_nWorkMode = 1;
int g_nDevicePort = lumora::model::kDefaultDevicePort;
std::string g_strDeviceIp = lumora::model::kDefaultDeviceIp;
std::uint8_t g_byDeviceId = 1;
bool g_bShowOtherCurves = true;
std::atomic<int> g_nRxSystem[30] = {};
lumora::model::SendMutex g_csSend;

namespace lumora::model {
// The holder is stored only after the mutex is acquired, and the depth counts nested entries:
// lock, lock, unlock leaves depth 1 with the holder still set.
void SendMutex::lock() {
  m_mx.lock();
  m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
  ++m_nDepth;
}

bool SendMutex::try_lock() {
  if (!m_mx.try_lock()) return false;
  m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
  ++m_nDepth;
  return true;
}

void SendMutex::unlock() {
  // The holder is cleared before the mutex is released; clearing it afterwards could wipe the id
  // of another thread that had just taken the lock.
  if (--m_nDepth == 0) m_holder.store(std::thread::id{}, std::memory_order_relaxed);
  m_mx.unlock();
}

bool SendMutex::HeldByThisThread() const {
  // Only the holder itself can read its own id here, so a relaxed load is enough.
  return m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

namespace {
void AbortOnViolation(const char* pszWhere) {
  std::fprintf(stderr, "send lock held while calling %s\n", pszWhere);
  std::abort();
}
// Kept in an atomic so a test can swap the handler while another thread asserts.
std::atomic<LockViolationHandler> g_fnLockViolation{&AbortOnViolation};
}  // namespace

LockViolationHandler SetLockViolationHandler(LockViolationHandler fn) {
  // A null argument puts back the aborting default. The previous handler is returned so a test can
  // restore it.
  return g_fnLockViolation.exchange(fn ? fn : &AbortOnViolation);
}

void AssertSendLockFree(const char* pszWhere) {
  // Does nothing when the lock is free or another thread holds it.
  if (g_csSend.HeldByThisThread()) g_fnLockViolation.load()(pszWhere);
}
}  // namespace lumora::model
std::atomic<bool> g_bBulkQueued{false};
std::atomic<bool> g_bMasterDirty{false};
std::atomic<bool> g_bSourceSetDirty{false};
std::atomic<bool> g_bPresetNameDirty{false};
std::uint8_t g_byPendingSourceSet = 0;
std::uint8_t g_byPendingSystemData = 0;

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

// Built on first use, so a reset registered during static initialization elsewhere finds the
// vector ready.
std::vector<GlobalsReset>& Resets() {
  static std::vector<GlobalsReset> resets;
  return resets;
}

// Besides the globals defined here, this also clears the prompt and view pointers and the
// pending-name flag that are defined elsewhere.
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
  g_nDeviceVariant = 0;
  g_nWorkMode = 1;
  g_nDevicePort = kDefaultDevicePort;
  g_strDeviceIp = kDefaultDeviceIp;
  g_byDeviceId = 1;
  g_bShowOtherCurves = true;
  for (auto& v : g_nRxSystem) v = 0;
  g_bBulkQueued = false;
  g_bMasterDirty = false;
  g_bSourceSetDirty = false;
  g_bPresetNameDirty = false;
  g_byPendingSourceSet = 0;
  g_byPendingSystemData = 0;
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
  // Registered resets run last, in the order they were added; one added twice runs twice.
  for (GlobalsReset reset : Resets()) reset();
}

}  // namespace lumora::model
