// Program-wide flags of the link. Each is written by the thread named beside it and read by the
// others without a lock, so each is atomic. ResetGlobals() puts them back (registered here).
#pragma once

#include <atomic>

class UpgradeProgress;

// While set the reply parser accepts only the handshake reply (view on the GUI thread sets it,
// the parser on the I/O worker clears it).
extern std::atomic<bool> g_bHandshakeWait;
// An empty data reply said the firmware does not know a request (I/O worker; the view clears it).
extern std::atomic<bool> g_bFirmwareOutdated;
// The last firmware packet was answered (I/O worker; the reachability check clears it).
extern std::atomic<bool> g_bFirmwareDone;
// The loaded firmware file holds a DSP image, a microcontroller image (GUI thread).
extern std::atomic<bool> g_bFirmwareHasDsp;
extern std::atomic<bool> g_bFirmwareHasMcu;
// A running update is being cancelled (GUI thread).
extern std::atomic<bool> g_bUpgradeClosing;
// The read-all sequence asked for system item 8 (GUI thread).
extern std::atomic<bool> g_bReadAllDone;
// The one-second guard after a source switch: status replies leave the source and volumes alone
// (GUI thread).
extern std::atomic<bool> g_bSourceSwitching;
// The output map must be shown locked (GUI thread).
extern std::atomic<bool> g_bOutMapDirty;
// A sound-field choice waits to be sent (GUI thread).
extern std::atomic<bool> g_bSoundFieldSet;

// The firmware window's progress bar and status line while the window is open, else null (GUI
// thread sets it, the parser on the I/O worker advances it).
extern std::atomic<UpgradeProgress*> g_pUpgradeProgress;

// The firmware window's progress bar and status line as the parser sees them. Called from the
// I/O worker: the window posts to itself, it never blocks.
class UpgradeProgress {
 public:
  virtual ~UpgradeProgress() = default;
  virtual int Pos() const = 0;
  virtual int Upper() const = 0;
  virtual void SetPos(int nPos) = 0;
  // UTF-8 text of the status line.
  virtual void SetText(const char* pszText) = 0;
};

// Status lines of the firmware transfer, Chinese and English.
inline constexpr const char* g_strFwBeginCn = "固件更新开始 请勿中断";
inline constexpr const char* g_strFwBeginEn = "Firmware update begins Do not interrupt";
inline constexpr const char* g_strFwProgrammingCn = "数据传输中 请勿中断";
inline constexpr const char* g_strFwProgrammingEn = "Programming Do not interrupt";
inline constexpr const char* g_strFwDoneCn = "更新完成";
inline constexpr const char* g_strFwDoneEn = "Update successfully";
