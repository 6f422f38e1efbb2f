#pragma once
// CGridDropTarget: registers a grid for drops and hands the drag events of its client area to the
// grid's own drag handlers.
#include <QObject>
#include <QPoint>
#include <Qt>

class CGridCtrl;
class QMimeData;
class QWidget;

class CGridDropTarget : public QObject {
  Q_OBJECT

 public:
  CGridDropTarget();
  ~CGridDropTarget() override;

  bool Register(CGridCtrl* pGridCtrl);
  void Revoke();
  bool IsRegistered() const { return m_bRegistered; }

  Qt::DropAction OnDragEnter(QWidget* pWnd, const QMimeData* pData, Qt::KeyboardModifiers mods,
                             QPoint point);
  Qt::DropAction OnDragOver(QWidget* pWnd, const QMimeData* pData, Qt::KeyboardModifiers mods,
                            QPoint point);
  bool OnDrop(QWidget* pWnd, const QMimeData* pData, Qt::DropAction action, QPoint point);
  void OnDragLeave(QWidget* pWnd);
  Qt::DropAction OnDragScroll(QWidget* pWnd, Qt::KeyboardModifiers mods, QPoint point);

 protected:
  bool eventFilter(QObject* pWatched, QEvent* e) override;

 private:
  bool IsGridWindow(QWidget* pWnd) const;

  CGridCtrl* m_pGridCtrl = nullptr;
  bool m_bRegistered = false;
};
