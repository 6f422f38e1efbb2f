#pragma once
// The output page's editors find the controls they bind to by their template ids, once, when
// they are made.
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "controls/NumEdit.h"
#include "panels/output/OutputDlg.h"

namespace lumora::panels {

template <class T>
T* PageControl(const COutputDlg& page, int nId) {
  return qobject_cast<T*>(page.Control(nId));
}

// Tab in one of the page's numeric fields moves the focus the page's way to the right (after
// the key, as a posted move), never along the widgets' own tab chain.
class TabAsRight : public QObject {
 public:
  TabAsRight(QObject* pOwner, std::function<void(int nId)> onRight)
      : QObject(pOwner), m_onRight(std::move(onRight)) {}
  bool eventFilter(QObject* pWatched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int nKey = static_cast<QKeyEvent*>(e)->key();
    auto* edit = qobject_cast<CNumEdit*>(pWatched);
    if (!edit || (nKey != Qt::Key_Tab && nKey != Qt::Key_Backtab)) return false;
    const int nId = edit->GetDlgCtrlID();
    QTimer::singleShot(0, this, [this, nId] { m_onRight(nId); });
    return true;
  }

 private:
  std::function<void(int)> m_onRight;
};

}  // namespace lumora::panels
