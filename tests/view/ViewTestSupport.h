#pragma once
// Helpers of the shell tests: a modal runner that answers dialogs from a script, a device link
// that records what the shell asked of it, and a temporary settings file.
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "controls/dialogs/ModalSeam.h"
#include "platform/qt/IniSettings.h"
#include "tests/support/RecordingSenders.h"
#include "tests/support/TestSupport.h"
#include "view/ShellLink.h"

namespace lumora::test {

// Answers each modal dialog with the next action of its script (no nested event loop); a dialog
// without an action left is cancelled. Records the window title and class of each dialog.
class ScriptedModal : public lumora::dialogs::ModalSeam {
 public:
  using Action = std::function<void(QDialog&)>;
  ScriptedModal() { lumora::dialogs::InstallModalSeam(this); }
  ~ScriptedModal() override { lumora::dialogs::InstallModalSeam(nullptr); }

  void Then(Action action) { m_actions.push_back(std::move(action)); }
  int RunModal(QDialog& dlg) override {
    dlg.show();
    m_seen << QString::fromLatin1(dlg.metaObject()->className());
    if (m_actions.empty()) {
      dlg.reject();
    } else {
      Action action = std::move(m_actions.front());
      m_actions.pop_front();
      action(dlg);
    }
    if (dlg.isVisible()) dlg.reject();
    return dlg.result();
  }

  QStringList m_seen;

 private:
  std::deque<Action> m_actions;
};

// Clicks the button of a dialog whose text is the given one.
inline void ClickButton(QDialog& dlg, const QString& text) {
  for (QPushButton* p : dlg.findChildren<QPushButton*>())
    if (p->text() == text && p->isVisible()) {
      p->click();
      return;
    }
  ADD_FAILURE() << "no visible button " << text.toStdString();
}

class RecordingLink : public ShellLink, public RecordingSenders {
 public:
  lumora::DeviceSenders& Senders() override { return *this; }
  void StartupConnect() override { m_calls << "StartupConnect"; }
  void OnLinkCommand(int nId) override { m_calls << QString("Link(%1)").arg(nId); }
  void StopTransferThread(bool) override { m_calls << "StopTransferThread"; }
  void ReleaseUsbDevicePath() override { m_calls << "ReleaseUsbDevicePath"; }
  void StopPing(bool) override { m_calls << "StopPing"; }
  void SendCommand(int nItem, int) override { m_calls << QString("Send(%1)").arg(nItem); }
  bool IsLinked() const override { return m_bLinked; }
  bool IsReadAllDone() const override { return m_bLinked; }
  void BeginSourceSwitch() override { m_calls << "BeginSourceSwitch"; }
  bool IsSourceSwitching() const override { return m_bSwitching; }
  void MuteForTransfer(bool bRestore) override { m_calls << QString("Mute(%1)").arg(bRestore); }
  void CopyOutputEq(int nFrom, int nTo) override {
    m_calls << QString("Copy(%1,%2)").arg(nFrom).arg(nTo);
  }
  void SendAllToDevice(int nPreset, bool) override {
    m_calls << QString("SendAll(%1)").arg(nPreset);
  }

  void OnSenderCall(const std::string& strCall) override {
    m_calls << QString::fromStdString(strCall);
  }

  // The log outlives the link, so a test can read what the view's destructor asked.
  std::shared_ptr<QStringList> m_pLog = std::make_shared<QStringList>();
  QStringList& m_calls = *m_pLog;
  bool m_bLinked = false;
  bool m_bSwitching = false;
};

// A settings file in a folder of its own, removed after the test.
struct TempSettings {
  QTemporaryDir dir;
  QString Path() const { return dir.filePath("VantrelV2.ini"); }
  std::unique_ptr<lumora::platform::IniSettings> Open() const {
    return std::make_unique<lumora::platform::IniSettings>(Path());
  }
};

inline void SaveShot(const QImage& img, const std::string& name) {
  img.save(QString::fromStdString(ArtefactDir() + "/" + name + ".png"));
}

}  // namespace lumora::test
