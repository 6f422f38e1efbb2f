// The services a page or page dialog is built with, for the panel tests: the real parameter set
// and event hub, recording senders and host, and prompts that run dialogs through a script.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "model/KTVData.h"
#include "model/ModelEvents.h"
#include "panels/PageServices.h"
#include "tests/support/RecordingSenders.h"

namespace lumora::test {

class RecordingHost : public PageHost {
 public:
  void ClearOutputLinks() override { calls.push_back("ClearOutputLinks"); }
  bool LoadOutputMapFile() override { return calls.push_back("LoadOutputMapFile"), false; }
  bool SaveOutputMapFile() override { return calls.push_back("SaveOutputMapFile"), false; }
  bool ApplyLinkPairs(int nDirection) override {
    calls.push_back("ApplyLinkPairs(" + std::to_string(nDirection) + ")");
    return false;
  }
  void SaveLineSetting() override { calls.push_back("SaveLineSetting"); }
  void SaveNetworkSetting() override { calls.push_back("SaveNetworkSetting"); }
  void PostViewMessage(unsigned nMessage, std::uintptr_t, std::intptr_t) override {
    calls.push_back("PostViewMessage(" + std::to_string(nMessage) + ")");
  }
  void PostSourceChanged(int nInputBefore, int nFlag, const void* pSender) override {
    calls.push_back("PostSourceChanged(" + std::to_string(nInputBefore) + "," +
                    std::to_string(nFlag) + ")");
    sourceSenders.push_back(pSender);
  }
  std::vector<std::string> calls;
  std::vector<const void*> sourceSenders;
};

// Message boxes answer nAnswer (0 unless a test sets it); a modal dialog runs the next scripted
// action, or is cancelled.
class ScriptedPrompts : public Prompts {
 public:
  int MessageBox(const QString& strText, unsigned, int) override {
    texts.push_back(strText);
    return nAnswer;
  }
  int nAnswer = 0;
  RemapChoice AskRemap(QWidget*) override { return RemapChoice::kNothing; }
  int RunModal(QDialog& dlg) override {
    dlg.show();
    if (onModal) onModal(dlg);
    if (dlg.isVisible()) dlg.reject();
    return dlg.result();
  }
  std::vector<QString> texts;
  std::function<void(QDialog&)> onModal;
};

struct PanelServices {
  CKTV_Data data;
  RecordingSenders senders;
  RecordingHost host;
  ScriptedPrompts prompts;
  ModelEventHub events;
  ViewState view;
  PageServices Services() { return PageServices{data, senders, host, prompts, events, view}; }
  // The notices of one change, announced together as a device read or a file load does.
  void AnnounceChange(const std::vector<ModelNotice>& notices) {
    ModelEvents::Batch change(events);
    for (const ModelNotice& notice : notices) events.Dispatch(notice);
  }
};

}  // namespace lumora::test
