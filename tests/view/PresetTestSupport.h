#pragma once
// Scaffolding of the preset-command tests: a file dialog answered from a list, and a link that
// records the bulk transfers the commands ask of it.
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <deque>
#include <optional>

#include "controls/FileDialogSeam.h"
#include "controls/dialogs/MessageBox.h"
#include "tests/view/ViewTestSupport.h"
#include "view/UnlockDlg.h"

namespace lumora::test {

// Answers each file dialog with the next path (nothing = cancelled) and keeps the requests.
class ScriptedFiles : public lumora::controls::FileDialogSeam {
 public:
  ScriptedFiles() { lumora::controls::InstallFileDialogSeam(this); }
  ~ScriptedFiles() override { lumora::controls::InstallFileDialogSeam(nullptr); }
  void Then(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
  std::optional<QStringList> AskFiles(const lumora::controls::FileDialogRequest& r) override {
    m_requests.push_back(r);
    if (m_answers.empty()) return std::nullopt;
    const bool bAnswered = m_answers.front().has_value();
    const QString path = m_answers.front().value_or(QString());
    m_answers.pop_front();
    if (!bAnswered) return std::nullopt;
    return QStringList{path};
  }
  std::optional<QString> AskFolder(const QString&, const QString&, QWidget*) override {
    return std::nullopt;
  }
  std::vector<lumora::controls::FileDialogRequest> m_requests;

 private:
  std::deque<std::optional<QString>> m_answers;
};

// The next password dialog gets this text and its first (OK) or second button.
inline void AnswerPassword(ScriptedModal& modal, const QString& password, bool bOk = true) {
  modal.Then([password, bOk](QDialog& dlg) {
    auto& unlock = static_cast<CUnlockDlg&>(dlg);
    unlock.m_editPassword->setText(password);
    (bOk ? unlock.m_btnOk : unlock.m_btnSecond)->click();
  });
}

// The next message box is answered OK (Yes) or Cancel (No); its text is added to texts.
inline void AnswerMessage(ScriptedModal& modal, QStringList& texts, bool bYes = true) {
  modal.Then([&texts, bYes](QDialog& dlg) {
    auto& box = static_cast<CMessageBox&>(dlg);
    texts << box.m_strText;
    (bYes ? box.OkButton() : box.CancelButton())->click();
  });
}

class PresetLink : public RecordingLink {
 public:
  void SendAllPresets() override { m_calls << "SendAllPresets"; }
  void ReadPresetFromDevice(int n) override { m_calls << QString("ReadPreset(%1)").arg(n); }
  void QueueStoredPresetReads() override { m_calls << "ReadStored"; }
  void DeleteCurrentPreset(int n) override { m_calls << QString("DeleteCurrent(%1)").arg(n); }
  void ShowConnectFailed() override { m_calls << "ConnectFailed"; }
  void SendCommand(int nItem, int nArg) override {
    m_calls << QString("Send(%1,%2)").arg(nItem).arg(nArg);
  }
};

}  // namespace lumora::test
