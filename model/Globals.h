// Program-wide flags, numbers, colours, texts, file extensions and tags of the parameter model.
// Each global keeps the name the rest of the program knows it by. Mutable globals start at the
// values listed here and ResetGlobals() puts every one of them back, so each test starts clean.
// The fonts, brush, menu and registry tables belong to the shell and live there.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace lumora::model {

// 32-bit colour as 0xAARRGGBB (the layout of QRgb, so the view converts without shuffling).
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
  return (Rgb{a & 0xFF} << 24) | (Rgb{r & 0xFF} << 16) | (Rgb{g & 0xFF} << 8) | Rgb{b & 0xFF};
}

// Address of the WiFi module's own access point as shipped; a deployment setting that the
// settings file overrides once the shell exists. Tests never use it: they set 127.0.0.1.
inline constexpr const char* kDefaultDeviceIp = "192.168.4.1";
inline constexpr int kDefaultDevicePort = 8899;

// Runs a reset of globals that a higher layer owns; ResetGlobals() calls every one registered.
using GlobalsReset = void (*)();
void AddGlobalsReset(GlobalsReset reset);

// Puts every program-wide global of the model (and those registered above) back to its start
// value: flags and numbers as listed, image and tables all zero, as before InitData.
void ResetGlobals();

}  // namespace lumora::model

// ---- Flags and numbers. Written on the GUI thread unless noted; atomic where the I/O worker
// ---- also reads or writes them.

// Chinese user interface; set by start-up from the locale and the stored choice (GUI thread).
extern std::atomic<bool> g_bChineseUi;
// System default locale id read at start-up (GUI thread).
extern unsigned g_lcidSystem;
// Device connected and in step; gates change marking (GUI thread and I/O worker).
extern std::atomic<bool> g_bOnline;
// Link in use: 1 USB, 2 network, 0 none (GUI thread and I/O worker).
extern std::atomic<int> g_nLinkType;
// Link-state words: [0..2] USB link, [3..5] network link; [3] set while network transfers run
// (I/O worker and GUI thread).
extern std::atomic<int> g_nLinkState[6];
inline constexpr int kNetTransferWord = 3;
// Data lock on: output blocks masked in frames and files (GUI thread, read by the worker).
extern std::atomic<bool> g_bDataLocked;
// Locked data opened with the right password (GUI thread).
extern std::atomic<bool> g_bUnlocked;
// Firmware-update mode: the worker runs firmware steps (GUI thread, read by the worker).
extern std::atomic<bool> g_bIapMode;
// A firmware update is running (GUI thread and worker).
extern std::atomic<bool> g_bUpgrading;
// The transmission progress dialog is active (GUI thread, read by the worker).
extern std::atomic<bool> g_bShowTransfer;
// Outputs linked left/right (GUI thread).
extern bool g_bLinkOn;
// Set by the lock button before each password prompt, never cleared; lets the prompt's second
// button ask for the reset (GUI thread).
extern bool g_bLockCmd;
// Speaker map locked (GUI thread).
extern bool g_bOutMapLocked;
// View state: page shown 0..2, device variant 0..2 (GUI thread). The shown output, input and
// delay unit are the view's own.
extern int g_nCurPage;
extern int g_nDeviceVariant;
// Work mode chosen on the start view: 1 or 2 (GUI thread).
extern int g_nWorkMode;
// TCP port and address of the device's WiFi module (settings, advanced page; GUI thread).
extern int g_nDevicePort;
extern std::string g_strDeviceIp;
// Device id byte of every frame header (GUI thread).
extern std::uint8_t g_byDeviceId;
// Vendor id, product id and release number of the processor's HID interface.
inline constexpr int g_UsbIds[3] = {0x0483, 0x5750, 0x0200};
// Also draw the other channels' EQ curves; stored in the settings (GUI thread).
extern bool g_bShowOtherCurves;
// System values last received from the device (reply parser on the I/O worker).
extern std::atomic<int> g_nRxSystem[30];
// The send lock: guards the device image, the send queue and the change marks. Taken by every
// producer of frames and by the setters and image loads for their short work (GUI thread), and by
// the I/O worker around its walk, queue and parse work, never across device I/O. Recursive,
// because a producer that holds it may call another that takes it. It knows which thread holds
// it, so that the GUI thread can assert it is free before it calls a page, a dialog or a prompt.
namespace lumora::model {
class SendMutex {
 public:
  void lock();
  bool try_lock();
  void unlock();
  // True when the calling thread holds the lock (at any depth).
  bool HeldByThisThread() const;

 private:
  std::recursive_mutex m_mx;
  std::atomic<std::thread::id> m_holder{};
  int m_nDepth = 0;  // only the holder touches it
};
// Holds g_csSend for one short piece of work.
using SendLock = std::lock_guard<SendMutex>;
// What runs when a thread calls a page, a dialog or a prompt while it holds the send lock: by
// default it prints where and aborts; a test installs its own to see the assertion fire.
using LockViolationHandler = void (*)(const char* pszWhere);
LockViolationHandler SetLockViolationHandler(LockViolationHandler fn);
// Calls the handler when the calling thread holds g_csSend.
void AssertSendLockFree(const char* pszWhere);
}  // namespace lumora::model
extern lumora::model::SendMutex g_csSend;
// Whole blocks or changes have gone out since the last load, so the change walk renames the
// current preset "Custom" (set by the walk and the block builders on either thread, cleared by
// the loaders).
extern std::atomic<bool> g_bBulkQueued;
// System item 5 waits to be sent (set by the view on the GUI thread, cleared by the change walk).
extern std::atomic<bool> g_bMasterDirty;
// System item 2 (the source settings with the per-source master volumes) waits to be sent: the
// output page's master volume marks it and the walk builds it at the master's turn (set on the
// GUI thread, cleared by the change walk).
extern std::atomic<bool> g_bSourceSetDirty;
// The current preset's name waits to be sent (set by the view on the GUI thread, cleared by the
// change walk).
extern std::atomic<bool> g_bPresetNameDirty;
// The bytes of system items 2 and 5 (bit n for byte n) that the user set and the change walk has
// not yet built into a frame: a reply to a read sent before then leaves them alone (record 0593).
// Under g_csSend: set by WriteSystemValue (GUI thread), cleared by the walk as it builds the
// item and by CKTV_Data::SetAllDirty.
extern std::uint8_t g_byPendingSourceSet;
extern std::uint8_t g_byPendingSystemData;

// Clears all six link-state words.
void ResetLinkStates();
// Clears the USB link's words 0..2.
void ResetUsbLinkState();
// Clears the network link's words 3..5.
void ResetNetLinkState();

// ---- Curve colours.
inline constexpr lumora::model::Rgb g_clrMic1 = lumora::model::MakeRgb(255, 128, 51);
inline constexpr lumora::model::Rgb g_clrMusic[6] = {
    lumora::model::MakeRgb(0, 255, 255),   lumora::model::MakeRgb(223, 18, 123),
    lumora::model::MakeRgb(2, 123, 192),   lumora::model::MakeRgb(255, 255, 0),
    lumora::model::MakeRgb(255, 102, 102), lumora::model::MakeRgb(153, 0, 153)};
inline constexpr lumora::model::Rgb g_clrOut[8] = {
    lumora::model::MakeRgb(255, 0, 0),     lumora::model::MakeRgb(0, 192, 0),
    lumora::model::MakeRgb(128, 128, 192), lumora::model::MakeRgb(255, 64, 255),
    lumora::model::MakeRgb(0, 192, 192),   lumora::model::MakeRgb(192, 168, 0),
    lumora::model::MakeRgb(125, 128, 0),   lumora::model::MakeRgb(0, 0, 255)};
inline constexpr lumora::model::Rgb g_clrMusic1 = g_clrMusic[0], g_clrMusic2 = g_clrMusic[1],
                                    g_clrMusic3 = g_clrMusic[2], g_clrMusic4 = g_clrMusic[3],
                                    g_clrMusic5 = g_clrMusic[4], g_clrMusic6 = g_clrMusic[5];
inline constexpr lumora::model::Rgb g_clrOut1 = g_clrOut[0], g_clrOut2 = g_clrOut[1],
                                    g_clrOut3 = g_clrOut[2], g_clrOut4 = g_clrOut[3],
                                    g_clrOut5 = g_clrOut[4], g_clrOut6 = g_clrOut[5],
                                    g_clrOut7 = g_clrOut[6], g_clrOut8 = g_clrOut[7];
inline constexpr lumora::model::Rgb g_clrEffect = lumora::model::MakeRgb(255, 0, 0, 220);
inline constexpr lumora::model::Rgb g_clrGraphCurve = lumora::model::MakeRgb(252, 148, 60);
inline constexpr lumora::model::Rgb g_clrGraphGrid = lumora::model::MakeRgb(100, 100, 100);

// ---- Message texts, Chinese and English, in UTF-8 (shown through QString, never sent).
inline constexpr const char* g_strUsbConnFailCn =
    "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!";
inline constexpr const char* g_strUsbConnFailEn = "Connection failure!";
inline constexpr const char* g_strWifiConnFailCn =
    "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!";
inline constexpr const char* g_strWifiConnFailEn = "Connection failure!";
inline constexpr const char* g_strAskRestoreEqCn = "是否恢复所有均衡?";
inline constexpr const char* g_strAskRestoreEqEn = "Whether Restore All EQ?";
inline constexpr const char* g_strAskBypassEqCn = "是否直通所有均衡?";
inline constexpr const char* g_strAskBypassEqEn = "Whether ByPass All EQ?";
inline constexpr const char* g_strAskResetEqCn = "是否重置所有均衡?";
inline constexpr const char* g_strAskResetEqEn = "Whether the reset All EQ?";
inline constexpr const char* g_strAskPeqToGeqCn = "是否把参量均衡模式转换为图示均衡模式?";
inline constexpr const char* g_strAskPeqToGeqEn = "Whether the PEQ Mode convert to GEQ Mode?";
inline constexpr const char* g_strAskGeqToPeqCn = "是否把图示均衡模式转换为参量均衡模式?";
inline constexpr const char* g_strAskGeqToPeqEn = "Whether the GEQ Mode convert to PEQ Mode?";
inline constexpr const char* g_strNotConnectedCn = "未连接设备";
inline constexpr const char* g_strNotConnectedEn = "Not connected devices";
inline constexpr const char* g_strConnectedCn = "已连接设备";
inline constexpr const char* g_strConnectedEn = "Connected device";
inline constexpr const char* g_strPromptCn = "提示";
inline constexpr const char* g_strPromptEn = "Prompting";
inline constexpr const char* g_strWarningCn = "警告";
inline constexpr const char* g_strWarningEn = "Warning";
inline constexpr const char* g_strWifiResetOkCn = "恢复WIFI出厂设置成功";
inline constexpr const char* g_strWifiResetOkEn = "Load WIFI factory default success";
inline constexpr const char* g_strWifiResetFailCn = "恢复WIFI出厂设置失败";
inline constexpr const char* g_strWifiResetFailEn = "Load WIFI factory default failure";
inline constexpr const char* g_strAskEqModeCn = "切换模式将清除您本机数据，\n是否强制切换模式？";
inline constexpr const char* g_strAskEqModeEn =
    "Changing EQ mode will clear all your data \nIs it Change EQ mode?";

// ---- File dialogs and extensions (compared exactly).
inline constexpr const char* g_strPresetFilter = "Data File (*.qwhs)|*.qwhs||";
inline constexpr const char* g_strPresetExt = "qwhs";
inline constexpr const char* g_strPresetExtVx = "vxsh";
inline constexpr const char* g_strAllPresetsFilter = "Data File (*.qwha)|*.qwha||";
inline constexpr const char* g_strAllPresetsExt = "qwha";
inline constexpr const char* g_strMapFilter = "Data File (*.znac)|*.znac||";
inline constexpr const char* g_strMapExt = "znac";
inline constexpr const char* g_strMapExt2 = "znac";
inline constexpr const char* g_strBinFilter = ".bin|*.bin||";
inline constexpr const char* g_strBinExt = "bin";
// Default extensions handed to the file dialogs: empty.
inline constexpr const char* g_strPresetName = "";
inline constexpr const char* g_strAllPresetsName = "";
inline constexpr const char* g_strMapPath = "";
// Path chosen for the next all-presets save (GUI thread).
extern std::string g_strAllPresetsPath;

// ---- Tags and other texts.
inline constexpr const char* g_strProductTag = "VantrelV2";
inline constexpr const char* g_strPcVersion = "PPQW-HV1.02";
inline constexpr const char* g_strPcVersion2 = "PPQW-HV1.02";
inline constexpr const char* g_strWifi = "WIFI";
inline constexpr const char* g_strCustom = "Custom";
inline constexpr const char* g_strClientBrand = "49";
// Preset name last given through the view's name label; the change walk sets it to "Custom".
// Both threads touch it under g_csSend.
extern std::string g_strEmpty;
// Password typed for the data lock (GUI thread).
extern std::string g_strLockPassword;
// Password typed when a locked preset is opened; starts as a placeholder that never equals an
// empty lock password (GUI thread).
extern std::string g_strFilePassword;
// Path of the firmware image file last chosen (GUI thread).
extern std::string g_strDeviceName;
// Stored language choice, "Chinese" or "English" (GUI thread).
extern std::string g_strLanguage;
