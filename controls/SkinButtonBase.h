#pragma once
// What the skinned buttons share: the control id their notices carry, the button kind taken from
// the template style, the hand cursor, and the mouse-move notice to the parent.
#include <QAbstractButton>
#include <QMetaObject>
#include <QPoint>
#include <QStyle>
#include <optional>

class QMouseEvent;

// Queues f to run on obj's thread after the current event, the way a posted notice arrives.
template <class F>
void PostNotice(QObject* obj, F&& f) {
  QMetaObject::invokeMethod(obj, std::forward<F>(f), Qt::QueuedConnection);
}

// Key-state flags of a mouse event as the mouse-move notice carries them.
int MouseKeyFlags(const QMouseEvent* e);

class CSkinButtonBase : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CSkinButtonBase(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
  int GetDlgCtrlID() const { return m_nCtrlId; }

  // Takes the kind (and, for the bitmap button, the caption alignment) from the template style.
  virtual void PreSubclassWindow(unsigned dwStyle);
  int ButtonKind() const { return m_nButtonType; }

  void EnableMouseMoveNotify(bool bOn) { m_bMouseMoveNotify = bOn; }
  bool MouseMoveNotifyOn() const { return m_bMouseMoveNotify; }

 signals:
  // The user clicked the button (a command notice with the control id).
  void command(int nCtrlId);
  // The mouse moved over the widget while the notice is on (sent at once).
  void ctrlMouseMove(int nKeyFlags, int nCtrlId);

 protected:
  // Sends the mouse-move notice when it is on and the point differs from the last one sent.
  void NoticeMouseMove(const QMouseEvent* e);
  // The hand cursor while the flag is on, else the arrow.
  void ApplyHandCursor();
  // The style's own look of a check box (or radio button), the text in the given colour.
  void PaintDefault(QStyle::ControlElement ce = QStyle::CE_CheckBox, QColor crText = {});
  // Repaints after a change of the state flags.
  virtual void RefreshLook() { update(); }
  // Left button down and up on the button: the pressed flag of the down looks.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  int m_nButtonType = 0;
  bool m_bHandCursor = true;
  bool m_bMouseMoveNotify = false;
  bool m_bPressed = false;  // the left button went down on the button and has not come up
  std::optional<QPoint> m_ptLastNotified;

 private:
  int m_nCtrlId;
};
