// The open-file prompt for a firmware image, through the program's file dialog seam.
#pragma once

#include <QString>

class QWidget;

namespace lumora::view {

// Asks for an existing ".bin" file, starting in strFirmwareDir. A chosen path is kept in
// g_strDeviceName even when its extension is not exactly "bin" (then false comes back); a good
// choice also moves strFirmwareDir to the file's folder (the caller stores the settings).
// Cancel: false, nothing changes.
bool ChooseFirmwareFile(QString& strFirmwareDir, QWidget* pParent = nullptr);

}  // namespace lumora::view
