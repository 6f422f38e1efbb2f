// What the link controller asks of the main view: what the view itself shows (messages, the
// connect button's look, the device menu, the transmission window) and the model's notices for
// the view and its pages (never while the controller holds the send lock). Every call comes on
// the GUI thread, except SetTransferProgress, which the I/O worker makes and must not block. The
// view implements it; tests record the calls.
#pragma once

#include <string>
#include <vector>

#include "model/ModelEvents.h"

// One entry of the connect button's device menu: its command id and text.
struct LinkMenuItem {
  int nCommand = 0;
  std::string strText;
};

class LinkViewOps {
 public:
  virtual ~LinkViewOps() = default;

  // A self-closing message box (caption g_strProductTag); the view picks the text by
  // g_bChineseUi. nMs 2000 or 2001 as the message box's help-id convention has it.
  virtual void TimedMessage(const char* pszCn, const char* pszEn, int nMs) = 0;
  // Connect button bitmaps and the connection indicator.
  virtual void ShowLinkState(bool bLinked) = 0;
  // Tracks the device menu below the connect button; the chosen command comes back through
  // LinkController::OnLinkCommand.
  virtual void ShowLinkMenu(const std::vector<LinkMenuItem>& items) = 0;

  // Disconnect: progress bar 0, preset-name label "" and not toggled, hidden edit emptied,
  // transmission window hidden, level lamps off.
  virtual void ClearLinkUi() {}
  // The transmission window: progress range 0..nSteps at 0; shown (bFromDialog: a dialog is the
  // window disabled); fixed-progress mode for the WiFi module reset.
  virtual void ResetTransferProgress(int nSteps) { (void)nSteps; }
  virtual void ShowProgress(bool bFromDialog) { (void)bFromDialog; }
  virtual void StartFixedProgress() {}
  // The I/O worker, under g_csSend: the transmission window's bar reached nPos (post, never
  // block).
  virtual void SetTransferProgress(int nPos) { (void)nPos; }

  // What changed in the model, for the view and its pages. Called with the send lock free.
  virtual void OnModelEvent(const lumora::ModelNotice& notice) { (void)notice; }
  // The notices of one change, in order: the pages reload once for them all.
  virtual void OnModelEvents(const std::vector<lumora::ModelNotice>& notices) {
    for (const lumora::ModelNotice& notice : notices) OnModelEvent(notice);
  }
  // The view's input-type command: show a type (bSend: also queue items 2 and 8). Lock free.
  virtual void SelectInputType(int nType, bool bSend) {
    (void)nType;
    (void)bSend;
  }
  // Presets read done; a device removed outside a firmware update.
  virtual void WriteAllPresetsFile() {}
  virtual void LoadDefaultData() {}
  // A firmware update failed: the update window's status line.
  virtual void ShowFirmwareStatus(const char* pszCn, const char* pszEn) {
    (void)pszCn;
    (void)pszEn;
  }
};
