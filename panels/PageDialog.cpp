/*
 * Gives page dialogs their shared look, a lookup of child controls by layout id, and key handling
 * that keeps Enter and Escape from closing a dialog. KeepOpenOnKey holds the single rule.
 * FieldKeyFilter applies it to numeric fields, which would otherwise take those keys before the
 * dialog sees them.
 */
#include "panels/PageDialog.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/Skin.h"

namespace lumora::panels {

void ApplyDialogLook(QWidget& dlg) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(11);
  dlg.setFont(f);
  QPalette pal = dlg.palette();
  pal.setColor(QPalette::Window, CSkin::Rgb(skincolor::kPanel));
  pal.setColor(QPalette::WindowText, CSkin::Rgb(skincolor::kText));
  dlg.setPalette(pal);
}

QWidget* FindControl(const QWidget& window, int nId) {
  // Linear search over every descendant, not only direct children. The first match in
  // findChildren's order wins when two controls share an id.
  for (QWidget* w : window.findChildren<QWidget*>())
    if (controls::ControlId(*w) == nId) return w;
  return nullptr;
}

bool KeepOpenOnKey(QWidget& dlg, QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      dlg.setFocus(Qt::OtherFocusReason);
      e->accept();
      return true;
    default:
      return false;
  }
}

namespace {

// Enter and Escape in a field, handled as if the dialog had them first.
class FieldKeyFilter : public QObject {
 public:
  explicit FieldKeyFilter(QWidget& dlg) : QObject(&dlg), m_dlg(dlg) {}

 protected:
  bool eventFilter(QObject* pWatched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && KeepOpenOnKey(m_dlg, static_cast<QKeyEvent*>(e)))
      return true;
    return QObject::eventFilter(pWatched, e);
  }

 private:
  QWidget& m_dlg;
};

}  // namespace

void KeepOpenOnFieldKeys(QWidget& dlg) {
  // The filter is parented to the dialog and dies with it. Edits created after this call get no
  // filter, so call it once every field exists.
  auto* filter = new FieldKeyFilter(dlg);
  for (CNumEdit* e : dlg.findChildren<CNumEdit*>()) e->installEventFilter(filter);
}

}  // namespace lumora::panels
