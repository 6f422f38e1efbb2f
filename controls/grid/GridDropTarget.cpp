/*
 * Connects a grid to Qt's drag and drop by filtering the drag events of the grid's viewport and
 * passing each one to the grid's own handler for that event. Register must be called first: it
 * turns on drops for the viewport and installs this object as its event filter. Revoke, also run
 * by the destructor, removes the filter again. Every handler first checks that the event came from
 * the grid or its viewport, and hands the grid the position in viewport coordinates.
 */
#include "controls/grid/GridDropTarget.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLoggingCategory>
#include <QMimeData>

#include "controls/grid/GridCtrl.h"

namespace {
// The category defaults to warnings, so the qCDebug traces in this file print only when debug
// output is enabled for it.
Q_LOGGING_CATEGORY(lcGridDrop, "lumora.grid.drop", QtWarningMsg)
}

CGridDropTarget::CGridDropTarget() = default;

// Revoking here stops the viewport from sending events to a filter that is being destroyed.
CGridDropTarget::~CGridDropTarget() { Revoke(); }

bool CGridDropTarget::Register(CGridCtrl* pGridCtrl) {
  // A second Register, or a null grid, fails and changes nothing.
  if (m_bRegistered || !pGridCtrl) return false;
  m_pGridCtrl = pGridCtrl;
  // Drops are enabled on the viewport, not on the grid, because the viewport of a scroll area is
  // the widget that receives the drag events.
  pGridCtrl->viewport()->setAcceptDrops(true);
  pGridCtrl->viewport()->installEventFilter(this);
  m_bRegistered = true;
  return true;
}

void CGridDropTarget::Revoke() {
  // Drops stay enabled and the grid pointer is kept, so IsGridWindow still matches the grid after
  // a revoke, and Register can succeed again.
  if (m_bRegistered && m_pGridCtrl) m_pGridCtrl->viewport()->removeEventFilter(this);
  m_bRegistered = false;
}

bool CGridDropTarget::IsGridWindow(QWidget* pWnd) const {
  // Returns false until a grid has been registered, which makes every handler ignore the event.
  return m_pGridCtrl && (pWnd == m_pGridCtrl || pWnd == m_pGridCtrl->viewport());
}

Qt::DropAction CGridDropTarget::OnDragEnter(QWidget* pWnd, const QMimeData* pData,
                                            Qt::KeyboardModifiers mods, QPoint point) {
  qCDebug(lcGridDrop) << "In CGridDropTarget::OnDragEnter";
  if (!IsGridWindow(pWnd)) return Qt::IgnoreAction;
  return m_pGridCtrl->OnDragEnter(pData, mods, {point.x(), point.y()});
}

Qt::DropAction CGridDropTarget::OnDragOver(QWidget* pWnd, const QMimeData* pData,
                                           Qt::KeyboardModifiers mods, QPoint point) {
  if (!IsGridWindow(pWnd)) return Qt::IgnoreAction;
  return m_pGridCtrl->OnDragOver(pData, mods, {point.x(), point.y()});
}

bool CGridDropTarget::OnDrop(QWidget* pWnd, const QMimeData* pData, Qt::DropAction action,
                             QPoint point) {
  qCDebug(lcGridDrop) << "In CGridDropTarget::OnDrop";
  if (!IsGridWindow(pWnd)) return false;
  return m_pGridCtrl->OnDrop(pData, action, {point.x(), point.y()});
}

void CGridDropTarget::OnDragLeave(QWidget* pWnd) {
  qCDebug(lcGridDrop) << "In CGridDropTarget::OnDragLeave";
  if (IsGridWindow(pWnd)) m_pGridCtrl->OnDragLeave();
}

Qt::DropAction CGridDropTarget::OnDragScroll(QWidget* pWnd, Qt::KeyboardModifiers mods, QPoint) {
  if (!IsGridWindow(pWnd)) return Qt::IgnoreAction;
  // The position is not used: Ctrl asks for a copy and anything else for a move.
  return (mods & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool CGridDropTarget::eventFilter(QObject* pWatched, QEvent* e) {
  QWidget* pWnd = qobject_cast<QWidget*>(pWatched);
  // Every drag event returns true, so the viewport's own drag handlers never see it; all other
  // events pass on to QObject.
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto* de = static_cast<QDragEnterEvent*>(e);
      const Qt::DropAction action =
          OnDragEnter(pWnd, de->mimeData(), de->modifiers(), de->position().toPoint());
      // Stay in the drag while the grid could take text at all, so moves reach other cells.
      if (m_pGridCtrl->IsDragAndDrop() && de->mimeData()->hasText()) {
        de->setDropAction(action);
        de->accept();
      } else {
        de->ignore();
      }
      return true;
    }
    case QEvent::DragMove: {
      auto* de = static_cast<QDragMoveEvent*>(e);
      const Qt::DropAction action =
          OnDragOver(pWnd, de->mimeData(), de->modifiers(), de->position().toPoint());
      // The grid returns IgnoreAction for a spot it will not take, and the cursor then shows that
      // a drop there is refused.
      if (action == Qt::IgnoreAction) {
        de->ignore();
      } else {
        de->setDropAction(action);
        de->accept();
      }
      return true;
    }
    case QEvent::DragLeave:
      OnDragLeave(pWnd);
      return true;
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(e);
      // Only a drop the grid reports as done is accepted, with the action the source proposed.
      if (OnDrop(pWnd, de->mimeData(), de->dropAction(), de->position().toPoint()))
        de->acceptProposedAction();
      else
        de->ignore();
      return true;
    }
    default:
      return QObject::eventFilter(pWatched, e);
  }
}
