#include "view/RefusedValueText.h"

#include <QStringList>

#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"

namespace lumora::view {

QString RefusedValueText(const lumora::model::ValueOutOfRange& bad) {
  const lumora::model::ValueRange* row = bad.pRange;
  // The system block's roles (a map file's too) are one row repeated output by output.
  const bool bRoleRow = row && row->block == lumora::model::RangeBlock::kSystem &&
                        row->nOffset == DeviceSystemBlock::kSpkTypeOffset;
  const int nChannel = bad.nChannel < 0 && bRoleRow ? bad.nBand : bad.nChannel;
  QString field;
  if (row) {
    field = UiText(row->pszFieldCn, row->pszFieldEn);
    if (field.contains(QLatin1String("%1"))) field = field.arg(bad.nBand + 1);
  }
  // The field goes with its output or input; the settings' fields follow the settings.
  QStringList where;
  if (bad.nPreset > 0) where << UiText("场景 %1", "Preset %1").arg(bad.nPreset);
  if (nChannel >= 0) {
    QString channel = (bad.bInput ? UiText("输入 %1", "Input %1") : UiText("输出 %1", "Output %1"))
                          .arg(nChannel + 1);
    if (!field.isEmpty()) channel += ' ' + field;
    where << channel;
  } else {
    if (bad.nPreset < 0) where << UiText("系统设置", "Settings");
    if (!field.isEmpty()) where << field;
  }
  QString text = QString::number(bad.nValue);
  if (!where.isEmpty()) text = where.join(QLatin1String(", ")) + QLatin1String(": ") + text;
  if (row) text += QStringLiteral(" (%1..%2)").arg(row->nMin).arg(row->nMax);
  return text;
}

}  // namespace lumora::view
