/*
 * Runs the screenshot tool. It reads the arguments, sets up the model and shared resources, and
 * builds one main view with settings in a temporary folder and no link. If a preset is given, it
 * loads it through the view's commands, with seams answering the file dialogs and modal dialogs.
 * Then, for English and then Chinese, it writes every registered window as a PNG and a text sheet.
 * Each main-view variant's restore runs after its shot, and each made window is destroyed at the
 * end of its iteration, which lets shot classes put back the state they changed.
 */
#include "tools/shots/ShotRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "controls/FileDialogSeam.h"
#include "controls/SharedResources.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "platform/qt/IniSettings.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/ShellLink.h"
#include "view/core/PresetFileKind.h"

namespace lumora::shots {
namespace {

// Every file dialog answers the preset's path.
class PathAnswer : public lumora::controls::FileDialogSeam {
 public:
  explicit PathAnswer(QString strPath) : m_strPath(std::move(strPath)) {}
  // Every file request gets a one-entry list holding the preset path; a folder request gets
  // nullopt.
  std::optional<QStringList> AskFiles(const lumora::controls::FileDialogRequest&) override {
    return QStringList{m_strPath};
  }
  std::optional<QString> AskFolder(const QString&, const QString&, QWidget*) override {
    return std::nullopt;
  }

 private:
  QString m_strPath;
};

// Message boxes are answered OK and kept; other dialogs are cancelled.
class KeepMessages : public lumora::dialogs::ModalSeam {
 public:
  // A message box is not run: its text is kept, its result is set to OK, and 1 is returned. Any
  // other dialog returns 0 without being shown.
  int RunModal(QDialog& dlg) override {
    if (auto* pBox = qobject_cast<CMessageBox*>(&dlg)) {
      m_messages << pBox->m_strText;
      pBox->m_nResult = CMessageBox::kIdOk;
      return 1;
    }
    return 0;
  }
  QStringList m_messages;
};

void Settle() {
  // Several rounds let events posted while earlier events are handled run as well.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Loads the file through the view's own commands; false (and the message) when refused.
bool LoadPreset(CLumoraView& view, const QString& strPath, QString& strMessage) {
  PathAnswer files(strPath);
  KeepMessages messages;
  // The seams point at the stack objects above and are removed before return, so no dangling seam
  // outlives this call.
  lumora::controls::InstallFileDialogSeam(&files);
  lumora::dialogs::InstallModalSeam(&messages);
  using lumora::view::PresetFileKind;
  const PresetFileKind kind = lumora::view::LoadKindOfPath(strPath.toStdString());
  bool bLoaded = false;
  switch (kind) {
    case PresetFileKind::kSingle:
      view.Presets().OnCommand(viewcmd::kLoadPresetFile);
      bLoaded = true;
      break;
    case PresetFileKind::kAll:
    case PresetFileKind::kAllVx:
    case PresetFileKind::kAllBinary:
      view.Presets().OnCommand(viewcmd::kLoadAllPresets);
      bLoaded = true;
      break;
    case PresetFileKind::kSpeakerMap:
      bLoaded = view.LoadOutputMapFile();
      break;
    // An unrecognised kind leaves bLoaded false, which gives the "not a file" message below.
    case PresetFileKind::kNone:
      break;
  }
  // Queued work is settled while the seams are still installed, so dialogs raised late are still
  // answered.
  Settle();
  lumora::dialogs::InstallModalSeam(nullptr);
  lumora::controls::InstallFileDialogSeam(nullptr);
  // Any message box counts as a refusal, even when a load command ran.
  if (!messages.m_messages.isEmpty()) {
    strMessage = messages.m_messages.join('\n');
    return false;
  }
  if (!bLoaded) {
    strMessage = QString("%1: not a file the program opens").arg(strPath);
    return false;
  }
  return true;
}

bool Write(const QWidget& window, const QString& strBase) {
  // grab() is non-const, hence the cast; the PNG is written first, and a failed PNG or text file
  // returns false.
  const QImage img = const_cast<QWidget&>(window).grab().toImage();
  if (!img.save(strBase + ".png")) return false;
  QFile sheet(strBase + ".txt");
  if (!sheet.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  sheet.write(TextSheet(window).toUtf8());
  return true;
}

int Usage() {
  std::fputs("usage: lumora-shots OUTDIR [--preset FILE]\n", stderr);
  // 2 is the exit status for wrong arguments.
  return 2;
}

}  // namespace

int RunShots(const QStringList& args) {
  QString strOut;
  QString strPreset;
  // For example, {"out", "--preset", "a.lmr"} gives strOut "out" and strPreset "a.lmr". A second
  // positional argument, an unknown flag, or "--preset" as the last argument gives usage.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--preset" && i + 1 < args.size())
      strPreset = args[++i];
    else if (strOut.isEmpty() && !args[i].startsWith("--"))
      strOut = args[i];
    else
      return Usage();
  }
  // A missing output folder, or one that cannot be created, also exits with 2.
  if (strOut.isEmpty() || !QDir().mkpath(strOut)) return Usage();

  InitData();
  CreateSharedResources();
  // The settings go to a folder of our own: the user's settings are neither read nor written.
  QTemporaryDir settingsDir;
  lumora::platform::IniSettings settings(settingsDir.filePath("VantrelV2.ini"));
  CKTV_Data data;
  lumora::ModelEventHub events;
  int nStatus = 0;
  {
    CLumoraView view(settings, &data, events, std::make_unique<CNoLink>(), nullptr);
    view.OnInitialUpdate();
    view.show();
    Settle();
    QString strMessage;
    // A refused preset sets status 1, and the language loop then breaks before any shot is
    // written.
    if (!strPreset.isEmpty() && !LoadPreset(view, strPreset, strMessage)) {
      std::fprintf(stderr, "%s\n", strMessage.toUtf8().constData());
      nStatus = 1;
    }
    ShotRegistry registry;
    RegisterAllWindows(registry);
    ShotContext ctx{&view};
    for (const bool bChinese : {false, true}) {
      if (nStatus != 0) break;
      // ApplyLanguage is called only when the current interface language differs from this pass.
      if (g_bChineseUi != bChinese) view.ApplyLanguage(true);
      Settle();
      const QString strLang = bChinese ? "zh" : "en";
      for (const ShotWindow& w : registry.Windows()) {
        // For example, "output-page-1" in English becomes OUTDIR/output-page-1-en (.png and .txt).
        const QString strBase = QDir(strOut).filePath(w.strName + "-" + strLang);
        std::unique_ptr<QWidget> pWindow;
        std::function<void()> restore;
        if (!w.bIsMainView) {
          pWindow = w.make(ctx);
          // A maker that returns null is skipped, and nothing is written for it.
          if (!pWindow) continue;
          pWindow->show();
        } else if (w.variant) {
          restore = w.variant(view);
        }
        Settle();
        // A failed write sets status 1, but the remaining windows are still written.
        if (!Write(w.bIsMainView ? static_cast<QWidget&>(view) : *pWindow, strBase)) {
          std::fprintf(stderr, "cannot write %s\n", strBase.toUtf8().constData());
          nStatus = 1;
        }
        // The variant's state is put back after the write, so later windows see the original view.
        if (restore) {
          restore();
          Settle();
        }
      }
    }
    view.StopLink();
  }
  FreeSharedResources();
  return nStatus;
}

}  // namespace lumora::shots
