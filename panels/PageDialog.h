#pragma once
// What every page dialog shares: the skin's ground and font, finding a control by its layout id,
// and the keys that never close a dialog.
class QKeyEvent;
class QWidget;

namespace lumora::panels {

// Arial 11 px, light text on the skin's panel colour (the numeric fields draw on their parent).
void ApplyDialogLook(QWidget& dlg);
// The child of a window that carries the id, or null.
QWidget* FindControl(const QWidget& window, int nId);
// Enter and Escape move the focus to the dialog, so the field being typed in takes its value,
// and never close it. True when the key was one of them (and was taken).
bool KeepOpenOnKey(QWidget& dlg, QKeyEvent* e);
// The numeric fields take Enter and Escape for themselves, so the dialog's own key handling
// never sees them: this routes those keys from every numeric field the dialog holds now to
// KeepOpenOnKey, so that the typed value is stored there and then.
void KeepOpenOnFieldKeys(QWidget& dlg);

}  // namespace lumora::panels
