#pragma once
// A window message as a posted Qt event: type QEvent::User + (message - WM_USER), carrying wParam
// and lParam. Any thread may post; the receiver handles it on its own thread.
#include <QCoreApplication>
#include <QEvent>
#include <cstdint>

namespace lumora::platform {

inline constexpr unsigned kWmUser = 0x0400;

class PostedMessage : public QEvent {
 public:
  PostedMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam)
      : QEvent(TypeOf(nMessage)), m_nMessage(nMessage), m_wParam(wParam), m_lParam(lParam) {}

  static QEvent::Type TypeOf(unsigned nMessage) {
    return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(nMessage - kWmUser));
  }
  static bool IsPostedMessage(const QEvent* e) {
    return e->type() >= QEvent::User && e->type() <= QEvent::MaxUser &&
           dynamic_cast<const PostedMessage*>(e) != nullptr;
  }

  unsigned Message() const { return m_nMessage; }
  std::uintptr_t WParam() const { return m_wParam; }
  std::intptr_t LParam() const { return m_lParam; }

 private:
  unsigned m_nMessage;
  std::uintptr_t m_wParam;
  std::intptr_t m_lParam;
};

// Posts the message to the receiver (thread-safe; Qt owns the event).
inline void PostMessageTo(QObject* pReceiver, unsigned nMessage, std::uintptr_t wParam,
                          std::intptr_t lParam) {
  QCoreApplication::postEvent(pReceiver, new PostedMessage(nMessage, wParam, lParam));
}

}  // namespace lumora::platform
