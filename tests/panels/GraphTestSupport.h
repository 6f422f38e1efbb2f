// Shared by the graph and dialog tests: mouse events sent straight to a widget, and an object that
// records the private messages posted to it.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TickClock.h"
#include "platform/qt/PostedMessage.h"
#include "tests/support/TestSupport.h"

namespace lumora::test {

inline QPoint Q(platform::Point p) { return QPoint(p.x, p.y); }
inline platform::Point Centre(const platform::Rect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pt, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pt), QPointF(w->mapToGlobal(pt)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Hover(QWidget* w, QPoint pt) {
  SendMouse(w, QEvent::MouseMove, pt, Qt::NoButton, Qt::NoButton);
}
inline void Press(QWidget* w, QPoint pt) {
  SendMouse(w, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
}
inline void DragTo(QWidget* w, QPoint pt) {
  SendMouse(w, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint pt) {
  SendMouse(w, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
}
// Runs everything posted so far: notices, queued calls and pending paints.
inline void Drain() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A clock that stands still until the test moves it.
class ManualClock : public platform::TickClock {
 public:
  TimePoint Now() const override { return m_now; }
  void Advance(std::chrono::milliseconds d) { m_now += d; }

 private:
  TimePoint m_now = TimePoint{} + std::chrono::hours(1);
};

// Records WM_USER messages posted to it; pfnOnMessage runs as each one is handled.
class MessageSink : public QObject {
 public:
  struct Message {
    unsigned nMessage;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Message> messages;
  std::function<void(const Message&)> onMessage;

  std::vector<Message> Of(unsigned nMessage) const {
    std::vector<Message> out;
    for (const Message& m : messages)
      if (m.nMessage == nMessage) out.push_back(m);
    return out;
  }

 protected:
  bool event(QEvent* e) override {
    if (!platform::PostedMessage::IsPostedMessage(e)) return QObject::event(e);
    const auto* m = static_cast<const platform::PostedMessage*>(e);
    messages.push_back({m->Message(), m->WParam(), m->LParam()});
    if (onMessage) onMessage(messages.back());
    return true;
  }
};

inline void SaveShot(const QImage& img, const std::string& name) {
  img.save(QString::fromStdString(ArtefactDir() + "/" + name));
}

}  // namespace lumora::test
