#pragma once
// The view's mailbox as the link's tests and benchmarks need it: what the controller posts, from
// any thread, comes back to the controller's OnLinkMessage on the thread that made the mailbox,
// in the order posted, when that thread runs its events. Header-only, for tests and bench alike.
#include <QObject>
#include <cstdint>

#include "link/LinkController.h"
#include "link/LinkViewOps.h"
#include "platform/qt/PostedMessage.h"

namespace lumora::link::test {

class MailboxOps : public LinkViewOps {
 public:
  // The controller the messages go back to; null drops them (a test that let it go).
  void DeliverTo(LinkController* pLink) { m_receiver.pLink = pLink; }
  void PostLinkMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) override {
    lumora::platform::PostMessageTo(&m_receiver, nMessage, wParam, lParam);
  }

 private:
  struct Receiver : QObject {
    LinkController* pLink = nullptr;
    bool event(QEvent* e) override {
      if (!lumora::platform::PostedMessage::IsPostedMessage(e)) return QObject::event(e);
      const auto* pMsg = static_cast<const lumora::platform::PostedMessage*>(e);
      if (pLink) pLink->OnLinkMessage(pMsg->Message(), pMsg->WParam(), pMsg->LParam());
      return true;
    }
  };
  Receiver m_receiver;
};

}  // namespace lumora::link::test
