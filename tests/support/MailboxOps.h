#pragma once
// The view's mailbox as the link's tests and benchmarks need it: what the controller posts, from
// any thread, comes back to the controller's OnLinkMessage on the thread that made the mailbox,
// in the order posted, when that thread runs its events. Header-only, for tests and bench alike.
//
// The message travels in a queue under our own mutex and the posted event only wakes the
// receiver: Qt's event queue is guarded by a mutex the race checker cannot see, so nothing of
// ours is read from the event on the other side.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdint>
#include <deque>
#include <mutex>

#include "link/LinkController.h"
#include "link/LinkViewOps.h"

namespace lumora::link::test {

class MailboxOps : public LinkViewOps {
 public:
  // The controller the messages go back to; null drops them (a test that let it go).
  void DeliverTo(LinkController* pLink) { m_receiver.pLink = pLink; }
  void PostLinkMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) override {
    {
      std::lock_guard lock(m_receiver.mx);
      m_receiver.queue.push_back({nMessage, wParam, lParam});
    }
    QCoreApplication::postEvent(&m_receiver, new QEvent(QEvent::User));
  }

 private:
  struct Message {
    unsigned nMessage;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  struct Receiver : QObject {
    LinkController* pLink = nullptr;
    std::mutex mx;
    std::deque<Message> queue;
    // One wake-up per message: the oldest one is handled.
    void customEvent(QEvent*) override {
      Message m{};
      {
        std::lock_guard lock(mx);
        if (queue.empty()) return;
        m = queue.front();
        queue.pop_front();
      }
      if (pLink) pLink->OnLinkMessage(m.nMessage, m.wParam, m.lParam);
    }
  };
  Receiver m_receiver;
};

}  // namespace lumora::link::test
