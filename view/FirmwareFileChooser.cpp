/*
 * Asks the program's file dialog seam for a .bin file and takes only the first path returned. It
 * records that path in g_strDeviceName, and accepts it only when the suffix is exactly lowercase
 * "bin", in which case the start folder moves to the file's folder.
 */
#include "view/FirmwareFileChooser.h"

#include <QFileInfo>

#include "controls/FileDialogSeam.h"
#include "model/Globals.h"

namespace lumora::view {

bool ChooseFirmwareFile(QString& strFirmwareDir, QWidget* pParent) {
  lumora::controls::FileDialogRequest request;
  request.bOpen = true;
  request.strDefaultExt = QStringLiteral("bin");
  request.strFolder = strFirmwareDir;
  request.strFilter = QStringLiteral(".bin (*.bin)");
  request.pParent = pParent;
  const std::optional<QStringList> chosen =
      lumora::controls::CurrentFileDialogSeam().AskFiles(request);
  if (!chosen || chosen->isEmpty()) return false;
  const QFileInfo info(chosen->front());
  g_strDeviceName = info.absoluteFilePath().toStdString();
  // Compared exactly, as every file extension of the program is.
  if (info.suffix() != QStringLiteral("bin")) return false;
  strFirmwareDir = info.absolutePath();
  return true;
}

}  // namespace lumora::view
