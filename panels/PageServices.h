#pragma once
// What every page and page dialog is given in its constructor: the parameter set it edits, the
// device senders, the page host (what only the view can do), the prompts (message boxes and
// modal dialogs, answered by a script in tests), the model events it listens to and the view's
// selection (shown output, shown input, delay unit). Data flows one way: edits go down through
// the model and the senders, changes come up as events.
// Page code never takes the send lock: the model and the senders take it for their own work.
#include <QString>
#include <cstdint>

#include "link/DeviceSenders.h"
#include "model/ModelEvents.h"
#include "panels/ViewState.h"

class CKTV_Data;
class QDialog;
class QWidget;

namespace lumora {

// What only the main view can do for a page.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // Every output back into its own link group; the link button and partners cleared.
  virtual void ClearOutputLinks() = 0;
  // The speaker-map file: the load is true when the file's roles and crossovers are in the
  // system image and the map record table.
  virtual bool LoadOutputMapFile() = 0;
  virtual bool SaveOutputMapFile() = 0;
  // Links the valid left/right output pairs (0: left onto right, 1: right onto left); false when
  // no pair is valid.
  virtual bool ApplyLinkPairs(int nDirection) = 0;
  // Stores the other-curves option and redraws the output graph.
  virtual void SaveLineSetting() = 0;
  // Stores the device's network address (g_strDeviceIp, g_nDevicePort) for the next start and
  // the next connection; a host that keeps no settings (a screenshot's) does nothing.
  virtual void SaveNetworkSetting() {}
  // Posts one of the view's messages (controls/dialogs/ViewMessages.h); it runs after the caller
  // returns, as a posted message does.
  virtual void PostViewMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // A page began an input or variant change (the input and system flag before it): once the
  // caller returns, the pages hear it (ModelEvent::kSourceChanged, pSender the page) and the
  // view's input-type list shows the new input.
  virtual void PostSourceChanged(int nInputBefore, int nFlag, const void* pSender) = 0;
};

// Answers of the remap dialog.
enum class RemapChoice { kNothing = 0, kEmptyMap = 1, kDefaultMap = 2 };

// Message boxes and modal dialogs. Each entry asserts that the send lock is free.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // The program's message box (CMessageBox types and answers; nPromptId its m_nMs).
  virtual int MessageBox(const QString& strText, unsigned nType = 0, int nPromptId = 0) = 0;
  // The speaker map's reset question.
  virtual RemapChoice AskRemap(QWidget* pParent) = 0;
  // Runs a page dialog modally; its QDialog result.
  virtual int RunModal(QDialog& dlg) = 0;
};

struct PageServices {
  CKTV_Data& data;
  DeviceSenders& senders;
  PageHost& host;
  Prompts& prompts;
  ModelEvents& events;
  ViewState& view;
};

}  // namespace lumora
