// What the link controller asks of the main view: only what the view itself shows (messages, the
// connect button's look, the device menu, the transmission window, the update window's status).
// What changed in the model goes to the model-event hub, which the view hears like any page.
// Every call comes on the GUI thread, except SetTransferProgress, which the I/O worker makes and
// must not block. The view implements it; tests record the calls.
#pragma once

#include <string>
#include <vector>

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
  // transmission window hidden (the level lamps go off on the link's kLinkClosed notice).
  virtual void ClearLinkUi() {}
  // The transmission window: progress range 0..nSteps at 0; shown (bFromDialog: a dialog is the
  // window disabled); fixed-progress mode for the WiFi module reset.
  virtual void ResetTransferProgress(int nSteps) { (void)nSteps; }
  virtual void ShowProgress(bool bFromDialog) { (void)bFromDialog; }
  virtual void StartFixedProgress() {}
  // The I/O worker, under g_csSend: the transmission window's bar reached nPos (post, never
  // block).
  virtual void SetTransferProgress(int nPos) { (void)nPos; }

  // A firmware update failed: the update window's status line.
  virtual void ShowFirmwareStatus(const char* pszCn, const char* pszEn) {
    (void)pszCn;
    (void)pszEn;
  }
};
